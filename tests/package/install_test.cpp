// install_test.cpp: what an installation brings: the man page, the shell completions, and an
// installed tree that still finds its modules after it was moved.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "harness.h"

namespace {

namespace fs = std::filesystem;

// Makes s one shell word: a single quote can't stand inside single quotes, so each one closes the
// string, adds an escaped quote and opens it again. "it's" becomes 'it'\''s', and an empty string
// becomes '', which still reaches the command as an argument.
std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The width of 1000 keeps the names of an entry on one line, as has_entry matches within a line.
// Errors of man are dropped here, so a page that fails to render shows up as names not found.
std::string man_page_text() {
    return shell_output("LC_ALL=C.UTF-8 MANWIDTH=1000 man -l " ZYP_BUILD_DIR "/zyp.1 2>/dev/null");
}

// The options of --help and the commands of the language table in docs/reference.md.
struct DocumentedNames {
    // Names keep their leading dashes or dot, but long options lose their value: "--adapter=NAME"
    // is stored as "--adapter".
    std::set<std::string> long_options, short_options, commands;
};

DocumentedNames documented_names() {
    DocumentedNames names;
    const std::string table = run_zyp("--help", "").out;
    // The character required before a short option keeps "-q" from being found inside "--quiet".
    // The one after it is only looked at, not consumed, so the blank in "-a -b" can still
    // introduce the second option.
    const std::regex long_option("--[a-z][a-z0-9-]*"), short_option("(^|[ ,])(-[a-zA-Z])(?=[ ,]|$)");
    std::istringstream lines(table);
    for (std::string line; std::getline(lines, line);) {
        // Only the first column of an option's line names options; the descriptions mention
        // other options and values such as "-".
        const size_t from = line.find_first_not_of(' ');
        // Blank lines, lines that aren't indented and lines whose first word doesn't start with a
        // dash list no option.
        if (from == 0 || from == std::string::npos || line[from] != '-') continue;
        // Two blanks end the column. The search starts at the option, since from 0 it would find
        // the indent and leave the column empty. Without a description, find gives npos and the
        // whole line is taken.
        const std::string first = line.substr(0, line.find("  ", from));
        for (std::sregex_iterator i(first.begin(), first.end(), long_option), e; i != e; ++i)
            names.long_options.insert(i->str());
        // Group 2 is the option alone; the whole match would include the separator before it.
        for (std::sregex_iterator i(first.begin(), first.end(), short_option), e; i != e; ++i)
            names.short_options.insert((*i)[2]);
    }
    // Matches a row whose first cell begins with a command in backquotes, with or without a link's
    // bracket. The backquote must close right after the name, so a cell with arguments inside the
    // quotes doesn't count.
    const std::regex command("^\\| \\[?`(\\.[a-z0-9]+)`");
    std::istringstream rows(read_file(ZYP_SOURCE_DIR "/docs/reference.md"));
    for (std::string row; std::getline(rows, row);) {
        std::smatch m;
        if (!std::regex_search(row, m, command)) continue;
        names.commands.insert(m[1]);
    }
    return names;
}

// Whether the rendered page has an entry for the option or command: a line of its own that
// starts with it, after any other names of the same entry ("-a, --adapter=NAME").
bool has_entry(const std::string& page, const std::string& name) {
    // Unescaped, the dot of ".color" would match any character.
    const std::string escaped = std::regex_replace(name, std::regex("[.]"), "\\.");
    // The character after the name must end it, so an entry for "--adapter" doesn't pass for
    // "--ad". The indent is required too, which leaves out headings at the left margin.
    const std::regex entry("(^|\n) +((-[a-zA-Z]|--[a-z0-9-]+|\\.[a-z0-9]+), )*" + escaped + "([= ,\n]|$)");
    return std::regex_search(page, entry);
}

TEST(ManPage, RendersWithoutWarningsAndIsIndexed) {
    int status = -1;
    // The order of the redirections matters: stderr goes to the captured output first, then only
    // stdout is discarded. The string compared is thus the warnings alone.
    EXPECT_EQ(shell_output("MANWIDTH=80 man --warnings -l " ZYP_BUILD_DIR "/zyp.1 2>&1 >/dev/null", &status), "");
    EXPECT_EQ(status, 0);
    // lexgrog reads the name and description the way the whatis index does, and fails if it can't
    // parse them.
    const std::string whatis = shell_output("lexgrog " ZYP_BUILD_DIR "/zyp.1", &status);
    EXPECT_EQ(status, 0) << whatis;
    EXPECT_NE(whatis.find(": \"zyp - "), std::string::npos) << whatis;
    // The one version, in the footer.
    EXPECT_NE(man_page_text().find("zyp " ZYP_VERSION " "), std::string::npos);
}

TEST(ManPage, NamesEveryOptionAndCommand) {
    const DocumentedNames names = documented_names();
    // If the parsing of the help or the reference broke, the sets would be empty and the loop
    // below would pass without checking anything. These lower bounds prevent that.
    ASSERT_GE(names.long_options.size(), 10u);
    ASSERT_GE(names.commands.size(), 20u);
    const std::string page = man_page_text();
    for (const std::set<std::string>* set : {&names.long_options, &names.short_options, &names.commands})
        for (const std::string& name : *set) EXPECT_TRUE(has_entry(page, name)) << name << " has no entry in the man page";
}

// What _zyp offers for the words of a command line, the last being completed, in the folder
// given; sorted, one blank between.
std::string completions(const std::vector<std::string>& words, const std::string& dir) {
    // bash -c takes the first argument after its script as $0, here the completion file, and the
    // rest as "$@", the words. For zyp --adapter = o there are four words, so COMP_CWORD is 3, the
    // index of "o". Sorting in the C locale makes the order the same on every machine.
    std::string command = "cd " + quoted(dir) + " && bash -c '. \"$0\"; COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); "
                          "_zyp; printf \"%s\\n\" \"${COMPREPLY[@]}\" | LC_ALL=C sort' " +
                          quoted(ZYP_SOURCE_DIR "/completions/zyp.bash");
    for (const std::string& w : words) command += " " + quoted(w);
    std::string out = shell_output(command);
    std::replace(out.begin(), out.end(), '\n', ' ');
    return out;
}

// A folder of its own for each test, as ctest runs them side by side.
fs::path completion_folder() {
    // There is a current test only while one runs, so this must be called from a test's body.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path dir = fs::current_path() / "runs" / (std::string("completion-") + test->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "sub");
    // The different extensions show which files an option filters out: g.txt is expected only
    // after --log, which takes any file. The folder sub is expected wherever files are, as a way
    // down to more of them.
    for (const char* f : {"a.png", "b.wav", "c.ogg", "d.mp4", "e.gif", "f.zyp", "g.txt"}) write_file(dir / f, "");
    return dir;
}

TEST(Completion, BashLoadsIt) {
    EXPECT_EQ(shell_output("bash -c '. \"$0\" && complete -p zyp' " + quoted(ZYP_SOURCE_DIR "/completions/zyp.bash")),
              "complete -F _zyp zyp");
}

TEST(Completion, OffersValuesAndFilesInEveryForm) {
    const std::string adapters = "cga ega hgc mcga none ocga oega ovga vga";
    // With "=" in COMP_WORDBREAKS, bash's default, "--opt=" comes as "--opt" "=" then the value.
    const struct {
        // When the option and its value are one word, as in "--adapter=m", the offers repeat the
        // option, because a completion replaces the whole word. With the value in a word of its
        // own, they are bare values.
        std::vector<std::string> words;
        std::string offered;
    } cases[] = {
        {{"zyp", "--adapter", "="}, adapters},
        {{"zyp", "--adapter", "=", "o"}, "ocga oega ovga"},
        {{"zyp", "--adapter", ""}, adapters},
        {{"zyp", "--adapter="}, "--adapter=cga --adapter=ega --adapter=hgc --adapter=mcga --adapter=none "
                                "--adapter=ocga --adapter=oega --adapter=ovga --adapter=vga"},
        {{"zyp", "--adapter=m"}, "--adapter=mcga"},
        {{"zyp", "-a", "v"}, "vga"},
        // Short options clustered, the last one taking a value: in the next word or attached.
        {{"zyp", "-qa", ""}, adapters},
        {{"zyp", "-qa", "o"}, "ocga oega ovga"},
        {{"zyp", "-qVm", "c"}, "color"},
        {{"zyp", "-qaeg"}, "-qaega"},
        {{"zyp", "-qo", ""}, "a.png sub"},
        {{"zyp", "-qh", ""}, "f.zyp sub"},
        {{"zyp", "-m", ""}, "analog-color analog-mono color enhanced mono"},
        {{"zyp", "--monitor", "=", "analog-"}, "analog-color analog-mono"},
        {{"zyp", "--memory", ""}, "256 64"},
        {{"zyp", "--encoding", "=", ""}, "auto cp437 utf-8"},
        {{"zyp", "--tint", ""}, "amber green paperwhite white"},
        {{"zyp", "--speaker", "=", "c"}, "cone"},
        {{"zyp", "--quiet", "--tint", "a"}, "amber"},
        {{"zyp", "--fps", ""}, ""},
        {{"zyp", "--ad"}, "--adapter="},
        {{"zyp", "--png", ""}, "a.png sub"},
        {{"zyp", "--png", "=", ""}, "a.png sub"},
        {{"zyp", "--audio", ""}, "b.wav c.ogg sub"},
        {{"zyp", "--video", "=", ""}, "d.mp4 e.gif sub"},
        {{"zyp", "--log", ""}, "a.png b.wav c.ogg d.mp4 e.gif f.zyp g.txt sub"},
        {{"zyp", ""}, "f.zyp sub"},
        {{"zyp", "--headless", "f.zyp", ""}, "f.zyp sub"},
        {{"zyp", "--", "-"}, ""},
        {{"zyp", "--", ""}, "f.zyp sub"},
    };
    const fs::path dir = completion_folder();
    for (const auto& c : cases) {
        std::string line;
        for (const std::string& w : c.words) line += (line.empty() ? "" : " ") + w;
        EXPECT_EQ(completions(c.words, dir), c.offered) << "completing: " << line;
    }
}

TEST(Completion, OffersEveryOptionOfTheHelp) {
    const DocumentedNames names = documented_names();
    ASSERT_GE(names.long_options.size(), 10u);
    const std::string dir = completion_folder();
    // The blanks at both ends let the first and last offers be found as whole words, like those
    // between. An option that takes a value may be offered with its "=" attached.
    const std::string offered = " " + completions({"zyp", "-"}, dir) + " ";
    for (const std::string& option : names.long_options)
        EXPECT_TRUE(offered.find(" " + option + " ") != std::string::npos ||
                    offered.find(" " + option + "= ") != std::string::npos)
            << option << " is not offered";
    for (const std::string& option : names.short_options)
        EXPECT_NE(offered.find(" " + option + " "), std::string::npos) << option << " is not offered";
}

TEST(Completion, ZshReadsIt) {
    int status = -1;
    shell_output("command -v zsh", &status);
    if (status != 0) GTEST_SKIP() << "no zsh";
    // With -n zsh parses the file without running it, so this checks the syntax and not what is
    // offered.
    const std::string errors = shell_output("zsh -n " ZYP_SOURCE_DIR "/completions/_zyp 2>&1", &status);
    EXPECT_EQ(status, 0) << errors;
}

// Installed, then moved as a whole: the program finds its modules where it now is.
TEST(Install, MovedTreeFindsItsModules) {
    const fs::path dir = fs::current_path() / "runs" / "install";
    // A tree left by an earlier run has to go, as renaming onto a folder that isn't empty fails.
    fs::remove_all(dir);
    fs::create_directories(dir);
    int status = -1;
    // DESTDIR is put before the install prefix, so the files land in staged followed by the whole
    // prefix.
    const std::string installed = shell_output("DESTDIR=" + quoted((dir / "staged").string()) + " " +
                                               quoted(ZYP_CMAKE) + " --install " ZYP_BUILD_DIR " 2>&1", &status);
    ASSERT_EQ(status, 0) << installed;
    fs::rename(dir / "staged", dir / "moved");
    // relative_path drops the leading slash: /usr/local becomes usr/local. Joining an absolute
    // path would discard dir and look in the real prefix instead.
    const fs::path root = dir / "moved" / fs::path(ZYP_INSTALL_PREFIX).relative_path();
    for (const char* file : {"bin/zyp", ZYP_MODULE_INSTALL_DIR "/libzyp_audio.so", ZYP_MODULE_INSTALL_DIR "/libzyp_window.so",
                             "share/man/man1/zyp.1.gz", "share/bash-completion/completions/zyp",
                             "share/zsh/vendor-completions/_zyp", "share/doc/zyp/examples/demo.zyp",
                             "share/applications/zyp.desktop", "share/icons/hicolor/48x48/apps/zyp.png",
                             "share/mime/packages/zyp.xml", "share/vim/vimfiles/syntax/zyp.vim",
                             "share/vim/vimfiles/ftdetect/zyp.vim", "share/nvim/site/syntax/zyp.vim",
                             "share/nvim/site/ftdetect/zyp.vim", "share/zyp/vscode/package.json",
                             "share/zyp/vscode/syntaxes/zyp.tmLanguage.json"})
        EXPECT_TRUE(fs::is_regular_file(root / file)) << file << " is not installed";

    write_file((dir / "tone.zyp").string(), ".beep 0.5 440\n");
    const std::string err = shell_output("cd " + quoted(dir.string()) + " && " ZYP_EMULATOR " " +
                                             quoted((root / "bin/zyp").string()) +
                                             " --headless --png=p.png --audio=x.wav tone.zyp 2>&1 >/dev/null",
                                         &status);
    EXPECT_EQ(status, 0) << err;
    // libsndfile wants the format field zero when it opens a file for reading, hence the braces.
    SF_INFO info{};
    SNDFILE* sound = sf_open((dir / "x.wav").c_str(), SFM_READ, &info);
    ASSERT_NE(sound, nullptr) << err;
    // 22050 frames are half a second at 44100 a second, the 0.5 of the script's .beep. It is a
    // lower bound, so a longer recording passes.
    EXPECT_GE(info.frames, 44100 / 2);
    sf_close(sound);
}

}  // namespace
