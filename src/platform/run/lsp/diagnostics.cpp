// diagnostics.cpp: the program's warnings placed on the document's words.
#include "diagnostics.h"

#include <nlohmann/json.hpp>

#include "documents.h"

namespace {

using nlohmann::json;

enum Severity { ERROR = 1, WARNING = 2, INFORMATION = 3, HINT = 4 };
constexpr int UNNECESSARY = 1;   // the tag of code that never runs

json position(long line, long character) { return {{"line", line}, {"character", character}}; }

json diagnostic(long line, long from, long to_line, long to, Severity severity, const std::string& text) {
    return {{"range", {{"start", position(line, from)}, {"end", position(to_line, to)}}},
            {"severity", severity},
            {"source", "zyp"},
            {"message", text}};
}

// A line with an unknown command does nothing at all: an error. The other warnings are of
// lines that do run, though not as meant.
Severity severity_of(const std::string& text) {
    return text.rfind("unknown command", 0) == 0 ? ERROR : WARNING;
}

bool has_content(std::string_view line) { return line.find_first_not_of(" \t") != std::string_view::npos; }

}  // namespace

json diagnostics_of(std::string_view text, const std::vector<std::string>& hash_bang_warnings,
                    const CheckOutcome& outcome, std::chrono::milliseconds limit) {
    json list = json::array();
    const LineIndex lines(text);
    for (const std::string& w : hash_bang_warnings)
        list.push_back(diagnostic(0, 0, 0, utf16_units(lines.line(0), lines.line(0).size()), WARNING, w));
    long last_warned = 0;
    for (const CheckWarning& w : outcome.warnings) {
        const long n = w.line - 1;
        const std::string_view line = lines.line(n);
        std::size_t from, to;
        if (w.length && w.decoded) {
            from = code_point_bytes(line, w.mark);
            to = code_point_bytes(line, w.mark + w.length);
        } else if (w.length) {
            from = std::min(w.mark, line.size());
            to = std::min(w.mark + w.length, line.size());
        } else {
            // The whole line's text: nothing in it is marked.
            from = std::min(line.find_first_not_of(" \t"), line.size());
            to = line.size();
        }
        list.push_back(diagnostic(n, utf16_units(line, from), n, utf16_units(line, to), severity_of(w.text), w.text));
        last_warned = std::max(last_warned, w.line);
    }
    if (outcome.unlisted)
        list.push_back(diagnostic(last_warned - 1, 0, last_warned - 1, 0, INFORMATION,
                                  std::to_string(outcome.unlisted) + " more warnings after this line"));
    // The lines after where the run stopped, from the first with text in it to the last.
    const long stop = outcome.ended ? outcome.last_line : last_warned;
    long first_content = stop;
    while (first_content < lines.lines() && !has_content(lines.line(first_content))) first_content++;
    if (first_content == lines.lines()) return list;
    long last_content = lines.lines() - 1;
    while (!has_content(lines.line(last_content))) last_content--;
    const long end = static_cast<long>(utf16_units(lines.line(last_content), lines.line(last_content).size()));
    if (outcome.cut) {
        list.push_back(diagnostic(first_content, 0, last_content, end, INFORMATION,
                                  "not checked from here: the run took longer than " + std::to_string(limit.count()) +
                                      " ms"));
    } else if (!outcome.ended) {
        list.push_back(diagnostic(first_content, 0, last_content, end, ERROR, "the check of the script failed here"));
    } else {
        json hint = diagnostic(first_content, 0, last_content, end, HINT,
                               "never run: the run ends at line " + std::to_string(stop));
        hint["tags"] = {UNNECESSARY};
        list.push_back(std::move(hint));
    }
    return list;
}
