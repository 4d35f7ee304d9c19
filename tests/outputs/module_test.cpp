// module_test.cpp: the optional modules loaded with their entry points, all or none.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "harness.h"
#include "outputs/module.h"

namespace {
// ZYP_MODULES_LEFT_OUT lists the modules the build left out, each between blanks.
bool built(const char* module) {
    return std::string(ZYP_MODULES_LEFT_OUT).find(std::string(" ") + module + " ") == std::string::npos;
}
}  // namespace

TEST(Module, LoadsEveryEntryPointOrNone) {
    if (!built("audio")) GTEST_SKIP() << "built without the audio module";
    bool (*is_open)() = nullptr;
    void (*reset)() = nullptr;
    std::string error;
    EXPECT_EQ(module_load_symbols("zyp_audio",
                                  {{"zyp_module_sound_file_is_open", &is_open}, {"zyp_no_such_entry", &reset}}, &error),
              nullptr);
    EXPECT_EQ(error, "libzyp_audio.so lacks zyp_no_such_entry");
    EXPECT_EQ(is_open, nullptr);
    EXPECT_EQ(reset, nullptr);

    error.clear();
    EXPECT_EQ(module_load_symbols("zyp_no_such_module", {{"zyp_module_sound_file_is_open", &is_open}}, &error), nullptr);
    EXPECT_NE(error.find("libzyp_no_such_module.so"), std::string::npos) << error;
    EXPECT_EQ(is_open, nullptr);

    ASSERT_NE(module_load_symbols("zyp_audio",
                                  {{"zyp_module_sound_file_is_open", &is_open}, {"zyp_module_sound_file_reset", &reset}},
                                  &error),
              nullptr)
        << error;
    ASSERT_NE(is_open, nullptr);
    ASSERT_NE(reset, nullptr);
    reset();
    EXPECT_FALSE(is_open());
}

// A build without a module still runs, draws and says which module a run asked for is missing,
// writing what it can and never the missing output.
TEST(Module, ALeftOutModuleIsNamedWhenARunAsksForIt) {
    if (built("video") && built("audio")) GTEST_SKIP() << "every module was built";
    const char* module = built("video") ? "audio" : "video";
    const std::string out = std::string(module) == "video" ? "left_out.mp4" : "left_out.flac";
    const RunResult r = run_zyp(std::string("--headless --") + module + "=" + out + " -o left_out.png", ".circle 500 320 100\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(std::string("built without its ") + module + " module"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(r.dir + "/" + out));
    EXPECT_TRUE(std::filesystem::exists(r.dir + "/left_out.png"));
}

// A module cut short is refused by its own headers before it is mapped, which would kill the
// program at the first missing page: the run says which file and writes what it can.
TEST(Module, ACutShortModuleIsRefusedByItsHeaders) {
    if (!built("video")) GTEST_SKIP() << "built without the video module";
    namespace fs = std::filesystem;
    const std::string whole = read_file(ZYP_BUILD_DIR "/libzyp_video.so");
    ASSERT_GT(whole.size(), 8192u);
    for (size_t kept : {size_t{64}, size_t{4096}, whole.size() / 2, whole.size() - 1}) {
        SCOPED_TRACE(kept);
        const fs::path dir = fs::current_path() / "runs" / ("cut-module-" + std::to_string(kept));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy_file(ZYP_BUILD_DIR "/zyp", dir / "zyp");
        write_file((dir / "libzyp_video.so").string(), whole.substr(0, kept));
        write_file((dir / "in.zyp").string(), ".fcircle\n");
        const std::string command = "cd '" + dir.string() + "' && " ZYP_EMULATOR " ./zyp --headless -o p.png " +
                                    "--video=v.mp4 in.zyp > out.txt 2> err.txt; echo $? > rc.txt";
        ASSERT_EQ(std::system(command.c_str()), 0);
        EXPECT_EQ(read_file((dir / "rc.txt").string()), "1\n");
        EXPECT_NE(read_file((dir / "err.txt").string()).find("libzyp_video.so is cut short: " + std::to_string(kept) + " bytes"),
                  std::string::npos)
            << read_file((dir / "err.txt").string());
        EXPECT_TRUE(fs::exists(dir / "p.png"));
        EXPECT_FALSE(fs::exists(dir / "v.mp4"));
    }
}

// WAV is the program's own: a zyp with no module beside it writes the same file as one with all.
TEST(Module, WavNeedsNoModule) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::current_path() / "runs" / "wav-alone";
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(ZYP_BUILD_DIR "/zyp", dir / "zyp");
    const std::string script = ".beep 0.3 440\n.beep 0.2 0\n.beep 0.25 1000\n";
    write_file((dir / "in.zyp").string(), script);
    for (const char* speaker : {"square", "cone"}) {
        SCOPED_TRACE(speaker);
        const std::string command = "cd '" + dir.string() + "' && " ZYP_EMULATOR " ./zyp -q --speaker=" + speaker +
                                    " --audio=s.wav in.zyp > out.txt 2> err.txt; echo $? > rc.txt";
        ASSERT_EQ(std::system(command.c_str()), 0);
        EXPECT_EQ(read_file((dir / "rc.txt").string()), "0\n") << read_file((dir / "err.txt").string());
        const RunResult all = run_zyp(std::string("-q --speaker=") + speaker + " --audio=s.wav", script);
        const std::string alone = read_file((dir / "s.wav").string());
        EXPECT_EQ(alone.size(), 44u + 2u * 44100u * 1350u / 1000u);   // the start-up pause too
        EXPECT_TRUE(alone == read_file(all.dir + "/s.wav"));
    }
}
