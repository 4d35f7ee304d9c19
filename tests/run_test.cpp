// run_test.cpp: the command line, the outputs and the picture of whole runs.
#include <gtest/gtest.h>

#include <sndfile.h>

#include <filesystem>
#include <sys/wait.h>

#include "harness.h"

namespace {

namespace fs = std::filesystem;

TEST(Settings, BadOptionsStopBeforeTheRun) {
    const char* cases[] = {"--bogus", "--adapter=xga", "--monitor=tv", "--memory=128", "--png=", "a.zyp b.zyp",
                           "--window --headless"};
    for (const char* options : cases) {
        RunResult r = run_zyp(std::string(options) + " --log=log.txt", ".dot\n");
        EXPECT_EQ(r.status, 2) << options;
        EXPECT_NE(r.err.find("Usage: zyp"), std::string::npos) << options << ": " << r.err;
        EXPECT_EQ(r.out, "") << options;   // not even the banner
    }
}

TEST(Settings, HelpAndVersion) {
    RunResult help = run_zyp("--help", "");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--adapter=NAME"), std::string::npos);
    RunResult version = run_zyp("--version", "");
    EXPECT_EQ(version.status, 0);
    // rfind with position 0 can match only at the very start, so this is a prefix test: the
    // version line must begin with "zyp " and nothing may be printed ahead of it.
    EXPECT_EQ(version.out.rfind("zyp ", 0), 0u);
}

TEST(Settings, ScriptFileOrStandardInput) {
    // Script x runs from 0 to 1000 across the screen, so 1000 lands on the last of 640 columns,
    // 639, and the logged pixel proves that the script was read and run.
    RunResult r = run_zyp("--headless --png=p.png in.zyp", ".dot 1000 0\n");   // the harness writes in.zyp
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.log.find("_setpixel(639, 0)"), std::string::npos);
    RunResult dash = run_zyp("--headless --png=p.png -", ".dot 1000 0\n");
    EXPECT_NE(dash.log.find("_setpixel(639, 0)"), std::string::npos);
    RunResult missing = run_zyp("--headless missing.zyp", "");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("missing.zyp"), std::string::npos);
}

TEST(Outputs, UncreatablePathsAreReportedBeforeTheRun) {
    // The directory does not exist, so creating the output fails at once. That is status 2 with no
    // banner on standard output, unlike a write that fails later, which gives status 1.
    for (const char* option : {"--png=no/such/dir/p.png", "--audio=no/such/dir/s.wav", "--log=no/such/dir/l.txt"}) {
        RunResult r = run_zyp(std::string("--headless ") + option, ".dot\n");
        EXPECT_EQ(r.status, 2) << option;
        EXPECT_NE(r.err.find("no/such/dir"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << option;
    }
}

TEST(Outputs, FullDiskIsAFailure) {
    // /dev/full opens normally but refuses every write with ENOSPC, so these failures come only
    // once data is written. The sound and log cases name an ordinary picture file, to leave one
    // output failing at a time.
    for (const char* option : {"--png=/dev/full", "--audio=/dev/full --png=p.png", "--log=/dev/full --png=p.png"}) {
        RunResult r = run_zyp(std::string("--headless ") + option, ".beep\n.fcircle\n");
        EXPECT_EQ(r.status, 1) << option;
        EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << option << ": " << r.err;
    }
}

TEST(Outputs, DefaultPictureIsWrittenAndSaid) {
    RunResult r = run_zyp("--headless", ".fbox 0 0 1000 640\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(fs::exists(r.dir + "/zyp.png"));
    EXPECT_NE(r.err.find("zyp.png"), std::string::npos);
}

TEST(Outputs, ClosedStandardOutputDoesNotStopTheRun) {
    // The shell closes descriptor 1 before the program starts. The next file opened could then
    // receive that number and have banner text mixed into it, which is why the picture is decoded
    // and not just looked for.
    RunResult r = run_zyp("--headless --png=p.png >&-", ".fbox 0 0 1000 640\n");
    EXPECT_EQ(r.status, 0) << r.err;
    Picture p;
    ASSERT_TRUE(read_png(r.dir + "/p.png", &p));
    EXPECT_EQ(p.at(10, 10), 0xFFFFFFu);
}

// The picture shows the screen as it stood just before the display was restored: drawing
// clipped above the status rows, and the rows themselves in the text colour.
TEST(Picture, ScreenBeforeRestore) {
    RunResult r = run_zyp("--headless --png=p.png", ".fbox 0 0 1000 640\n.beep 0.1\n");
    Picture p;
    ASSERT_TRUE(read_png(r.dir + "/p.png", &p));
    ASSERT_EQ(p.width, 640);
    ASSERT_EQ(p.height, 480);
    EXPECT_EQ(p.at(0, 0), 0xFFFFFFu);
    EXPECT_EQ(p.at(639, 259), 0xFFFFFFu);
    EXPECT_EQ(p.at(639, 260), 0u);   // the clip region ends 60 rows short of the extent
    EXPECT_EQ(p.at(320, 300), 0u);
    // The message row (text row 22, pixel rows 336-351) and the prompt row hold text.
    auto lit = [&](int y0, int y1, int x0, int x1) {
        // Counts the pixels that are not black in a rectangle whose bounds are all inclusive.
        int n = 0;
        for (int y = y0; y <= y1; y++)
            for (int x = x0; x <= x1; x++) n += p.at(x, y) != 0;
        return n;
    };
    // Characters are 8 pixels wide, so nine of them fill columns 0 to 71 and the rest of the row
    // must stay black. The limit of 20 asks for visible text without fixing the shape of the font.
    EXPECT_GT(lit(336, 351, 0, 8 * 9 - 1), 20);    // ".beep 0.1"
    EXPECT_EQ(lit(336, 351, 8 * 9, 639), 0);
    // Four characters take columns 0 to 31, one text row (16 pixels) below the message.
    EXPECT_GT(lit(352, 367, 0, 31), 20);           // "ZYP>"
    EXPECT_EQ(lit(352, 367, 32, 639), 0);
}

TEST(Picture, ColoursOfEachAdapter) {
    const struct {
        const char* options;
        int width, height;
        uint32_t fill;
    } cases[] = {
        {"--adapter=cga", 320, 200, 0xFFFF55},            // index 3 of CGA palette 2: yellow
        {"--adapter=cga --monitor=mono", 640, 200, 0xFFFFFF},
        {"--adapter=ega --monitor=color", 640, 200, 0xFFFFFF},
        {"--adapter=ega --monitor=mono", 640, 350, 0xFFFFFF},
        {"--adapter=ega --memory=64", 640, 350, 0x00AAAA},   // index 3 of four: cyan
        {"--adapter=hgc", 720, 348, 0xFFFFFF},
        {"--adapter=ocga", 640, 400, 0xFFFFFF},
        {"--adapter=vga --monitor=mono", 640, 480, 0xFFFFFF},
    };
    for (const auto& c : cases) {
        // The box covers the left half of the width only, so one picture shows both the fill
        // colour, at (1, 1), and untouched black, in the top right corner.
        RunResult r = run_zyp(std::string("--headless --png=p.png ") + c.options, ".fbox 0 0 500 320\n");
        Picture p;
        ASSERT_TRUE(read_png(r.dir + "/p.png", &p)) << c.options;
        EXPECT_EQ(p.width, c.width) << c.options;
        EXPECT_EQ(p.height, c.height) << c.options;
        EXPECT_EQ(p.at(1, 1), c.fill) << c.options;
        EXPECT_EQ(p.at(c.width - 1, 0), 0u) << c.options;
    }
}

TEST(Sound, FileHoldsTheTonesInVirtualTime) {
    // The second beep has frequency 0, which adds half a second of silence and no tone.
    RunResult r = run_zyp("--headless --png=p.png --audio=s.wav", ".beep 0.5 1000\n.beep 0.5 0\n");
    ASSERT_EQ(r.status, 0) << r.err;
    SF_INFO info{};
    SNDFILE* f = sf_open((r.dir + "/s.wav").c_str(), SFM_READ, &info);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(info.samplerate, 44100);
    EXPECT_EQ(info.channels, 1);
    // 600 ms of start-up silence, 500 ms of tone, 500 ms of pause.
    EXPECT_EQ(info.frames, 1600 * 44100 / 1000);
    std::vector<short> s(static_cast<size_t>(info.frames));
    // sf_read_short counts single samples, not frames; the two agree here because the file has one
    // channel.
    ASSERT_EQ(sf_read_short(f, s.data(), info.frames), info.frames);
    sf_close(f);
    // Counts the crossings between positive and non-positive samples, so flat silence gives none.
    // Starting at from + 1 keeps s[i - 1] inside the range.
    auto changes = [&](size_t from, size_t to) {
        int n = 0;
        for (size_t i = from + 1; i < to; i++) n += (s[i] > 0) != (s[i - 1] > 0);
        return n;
    };
    auto peak = [&](size_t from, size_t to) {
        int m = 0;
        for (size_t i = from; i < to; i++) m = std::max(m, std::abs(int(s[i])));
        return m;
    };
    // 600 ms at 44100 Hz is 26460 samples, and the tone's 500 ms add 22050, so it ends at 48510.
    EXPECT_EQ(peak(0, 26460), 0);
    // A square wave crosses twice a period: about 1000.15 Hz for 0.5 s is 500 periods, or 1000
    // crossings. The tolerance of 4 allows for the edges.
    EXPECT_NEAR(changes(26460, 48510), 1000, 4);   // 1193180 / 1193 Hz for half a second
    EXPECT_EQ(peak(48510, s.size()), 0);
}

// The README's pictures are what the example scripts draw today.
TEST(Picture, ExamplesMatchTheReadme) {
    const struct {
        const char* name;
        const char* adapter;
    } examples[] = {{"demo", "vga"}, {"night", "vga"}, {"chart", "oega"}, {"tune", "cga"}};
    for (const auto& e : examples) {
        std::string script = read_file(std::string(ZYP_SOURCE_DIR "/examples/") + e.name + ".zyp");
        RunResult r = run_zyp(std::string("--headless --png=p.png --adapter=") + e.adapter, script);
        EXPECT_EQ(r.status, 0) << e.name;
        Picture actual, expected;
        ASSERT_TRUE(read_png(r.dir + "/p.png", &actual)) << e.name;
        ASSERT_TRUE(read_png(std::string(ZYP_SOURCE_DIR "/docs/") + e.name + ".png", &expected)) << e.name;
        // The comparison is exact, pixel for pixel, so an intended change in drawing also needs
        // new pictures in docs.
        bool same = actual.width == expected.width && actual.height == expected.height && actual.rgb == expected.rgb;
        // Written to the test's working directory, not the run's folder, and only on a mismatch.
        if (!same) write_png(std::string(e.name) + ".actual.png", actual);
        EXPECT_TRUE(same) << e.name << " now draws differently: see " << e.name << ".actual.png in "
                          << fs::current_path();
    }
}

}  // namespace

namespace {

// A signal while the program waits for input ends it as ".bye" does (the abort and the
// floating-point signal too, when another process sends them): display restored,
// picture and sound file complete, exit status 0.
TEST(Signals, InterruptWhileWaitingForInput) {
    for (const char* signal_name : {"INT", "TERM", "HUP", "ABRT", "FPE"}) {
        std::string dir = (fs::current_path() / "runs" / (std::string("signal-") + signal_name)).string();
        // A FIFO left from an earlier run would make mkfifo fail, so the folder starts empty.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The script comes through a FIFO kept open, so the program blocks reading when the
        // signal arrives.
        std::string command = "cd '" + dir + "' && mkfifo in && { '" ZYP_BINARY
                              "' --headless --png=p.png --audio=s.wav --log=log.txt < in > out.txt 2>&1 & z=$!; "
                              "exec 3>in; printf '.fbox 0 0 500 320\\n.beep 0.2\\n' >&3; sleep 0.5; kill -" +
                              std::string(signal_name) + " $z; wait $z; }";
        // Descriptor 3 stays open in the shell, so the program never sees end of input and only
        // the signal can end it. A shell without job control starts background commands with
        // SIGINT ignored, so the INT case also needs the program to install its own handler.
        int rc = std::system(command.c_str());
        // system returns a wait status, hence the macros. The shell's wait reports over 128 for a
        // child killed by a signal, so 0 means that the program exited by itself.
        EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << signal_name << " " << rc;
        std::string log = read_file(dir + "/log.txt");
        // Ending by signal must skip the pause for a key, yet still go back to text mode 3.
        EXPECT_EQ(log.find("wait_for_key"), std::string::npos) << signal_name;
        EXPECT_NE(log.find("_setvideomode(3)"), std::string::npos) << signal_name;
        Picture p;
        ASSERT_TRUE(read_png(dir + "/p.png", &p)) << signal_name;
        EXPECT_EQ(p.at(1, 1), 0xFFFFFFu);
        SF_INFO info{};
        SNDFILE* f = sf_open((dir + "/s.wav").c_str(), SFM_READ, &info);
        ASSERT_NE(f, nullptr) << signal_name;
        // 600 ms of start-up silence and 200 ms of beep make 35280 frames; the half second spent
        // waiting for the signal adds nothing, as the sound runs in virtual time.
        EXPECT_EQ(info.frames, 800 * 44100 / 1000);
        sf_close(f);
    }
}

}  // namespace
