// module_test.cpp: the optional modules loaded with their entry points, all or none.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "harness.h"
#include "outputs/module.h"

namespace {
// The blanks put around both the list and the name make the search match whole words: "audio" is
// found in " video audio ", but "aud" is not.
bool built(const char* module) { return std::string(" " ZYP_MODULES_LEFT_OUT " ").find(std::string(" ") + module + " ") == std::string::npos; }
}  // namespace

TEST(Module, LoadsEveryEntryPointOrNone) {
    if (!built("audio")) GTEST_SKIP() << "built without the audio module";
    bool (*is_open)() = nullptr;
    void (*reset)() = nullptr;
    std::string error;
    // The first name does exist, as the last load below shows, so a loader that stored each
    // address as it found it would leave is_open set here.
    EXPECT_EQ(module_load_symbols("zyp_audio",
                                  {{"zyp_module_sound_file_is_open", &is_open}, {"zyp_no_such_entry", &reset}}, &error),
              nullptr);
    EXPECT_EQ(error, "libzyp_audio.so lacks zyp_no_such_entry");
    EXPECT_EQ(is_open, nullptr);
    EXPECT_EQ(reset, nullptr);

    // Without this, the search below could match text left by the first failure.
    error.clear();
    EXPECT_EQ(module_load_symbols("zyp_no_such_module", {{"zyp_module_sound_file_is_open", &is_open}}, &error), nullptr);
    EXPECT_NE(error.find("libzyp_no_such_module.so"), std::string::npos) << error;
    EXPECT_EQ(is_open, nullptr);

    ASSERT_NE(module_load_symbols("zyp_audio",
                                  {{"zyp_module_sound_file_is_open", &is_open}, {"zyp_module_sound_file_reset", &reset}},
                                  &error),
              nullptr)
        << error;
    // Both pointers are called next, so a null one has to end the test here.
    ASSERT_NE(is_open, nullptr);
    ASSERT_NE(reset, nullptr);
    reset();
    EXPECT_FALSE(is_open());
}

// A build without a module still runs, draws and says which module a run asked for is missing,
// writing what it can and never the missing output.
TEST(Module, ALeftOutModuleIsNamedWhenARunAsksForIt) {
    if (built("video") && built("audio")) GTEST_SKIP() << "every module was built";
    // The skip above means at least one of the two is absent; when both are, video is tried.
    const char* module = built("video") ? "audio" : "video";
    const std::string out = std::string(module) == "video" ? "left_out.mp4" : "left_out.flac";
    const RunResult r = run_zyp(std::string("--headless --") + module + "=" + out + " -o left_out.png", ".circle 500 320 100\n");
    // The picture is still written, yet the run counts as failed because one requested output is
    // absent.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(std::string("built without its ") + module + " module"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(r.dir + "/" + out));
    EXPECT_TRUE(std::filesystem::exists(r.dir + "/left_out.png"));
}
