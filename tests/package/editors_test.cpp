// editors_test.cpp: the editors' files (editors/): the Vim syntax and the TextMate grammar name
// the reference's commands, colours and adapters, and highlight a script's pieces as they are:
// in Vim and Neovim themselves, and the grammar by a TextMate-style scan (textmate_scopes.py).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "harness.h"
#include "reference.h"

namespace {

const std::string VIM_SYNTAX = ZYP_SOURCE_DIR "/editors/vim/syntax/zyp.vim";
const std::string GRAMMAR = ZYP_SOURCE_DIR "/editors/vscode/syntaxes/zyp.tmLanguage.json";

std::set<std::string> alternatives(const std::string& list, const std::string& bar) {
    std::set<std::string> out;
    for (size_t from = 0;;) {
        const size_t to = list.find(bar, from);
        out.insert(list.substr(from, to - from));
        if (to == std::string::npos) return out;
        from = to + bar.size();
    }
}

// The alternatives of the first group after what in text: "\%(a\|b\)" in Vim, "(?i:a|b)" in JSON.
std::set<std::string> listed(const std::string& text, const std::string& what, bool vim) {
    const size_t at = text.find(what);
    if (at == std::string::npos) return {};
    const std::string open = vim ? "\\%(" : "(?i:", close = vim ? "\\)" : ")";
    const size_t from = text.find(open, at + what.size()) + open.size();
    return alternatives(text.substr(from, text.find(close, from) - from), vim ? "\\|" : "|");
}

TEST(Editors, NameTheReferencesWords) {
    std::set<std::string> commands, colors, adapters;
    for (const ReferenceCommand& c : reference_commands()) commands.insert(c.word + 1);
    for (const ReferenceColor& c : reference_colors()) colors.insert(c.name);
    for (const ReferenceAdapter& a : reference_adapters())
        if (a.require) adapters.insert(a.name);
    const std::string vim = read_file(VIM_SYNTAX), grammar = read_file(GRAMMAR);
    EXPECT_EQ(listed(vim, "syntax match zypCommand /^\\.", true), commands);
    // The words of a line past its lookbehind.
    EXPECT_EQ(listed(vim.substr(vim.find("syntax match zypColor")), "\\@<=", true), colors);
    EXPECT_EQ(listed(vim.substr(vim.find("syntax match zypAdapter")), "\\@<=", true), adapters);
    const size_t rule = grammar.find("\"name\": \"keyword.control.command.zyp\",\n      \"match\"");
    ASSERT_NE(rule, std::string::npos);
    EXPECT_EQ(listed(grammar.substr(rule), "\"match\"", false), commands);
    EXPECT_EQ(listed(grammar, "(?i:color|backdrop)", false), colors);
    EXPECT_EQ(listed(grammar, "(?i:require)", false), adapters);
}

// One line of each kind, and what each piece of it is.
const char* const SAMPLE =
    "#!zyp --adapter=ega\n.COLOR red\n.color PURPEL\n.circle 500, 320 -1.5e2\n.foo 1 2\n"
    ".text 5 10 Hello, RED 12~ after\n.trace on\n.require vga\n.require pcjr\n";
const struct {
    int line, column;
    const char* vim;        // the Vim syntax group there
    const char* textmate;   // the grammar's scope of the piece that starts there, or null for none
} PIECES[] = {
    {1, 1, "zypComment", "comment.line.number-sign.zyp"},
    {2, 1, "zypCommand", "keyword.control.command.zyp"},
    {2, 8, "zypColor", "constant.language.color.zyp"},
    {3, 8, "zypBadWord", "invalid.illegal.color.zyp"},
    {4, 9, "zypNumber", "constant.numeric.zyp"},
    {4, 18, "zypNumber", "constant.numeric.zyp"},
    {5, 1, "zypUnknown", "invalid.illegal.command.zyp"},
    {6, 1, "zypCommand", "keyword.control.command.zyp"},
    {6, 7, "zypNumber", "constant.numeric.zyp"},
    {6, 12, "zypText", "string.unquoted.text.zyp"},
    {6, 21, "zypText", nullptr},   // RED inside the text is text, no colour
    {7, 8, "zypSwitch", "constant.language.switch.zyp"},
    {8, 10, "zypAdapter", "support.constant.adapter.zyp"},
    {9, 10, "zypBadWord", "invalid.illegal.adapter.zyp"},
};

TEST(Editors, VimAndNeovimHighlightEachPiece) {
    write_file("sample.zyp", SAMPLE);
    std::string probe = "let out = []\n";
    for (const auto& p : PIECES)
        probe += "call add(out, synIDattr(synID(" + std::to_string(p.line) + ", " + std::to_string(p.column) + ", 1), 'name'))\n";
    probe += "call writefile(out, 'groups.txt')\nqa!\n";
    write_file("probe.vim", probe);
    const std::string setup = " --cmd 'set rtp^=" ZYP_SOURCE_DIR "/editors/vim' -c 'filetype on' -c 'syntax on' "
                              "-c 'e sample.zyp' -c 'source probe.vim' </dev/null >/dev/null 2>&1";
    int ran = 0;
    for (const std::string editor : {"vim -u NONE -N -es", "nvim --headless -u NONE"}) {
        const std::string name = editor.substr(0, editor.find(' '));
        int status = -1;
        shell_output("command -v " + name, &status);
        if (status != 0) continue;
        SCOPED_TRACE(name);
        ran++;
        std::remove("groups.txt");
        shell_output(editor + setup, &status);
        const std::string groups = read_file("groups.txt");
        std::string expected;
        for (const auto& p : PIECES) expected += std::string(p.vim) + "\n";
        EXPECT_EQ(groups, expected);
    }
    if (!ran) GTEST_SKIP() << "neither vim nor nvim";
}

TEST(Editors, TextMateGrammarScopesEachPiece) {
    write_file("sample.zyp", SAMPLE);
    int status = -1;
    const std::string scopes = "\n" + shell_output("python3 " ZYP_SOURCE_DIR "/tests/package/textmate_scopes.py " + GRAMMAR +
                                                   " sample.zyp", &status) + "\n";
    ASSERT_EQ(status, 0) << scopes;
    for (const auto& p : PIECES) {
        const std::string at = "\n" + std::to_string(p.line) + ":" + std::to_string(p.column) + " ";
        const size_t found = scopes.find(at);
        if (!p.textmate) {
            EXPECT_EQ(found, std::string::npos) << at << "in" << scopes;
            continue;
        }
        ASSERT_NE(found, std::string::npos) << at << "in" << scopes;
        EXPECT_EQ(scopes.substr(found + at.size(), std::strlen(p.textmate)), p.textmate) << at;
    }
    // Words after a .text's ~ are nothing.
    EXPECT_EQ(scopes.find("after"), std::string::npos) << scopes;
}

}  // namespace
