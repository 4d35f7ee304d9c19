// corpus_test.cpp: the fuzzers' seeds replayed in-process: every file of the script corpus on
// every display, each run ending normally with status 0, and every settings seed parsed as its
// name says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "harness.h"
#include "script_runs.h"
#include "settings_runs.h"

namespace {

namespace fs = std::filesystem;

// Every regular file of the folder, sorted: the fuzzers read them all, whatever their names.
std::vector<std::string> files_in(const char* dir) {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.is_regular_file()) files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// A descriptor goes to /dev/null while the program runs: it prints its banner every run.
class Quiet {
public:
    explicit Quiet(int fd) : fd_(fd) {
        std::fflush(fd == 1 ? stdout : stderr);
        saved_ = dup(fd);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, fd);
        close(null);
    }
    ~Quiet() {
        std::fflush(fd_ == 1 ? stdout : stderr);
        dup2(saved_, fd_);
        close(saved_);
    }

private:
    int fd_, saved_;
};

class Corpus : public ::testing::TestWithParam<std::string> {};

TEST_P(Corpus, EndsNormallyOnEveryDisplay) {
    std::string script = read_file(GetParam());
    std::vector<PcSettings> displays = script_displays();
    ASSERT_EQ(displays.size(), script_display_options().size());
    std::vector<int> statuses;
    {
        Quiet quiet(1);
        for (const PcSettings& s : displays) statuses.push_back(run_script(s, script.data(), script.size()));
    }
    for (size_t i = 0; i < displays.size(); i++) EXPECT_EQ(statuses[i], 0) << script_display_name(displays[i]);
}

// One case a file, so ctest -j spreads the replay; names are the file names without ".zyp",
// which gtest refuses to register twice.
INSTANTIATE_TEST_SUITE_P(Scripts, Corpus, ::testing::ValuesIn(files_in(ZYP_SOURCE_DIR "/tests/corpus")),
                         [](const auto& info) {
                             std::string name = fs::path(info.param).filename().string();
                             if (fs::path(name).extension() == ".zyp") name = fs::path(name).stem().string();
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// The corpus holds the named scripts and the fuzzer's findings alike; losing either is a fault.
TEST(Corpus, HoldsScriptsAndFindings) {
    size_t named = 0, hashed = 0;
    for (const std::string& f : files_in(ZYP_SOURCE_DIR "/tests/corpus")) {
        const std::string name = fs::path(f).filename().string();
        const bool hash = name.size() == 40 && std::all_of(name.begin(), name.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f');
        });
        (hash ? hashed : named)++;
    }
    EXPECT_GE(named, 50u);
    EXPECT_GE(hashed, 400u);
}

// The seeds of the settings fuzzer, one argument a line, are named by how their parse ends:
// good_ runs, bad_ is refused with the usage line (2), info_ prints and ends (0). Every option
// of the fuzzer's dictionary appears in one.
TEST(SettingsSeeds, ParseAsTheirNamesSay) {
    const std::vector<std::string> seeds = files_in(ZYP_SOURCE_DIR "/fuzz/settings_seeds");
    ASSERT_GE(seeds.size(), 30u);
    // As in the fuzzer: without a display every run is headless.
    std::optional<std::string> display, wayland;
    if (const char* d = std::getenv("DISPLAY")) display = d;
    if (const char* w = std::getenv("WAYLAND_DISPLAY")) wayland = w;
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    std::string all;
    size_t good = 0, bad = 0, info = 0;
    for (const std::string& path : seeds) {
        const std::string name = fs::path(path).filename().string(), text = read_file(path);
        all += text + "\n";
        PcSettings s;
        int status;
        {
            Quiet out(1), err(2);
            status = parse_settings_text(text.data(), text.size(), &s);
        }
        EXPECT_TRUE(settings_outcome_ok(status, s)) << name;
        if (name.rfind("good_", 0) == 0) {
            good++;
            EXPECT_EQ(status, -1) << name;
        } else if (name.rfind("bad_", 0) == 0) {
            bad++;
            EXPECT_EQ(status, 2) << name;
        } else if (name.rfind("info_", 0) == 0) {
            info++;
            EXPECT_EQ(status, 0) << name;
        } else {
            ADD_FAILURE() << "seed named neither good_, bad_ nor info_: " << name;
        }
    }
    if (display) setenv("DISPLAY", display->c_str(), 1);
    if (wayland) setenv("WAYLAND_DISPLAY", wayland->c_str(), 1);
    EXPECT_GE(good, 10u);
    EXPECT_GE(bad, 10u);
    EXPECT_GE(info, 2u);
    std::istringstream dict(read_file(ZYP_SOURCE_DIR "/fuzz/settings.dict"));
    for (std::string line; std::getline(dict, line);)
        if (line.rfind("\"--", 0) == 0) {
            const std::string option = line.substr(1, line.size() - 2);
            EXPECT_NE(all.find(option), std::string::npos) << "no seed has " << option;
        }
}

}  // namespace
