#!/usr/bin/env python3
"""textmate_scopes.py: the scopes a TextMate grammar of match rules gives each word of a file.

Usage: textmate_scopes.py GRAMMAR FILE

For each line, as a TextMate engine takes it: at each position the rule whose match starts
first (the earlier rule on a tie) wins, its captures or name give the scopes, and the search
goes on after it. Prints LINE:COLUMN SCOPE TEXT for every scoped piece, columns from 1. Only
"match" rules, "include" of the repository and "captures" with "name" or "patterns" are known:
what editors' grammars of line-oriented languages use.
"""

import json
import re
import sys


def compiled(rules, repository):
    out = []
    for rule in rules:
        if "include" in rule:
            out += compiled([repository[rule["include"].lstrip("#")]], repository)
        else:
            out.append((re.compile(rule["match"]), rule))
    return out


def scan(text, start, end, rules, repository, row, found):
    pos = start
    while pos < end:
        best = None
        for pattern, rule in rules:
            m = pattern.search(text, pos, end)
            if m and (best is None or m.start() < best[0].start()):
                best = (m, rule)
        if best is None:
            return
        m, rule = best
        if "name" in rule:
            found.append((row, m.start() + 1, rule["name"], m.group(0)))
        for key, capture in rule.get("captures", {}).items():
            g = int(key)
            if m.group(g) is None or m.start(g) == m.end(g):
                continue
            if "name" in capture:
                found.append((row, m.start(g) + 1, capture["name"], m.group(g)))
            if "patterns" in capture:
                scan(text, m.start(g), m.end(g), compiled(capture["patterns"], repository), repository, row, found)
        pos = m.end() if m.end() > pos else pos + 1


def main(argv):
    grammar = json.load(open(argv[1]))
    repository = grammar.get("repository", {})
    rules = compiled(grammar["patterns"], repository)
    found = []
    for row, line in enumerate(open(argv[2], encoding="utf-8").read().split("\n"), 1):
        scan(line, 0, len(line), rules, repository, row, found)
    for row, column, scope, text in sorted(found):
        print(f"{row}:{column} {scope} {text}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
