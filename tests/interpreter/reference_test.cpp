// reference_test.cpp: the language's reference against the program it describes: the same
// commands as the dispatch table, defaults that are the interpreter's, examples that run, the
// colours' numbers and RGB, the adapters and monitors the command line takes; --commands and
// the JSON of the page.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "dispatch.h"
#include "harness.h"
#include "reference.h"

namespace {

// Compares order as well as content, so a command added to the dispatch table needs its entry at
// the same place in the reference. The table ends at the first null word.
TEST(Reference, NamesTheCommandsOfTheDispatchTable) {
    std::vector<std::string> table, reference;
    for (std::size_t i = 0; dispatch_word(i); i++) table.push_back(dispatch_word(i));
    for (const ReferenceCommand& c : reference_commands()) reference.push_back(c.word);
    EXPECT_EQ(reference, table);
    for (const ReferenceCommand& c : reference_commands()) {
        SCOPED_TRACE(c.word);
        // Compares addresses, not contents: a lookup must return the very element of
        // reference_commands(), so two entries with the same word would fail for the second. The
        // next check does the same in capitals.
        EXPECT_EQ(reference_find(c.word), &c);
        std::string upper = c.word;
        // The cast to unsigned char is needed because toupper is undefined for negative values
        // other than EOF.
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(reference_find(upper), &c);
        EXPECT_LE(c.param_count, REFERENCE_MAX_PARAMS);
        // Parameters from optional_from on are optional. A value equal to param_count means that
        // none are, so the bound includes equality.
        EXPECT_LE(c.optional_from, c.param_count);
        // An example must start with its own command. With parameters, a space must follow the
        // word, so a longer word sharing the prefix does not pass.
        EXPECT_EQ(std::string(c.example).rfind(std::string(c.word) + (c.param_count ? " " : ""), 0), 0u) << c.example;
    }
    // Lookup takes the whole word only: a missing dot, a shortened word, a longer one and a
    // trailing space all find nothing.
    for (const char* none : {"", ".", ".circ", ".circles", "circle", ".circle "}) EXPECT_EQ(reference_find(none), nullptr) << none;
}

// Each command written without its parameters does what it does with the reference's defaults
// written out: the defaults are the interpreter's.
TEST(Reference, DefaultsAreTheInterpreters) {
    for (const ReferenceCommand& c : reference_commands()) {
        const std::string defaults = reference_defaults(c);
        // Commands for which the reference gives no defaults have nothing to write out and are
        // skipped.
        if (defaults.empty()) continue;
        SCOPED_TRACE(c.word);
        // The defaults come in parentheses, and dropping the first and last character leaves the
        // parameters: (500 300 250 80 5) makes the line .star 500 300 250 80 5.
        const std::string spelled = std::string(c.word) + " " + defaults.substr(1, defaults.size() - 2);
        // The .dot after the command gives both logs a call to compare even if the command logs
        // none, and shows that both runs went on past it.
        RunResult bare = run_zyp("--headless", std::string(c.word) + "\n.dot 1 1\n");
        RunResult full = run_zyp("--headless", spelled + "\n.dot 1 1\n");
        ASSERT_EQ(bare.status, 0) << bare.err;
        EXPECT_EQ(command_calls(bare.log), command_calls(full.log)) << spelled;
        // Messages must agree too, so the short form may not warn where the full one is silent.
        EXPECT_EQ(bare.err, full.err);
    }
}

// Every example runs on the default screen without a warning, with the lines that show it.
TEST(Reference, ExamplesRunWithoutWarnings) {
    for (const ReferenceCommand& c : reference_commands()) {
        if (std::string(c.word) == ".bye") continue;
        SCOPED_TRACE(c.word);
        // The shown_by lines follow the example because some commands change nothing visible by
        // themselves. The .dot comes last, as a sign that the run got that far.
        RunResult r = run_zyp("--headless --strict", std::string(c.example) + "\n" + c.shown_by + "\n.dot 1 1\n");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err.find("warning"), std::string::npos) << r.err;
        // The example's own line ran, and the next one too (nothing ended the run early).
        EXPECT_NE(r.log.find("_setpixel"), std::string::npos);
    }
}

TEST(Reference, SignaturesAndParameterPositions) {
    // The params column maps each word after the command to the parameter it fills. A list repeats
    // its pair (0, 1, 0, 1, 0), a text takes all further words (0, 1, 2, 2, 2), and -1 marks a
    // word beyond the last parameter. In .text the defaults stop at (20 20), as the text itself
    // has none.
    const struct {
        const char* word;
        const char* signature;
        const char* defaults;
        std::vector<int> params;   // the parameter of tokens 0, 1, 2, ...
    } cases[] = {
        {".ellipse", ".ellipse axis ratio [rotation step x y]", "(250 1.0 0 5 500 320)", {0, 1, 2, 3, 4, 5, -1}},
        {".star", ".star [x y outer inner points]", "(500 300 250 80 5)", {0, 1, 2, 3, 4, -1}},
        {".polygon", ".polygon x y x y ...", "", {0, 1, 0, 1, 0}},
        {".text", ".text row column text", "(20 20)", {0, 1, 2, 2, 2}},
        {".require", ".require display", "", {0, -1}},
        {".init", ".init", "", {-1}},
    };
    for (const auto& e : cases) {
        SCOPED_TRACE(e.word);
        const ReferenceCommand* c = reference_find(e.word);
        // Asserted, since the lines below dereference the pointer.
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(reference_signature(*c), e.signature);
        EXPECT_EQ(reference_defaults(*c), e.defaults);
        for (std::size_t n = 0; n < e.params.size(); n++) EXPECT_EQ(reference_param_at(*c, n), e.params[n]) << n;
    }
    // The positions an editor turns into device pixels.
    const ReferenceCommand* circle = reference_find(".circle");
    EXPECT_EQ(circle->params[0].axis, REFERENCE_X);
    EXPECT_EQ(circle->params[1].axis, REFERENCE_Y);
    EXPECT_EQ(reference_find(".color")->params[0].values, REFERENCE_COLOR);
    EXPECT_EQ(reference_find(".require")->params[0].values, REFERENCE_ADAPTER);
    EXPECT_EQ(reference_find(".trace")->params[0].values, REFERENCE_SWITCH);
}

// Each name draws in its number, and a VGA shows it in its RGB.
TEST(Reference, ColoursAreTheirNumberAndRgb) {
    ASSERT_EQ(reference_colors().size(), 16u);
    for (const ReferenceColor& c : reference_colors()) {
        SCOPED_TRACE(c.name);
        // The lookup must return the list's own element, which the address comparison proves.
        EXPECT_EQ(reference_find_color(c.name), &c);
        // One script uses the name both ways: the log shows the index that .color sets, and the
        // backdrop shows the RGB in a corner where nothing is drawn.
        RunResult r = run_zyp("--headless --png=p.png", std::string(".color ") + c.name + "\n.backdrop " + c.name + "\n");
        ASSERT_EQ(r.status, 0) << r.err;
        // The closing parenthesis is part of the search, so index 1 is not found inside
        // _setcolor(15).
        EXPECT_NE(r.log.find("_setcolor(" + std::to_string(c.index) + ")"), std::string::npos);
        Picture p;
        ASSERT_TRUE(read_png(r.dir + "/p.png", &p));
        EXPECT_EQ(p.at(0, 0), c.rgb);
    }
    EXPECT_EQ(reference_find_color("ltBlue")->index, 9);
    EXPECT_EQ(reference_find_color("GREY"), nullptr);
}

// The adapters are the command line's, and .require accepts those it says on their own screen.
TEST(Reference, AdaptersAndMonitorsAreTheCommandLines) {
    std::set<std::string> names;
    for (const ReferenceAdapter& a : reference_adapters()) {
        SCOPED_TRACE(a.name);
        names.insert(a.name);
        EXPECT_EQ(reference_find_adapter(a.name), &a);
        // An empty script is enough here: what is tested is that the command line accepts the
        // name.
        RunResult r = run_zyp(std::string("--headless --adapter=") + a.name, "");
        EXPECT_EQ(r.status, 0) << r.err;
        // The monitor may be null, for an adapter that has no usual one, and then there is nothing
        // to compare.
        if (a.monitor) {
            RunResult m = run_zyp(std::string("--headless --adapter=") + a.name + " --monitor=" + a.monitor, ".dot 1 1\n");
            EXPECT_EQ(m.status, 0) << m.err;
            // The monitor named is the one it comes with: the same screen as none named.
            RunResult usual = run_zyp(std::string("--headless --adapter=") + a.name, ".dot 1 1\n");
            // The logs are compared with their times removed, because two runs never take exactly
            // as long.
            EXPECT_EQ(without_times(log_lines(m.log)), without_times(log_lines(usual.log)));
        }
    }
    // What .require passes on, as the reference says.
    const struct {
        const char* name;
        const char* adapter;
        const char* monitor;
        bool passes;
    } cases[] = {
        {"cga", "cga", "color", true},   {"ega", "ega", "color", true},     {"ega", "ega", "enhanced", false},
        {"ega", "cga", "mono", true},    {"oega", "ega", "enhanced", true}, {"oega", "oega", "mono", true},
        {"vga", "mcga", "mono", true},   {"mcga", "ovga", "color", true},   {"ovga", "vga", "analog-mono", true},
        {"hgc", "hgc", "color", true},   {"ocga", "ocga", "mono", true},    {"vga", "ega", "enhanced", false},
        {"none", "vga", "analog-color", false},
    };
    for (const auto& q : cases) {
        SCOPED_TRACE(std::string(q.name) + " on " + q.adapter + "/" + q.monitor);
        const ReferenceAdapter* a = reference_find_adapter(q.name);
        ASSERT_NE(a, nullptr);
        // A name that can pass must have text in the reference saying where. The text itself is
        // not compared with the outcome.
        if (q.passes) {
            EXPECT_NE(a->require, nullptr);
        }
        RunResult r = run_zyp(std::string("--headless --adapter=") + q.adapter + " --monitor=" + q.monitor,
                              std::string(".require ") + q.name + "\n.dot 1 1\n");
        // A failed .require ends the run, so whether the .dot after it drew is the answer.
        EXPECT_EQ(r.log.find("_setpixel") != std::string::npos, q.passes);
    }
    RunResult bad = run_zyp("--adapter=pcjr", "");
    // An adapter the command line does not know is refused with status 2, unlike a failed
    // .require, which ends with 0.
    EXPECT_EQ(bad.status, 2);
    // The --help list of adapters is the reference's.
    const std::string help = run_zyp("--help", "").out;
    for (const std::string& n : names) EXPECT_NE(help.find(n), std::string::npos) << n;
    for (const ReferenceWord& m : reference_monitors()) {
        // Each monitor is tried with the default adapter, so none may depend on an --adapter
        // option being given.
        RunResult r = run_zyp(std::string("--headless --monitor=") + m.name, "");
        EXPECT_EQ(r.status, 0) << m.name << ": " << r.err;
    }
}

TEST(Reference, CommandsOptionPrintsItOneCommandAParagraph) {
    RunResult r = run_zyp("--commands", "");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, reference_text());
    for (const ReferenceCommand& c : reference_commands()) {
        SCOPED_TRACE(c.word);
        // A command's paragraph begins after a blank line with its signature and runs to the next
        // blank line. The offset of 2 skips the two newlines matched in front. For a last
        // paragraph end is npos, and the oversized length makes substr take all that remains.
        const size_t at = r.out.find("\n\n" + reference_signature(c));
        ASSERT_NE(at, std::string::npos);
        const size_t end = r.out.find("\n\n", at + 2);
        const std::string paragraph = r.out.substr(at + 2, end - at - 2);
        EXPECT_NE(paragraph.find(std::string("Example: ") + c.example), std::string::npos) << paragraph;
    }
    for (const ReferenceColor& c : reference_colors()) EXPECT_NE(r.out.find(c.name), std::string::npos);
    std::string line;
    for (char ch : r.out) {
        if (ch != '\n') {
            line += ch;
            continue;
        }
        // Checked at each newline: a line may have at most 79 characters, the newline not counted.
        EXPECT_LE(line.size(), 79u) << line;
        line.clear();
    }
}

// The page's JSON is JSON, and holds every command and colour.
TEST(Reference, JsonReads) {
    const std::string json = zyp_reference_json();
    EXPECT_EQ(json, reference_json());
    // The file goes into the current directory, where the Python command opens it by the same
    // name. The test therefore needs python3 on the path.
    write_file("reference.json", json);
    // Starts at -1 so that a status that is never filled in counts as a failure.
    int status = -1;
    const std::string summary = shell_output(
        "python3 -c 'import json; r = json.load(open(\"reference.json\")); "
        "print(len(r[\"commands\"]), len(r[\"colors\"]), len(r[\"adapters\"]), len(r[\"monitors\"]), len(r[\"switches\"]), "
        "r[\"commands\"][6][\"signature\"], r[\"commands\"][6][\"params\"][1][\"fallback\"], r[\"colors\"][9][\"rgb\"])'",
        &status);
    EXPECT_EQ(status, 0);
    // The counts are those of colours, adapters, monitors and switches, so adding an entry to one
    // of them means changing this line. The command count follows the reference by itself, but
    // .ellipse must stay at index 6 and light blue at 9.
    EXPECT_EQ(summary, std::to_string(reference_commands().size()) + " 16 9 5 2 .ellipse axis ratio [rotation step x y] 1.0 #5555FF");
}

}  // namespace

namespace {

// The documents made from the reference: the man page's command entries (scdoc) and the
// language's pages in docs/reference.md (Markdown). Each stands in its file between two marker
// lines; the test writes the whole file as it should be beside it when the two differ.

std::string scd_escaped(const std::string& s) {
    // Puts a backslash before the characters scdoc reads as markup: a_b becomes a\_b. It must be
    // applied to the plain text before markup is added around it, or the markup would be escaped
    // too.
    std::string out;
    for (char c : s) {
        if (c == '*' || c == '_' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// The words after the tab of an indented scdoc paragraph, wrapped to 80 columns (a tab as 8).
void scd_paragraph(std::string* out, const std::vector<std::string>& words) {
    // Counts columns as the source shows them, so escapes and markup characters take up width as
    // well.
    std::size_t column = 8;
    *out += '\t';
    // True until the first word is out. It keeps a space, or a break that would leave an empty
    // line, from coming before that word.
    bool fresh = true;
    for (const std::string& w : words) {
        // The 1 is the space before the word. At column 74 a word of five characters ends exactly
        // at 80 and stays, while one of six moves to the next line. A word too long for any line
        // gets a line of its own and is not split.
        if (!fresh && column + 1 + w.size() > 80) {
            *out += "\n\t";
            column = 8;
        } else if (!fresh) {
            *out += ' ';
            column++;
        }
        *out += w;
        column += w.size();
        fresh = false;
    }
    *out += '\n';
}

std::vector<std::string> words_of(const std::string& text) {
    std::vector<std::string> words;
    std::string w;
    // The added space flushes the last word without a separate step after the loop. Runs of spaces
    // produce no empty words.
    for (char c : text + " ") {
        if (c != ' ') {
            w += c;
        } else if (!w.empty()) {
            words.push_back(w);
            w.clear();
        }
    }
    return words;
}

// Builds one entry per command: a heading line with the word in bold and its parameters
// underlined, then a single wrapped paragraph, then a blank line. The result must match the man
// page character for character, so any change of spacing here changes the document.
std::string man_entries() {
    std::string out;
    for (const ReferenceCommand& c : reference_commands()) {
        std::string required, optional;
        for (std::size_t i = 0; i < c.param_count; i++) {
            // For a list command every parameter counts as required, whatever optional_from says,
            // because the names are repeated as a group below.
            std::string& names = i < c.optional_from || c.list ? required : optional;
            names += (names.empty() ? "" : " ") + scd_escaped(c.params[i].name);
        }
        // Writes the group twice to show the repetition: x y becomes x y x y, and the dots follow
        // further down. This matches what reference_signature gives.
        if (c.list) required += " " + required;
        out += std::string("*") + c.word + "*";
        if (!required.empty()) out += " _" + required + "_";
        if (!optional.empty()) out += " [_" + optional + "_]";
        if (c.list) out += " ...";
        const std::string defaults = reference_defaults(c);
        if (!defaults.empty()) out += " " + defaults;
        out += "\n";
        std::vector<std::string> words = words_of(scd_escaped(c.line));
        for (std::size_t i = 0; i < c.param_count; i++) {
            // The full stop is added to the description here, so the reference's text is expected
            // to come without one.
            std::vector<std::string> about = words_of(scd_escaped(c.params[i].about) + ".");
            // The name and its colon are inserted as one word, so wrapping cannot part them.
            about.insert(about.begin(), "_" + scd_escaped(c.params[i].name) + "_:");
            words.insert(words.end(), about.begin(), about.end());
        }
        words.push_back("Example:");
        // Each word of the example is set bold by itself, so a line break in the wrapped paragraph
        // never falls inside the markup.
        for (const std::string& w : words_of(scd_escaped(c.example))) words.push_back("*" + w + "*");
        scd_paragraph(&out, words);
        out += "\n";
    }
    return out;
}

// Builds the whole made part of the Markdown page: the tables first, then a section for each
// command. The reference's texts go into table cells as they are, so they must not contain a
// vertical bar.
std::string md_reference() {
    std::string out = "## Commands\n\n| command | parameters (defaults) | does |\n|---|---|---|\n";
    for (const ReferenceCommand& c : reference_commands()) {
        const std::string signature = reference_signature(c), defaults = reference_defaults(c);
        // Removes the word and the space after it, leaving only the parameters. The size test is
        // needed for a command without any: there the start would lie beyond the end of the string
        // and substr would throw.
        const std::string params = signature.size() > std::strlen(c.word) ? "`" + signature.substr(std::strlen(c.word) + 1) + "`" : "";
        // Skipping the first character drops the dot, so the link target #ellipse agrees with the
        // heading written for the command in the last loop.
        out += std::string("| [`") + c.word + "`](#" + (c.word + 1) + ") | " + params +
               (defaults.empty() ? "" : " " + defaults) + " | " + c.line + " |\n";
    }
    out += "\n## Colours\n\nFor `.color` and `.backdrop`, in any letter case. The number is the colour's index, the RGB\n"
           "what a VGA shows (on other screens the adapter maps them: four colours on a CGA, two on\n"
           "a Hercules card).\n\n| name | number | RGB |\n|---|---:|---|\n";
    for (const ReferenceColor& c : reference_colors()) {
        char rgb[16];
        // Pads to six digits, so a colour with little or no red keeps its leading zeros: 0x0000AA
        // gives #0000AA.
        std::snprintf(rgb, sizeof rgb, "#%06X", static_cast<unsigned>(c.rgb));
        out += std::string("| `") + c.name + "` | " + std::to_string(c.index) + " | `" + rgb + "` |\n";
    }
    out += "\n## Adapters\n\nFor `--adapter`; all but `none` for `.require` too.\n\n"
           "| name | the card | its usual monitor | its screens | `.require` passes on |\n|---|---|---|---|---|\n";
    // Monitor and require may be null and then leave their cell empty. Without the tests a null
    // pointer would be appended to a string.
    for (const ReferenceAdapter& a : reference_adapters())
        out += std::string("| `") + a.name + "` | " + a.what + " | " + (a.monitor ? std::string("`") + a.monitor + "`" : "") +
               " | " + a.screens + " | " + (a.require ? a.require : "") + " |\n";
    out += "\n## Monitors\n\nFor `--monitor`.\n\n| name | the display |\n|---|---|\n";
    for (const ReferenceWord& m : reference_monitors()) out += std::string("| `") + m.name + "` | " + m.what + " |\n";
    out += "\n## Switches\n\nFor `.cgatext` and `.trace`, in any letter case.\n\n| word | |\n|---|---|\n";
    for (const ReferenceWord& w : reference_switches()) out += std::string("| `") + w.name + "` | " + w.what + " |\n";
    out += "\n## Each command\n\nEach example as the program draws it on a VGA (`zyp --headless`), with the lines after it\n"
           "that show what it did.\n";
    for (const ReferenceCommand& c : reference_commands()) {
        out += std::string("\n### ") + (c.word + 1) + "\n\n`" + reference_signature(c) + "`";
        const std::string defaults = reference_defaults(c);
        if (!defaults.empty()) out += " " + defaults;
        out += "\n\n" + std::string(c.line) + "\n\n";
        if (c.param_count) {
            out += "| parameter | default | |\n|---|---|---|\n";
            for (std::size_t i = 0; i < c.param_count; i++) {
                const ReferenceParam& p = c.params[i];
                // The cell stays blank both for a null fallback and for an empty one.
                out += std::string("| `") + p.name + "` | " + (p.fallback && *p.fallback ? p.fallback : "") + " | " + p.about + " |\n";
            }
            out += "\n";
        }
        // The newline after shown_by is written only when there are such lines, which keeps an
        // empty line out of the code block.
        out += "```\n" + std::string(c.example) + "\n" + c.shown_by + (*c.shown_by ? "\n" : "") + "```\n\n";
        // The picture's name is the word without its dot, the same name under which the picture
        // test below looks for it.
        out += std::string("<img src=\"reference/") + (c.word + 1) + ".png\" width=\"320\" alt=\"" + c.example + ", drawn\">\n";
    }
    return out;
}

// The file's text with what stands between the two marker lines replaced by made.
std::string with_made(const std::string& text, const std::string& start, const std::string& end, const std::string& made) {
    // Both markers stay in the result: the copy runs to the end of the start marker and resumes at
    // the beginning of the end marker. If either is missing or they stand in the wrong order, the
    // empty string tells the caller so.
    const size_t from = text.find(start), to = text.find(end);
    if (from == std::string::npos || to == std::string::npos || to < from) return "";
    return text.substr(0, from + start.size()) + made + text.substr(to);
}

// The marker texts must match the documents exactly, including the blank line after each start
// marker. The Markdown part gets an extra newline so that a blank line precedes its end marker.
TEST(Reference, ManPageAndLanguagePagesAreMadeFromIt) {
    const struct {
        const char* path;
        const char* start;
        const char* end;
        std::string made;
    } documents[] = {
        {"/doc/zyp.1.scd", "; The command entries, made from the program's reference: a test checks them.\n\n",
         "; End of the command entries.\n", man_entries()},
        {"/docs/reference.md", "<!-- Made from the program's reference (src/core/reference.cpp): a test checks it. -->\n\n",
         "<!-- End of what the reference makes. -->\n", md_reference() + "\n"},
    };
    for (const auto& d : documents) {
        SCOPED_TRACE(d.path);
        const std::string text = read_file(std::string(ZYP_SOURCE_DIR) + d.path);
        const std::string expected = with_made(text, d.start, d.end, d.made);
        // Without this stop, an empty expectation would be written out as the document's new text.
        ASSERT_FALSE(expected.empty()) << "no marker lines";
        // Takes the part of the path after its last slash, giving zyp.1.scd.actual, for example.
        // The file lands in the directory the test runs in, so the source tree is left alone, and
        // a wanted change is made by copying it over the document.
        const std::string actual_name = std::string(std::strrchr(d.path, '/') + 1) + ".actual";
        if (text != expected) write_file(actual_name, expected);
        // A plain truth check keeps both whole documents out of the failure message, which names
        // the written file instead.
        EXPECT_TRUE(text == expected) << d.path << " is not what the reference makes: see " << actual_name << " in "
                                      << std::filesystem::current_path();
    }
}

// Every command's picture in docs/reference/ is what its example draws today.
TEST(Reference, PicturesAreWhatTheExamplesDraw) {
    std::filesystem::create_directories("reference-pictures");
    for (const ReferenceCommand& c : reference_commands()) {
        SCOPED_TRACE(c.word);
        // This is the same script that the language page shows in the command's code block, so
        // page and picture belong together.
        RunResult r = run_zyp("--headless --png=p.png", std::string(c.example) + "\n" + c.shown_by + "\n");
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string name = std::string(c.word + 1) + ".png";
        Picture actual, expected;
        ASSERT_TRUE(read_png(r.dir + "/p.png", &actual));
        // A missing picture does not stop the loop: it counts as a difference, so a new command
        // also gets its picture written out.
        const bool have = read_png(std::string(ZYP_SOURCE_DIR "/docs/reference/") + name, &expected);
        // Compares the decoded pixels and the size, not the bytes of the files, so a PNG that is
        // merely packed differently still passes. Nothing of the expected picture is looked at
        // unless it was read.
        const bool same = have && actual.width == expected.width && actual.height == expected.height && actual.rgb == expected.rgb;
        // Overwriting is allowed because the directory may still hold a picture from an earlier
        // run, and copy_file would otherwise report an error.
        if (!same) std::filesystem::copy_file(r.dir + "/p.png", "reference-pictures/" + name,
                                              std::filesystem::copy_options::overwrite_existing);
        EXPECT_TRUE(same) << name << (have ? " now draws differently" : " is missing") << ": see reference-pictures/" << name
                          << " in " << std::filesystem::current_path();
    }
}

}  // namespace
