// corpus_test.cpp: every script of the fuzzers' seed corpus replayed in-process on every
// display: each run ends normally, with status 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "harness.h"
#include "script_runs.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> corpus_files() {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(ZYP_SOURCE_DIR "/tests/corpus"))
        if (entry.path().extension() == ".zyp") files.push_back(entry.path().string());
    // Directory order is unspecified; sorting keeps the order of the tests the same from run to
    // run.
    std::sort(files.begin(), files.end());
    return files;
}

// Standard output goes to /dev/null while the program runs: it prints its banner every run.
class QuietStdout {
public:
    QuietStdout() {
        // Text already buffered must leave before descriptor 1 is redirected, or it would be lost
        // in /dev/null.
        std::fflush(stdout);
        saved_ = dup(1);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        close(null);
    }
    ~QuietStdout() {
        // What the program left in the buffer is flushed while descriptor 1 still leads to
        // /dev/null; after the dup2 it would reach the real output.
        std::fflush(stdout);
        dup2(saved_, 1);
        close(saved_);
    }

private:
    int saved_;
};

class Corpus : public ::testing::TestWithParam<std::string> {};

TEST_P(Corpus, EndsNormallyOnEveryDisplay) {
    std::string script = read_file(GetParam());
    std::vector<PcSettings> displays = script_displays();
    ASSERT_EQ(displays.size(), script_display_options().size());
    // Statuses are collected first and checked after quiet is destroyed, since a failure message
    // printed during the redirection would vanish.
    std::vector<int> statuses;
    {
        QuietStdout quiet;
        for (const PcSettings& s : displays) statuses.push_back(run_script(s, script.data(), script.size()));
    }
    for (size_t i = 0; i < displays.size(); i++) EXPECT_EQ(statuses[i], 0) << script_display_name(displays[i]);
}

// Test names may hold only letters, digits and underscores, so a script a-b.zyp is named a_b.
// Names must also be unique: a-b.zyp and a_b.zyp together would clash.
INSTANTIATE_TEST_SUITE_P(Scripts, Corpus, ::testing::ValuesIn(corpus_files()), [](const auto& info) {
    std::string name = fs::path(info.param).stem().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

}  // namespace
