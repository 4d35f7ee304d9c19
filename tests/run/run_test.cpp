// run_test.cpp: whole runs: their outputs, picture, sound, pace and signals.
#include <gtest/gtest.h>

#include <sndfile.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sys/wait.h>

#include "harness.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder for runs that the harness's command line cannot set up.
std::string fresh_dir(const std::string& name) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string dir = (fs::current_path() / "runs" /
                       (std::string(info->test_suite_name()) + "." + info->name() + "-" + name)).string();
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Runs the program in dir on in.zyp, standard output to out.txt, standard error to err.txt,
// after in_child has changed what it needs in the child; a hang ends by SIGALRM. Returns the
// exit status, or 128 + the signal that ended the program.
int spawn_zyp(const std::string& dir, const std::vector<std::string>& args,
              const std::function<void()>& in_child = nullptr) {
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(127);
        int in = open("in.zyp", O_RDONLY), out = open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644),
            err = open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0) _exit(127);
        dup2(in, 0), dup2(out, 1), dup2(err, 2);
        close(in), close(out), close(err);
        if (in_child) in_child();
        alarm(60);
        std::vector<char*> argv{const_cast<char*>(ZYP_BINARY)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(ZYP_BINARY, argv.data());
        _exit(127);
    }
    int rc = 0;
    waitpid(pid, &rc, 0);
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : 128 + WTERMSIG(rc);
}

// Names in a folder besides the expected ones: a temporary file left behind shows here.
std::vector<std::string> strays(const std::string& dir, const std::vector<std::string>& expected) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        if (std::find(expected.begin(), expected.end(), name) == expected.end()) out.push_back(name);
    }
    return out;
}

// Dots of many colours all over the screen: a picture that compresses badly, about 7 KB.
std::string noisy_script() {
    const char* colours[] = {"RED", "GREEN", "BLUE", "YELLOW", "WHITE", "CYAN", "MAGENTA", "BROWN"};
    std::string script;
    uint32_t x = 12345;
    for (int i = 0; i < 3000; i++) {
        x = (x * 1103515245u + 12345u) & 0x7FFFFFFF;
        if (i % 50 == 0) script += std::string(".color ") + colours[(x >> 8) % 8] + "\n";
        script += ".dot " + std::to_string((x >> 4) % 1000) + " " + std::to_string((x >> 14) % 400) + "\n";
    }
    return script;
}

TEST(Outputs, UncreatablePathsAreReportedBeforeTheRun) {
    for (const char* option : {"--png=no/such/dir/p.png", "--audio=no/such/dir/s.wav", "--log=no/such/dir/l.txt",
                               "--video=no/such/dir/v.mp4"}) {
        RunResult r = run_zyp(std::string("--headless ") + option, ".dot\n");
        EXPECT_EQ(r.status, 2) << option;
        EXPECT_NE(r.err.find("no/such/dir"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << option;
    }
}

TEST(Outputs, FullDiskIsAFailure) {
    // The sound file's name needs its extension: full.wav is a link to /dev/full.
    const std::vector<std::string> cases[] = {
        {"--png=/dev/full"}, {"--audio=full.wav", "--png=p.png"}, {"--log=/dev/full", "--png=p.png"}};
    for (const auto& options : cases) {
        SCOPED_TRACE(options[0]);
        std::string dir = fresh_dir(options[0].substr(2, 3));
        write_file(dir + "/in.zyp", ".beep\n.fcircle\n");
        ASSERT_EQ(symlink("/dev/full", (dir + "/full.wav").c_str()), 0);
        std::vector<std::string> args{"--headless"};
        args.insert(args.end(), options.begin(), options.end());
        EXPECT_EQ(spawn_zyp(dir, args), 1);
        std::string err = read_file(dir + "/err.txt");
        EXPECT_NE(err.find("No space left on device"), std::string::npos) << err;
        Picture p;
        if (options.size() > 1) {
            EXPECT_TRUE(read_png(dir + "/p.png", &p));   // the others are written
        }
    }
}

// A write that fails (a file size limit, a full disk) leaves the old file as it was, no
// temporary file behind, the other outputs written, and exit status 1.
TEST(Outputs, FailedWriteKeepsTheOldFile) {
    enum Limit { FILE_SIZE, FULL_DISK };
    const struct {
        const char* name;
        Limit limit;
        std::vector<std::string> args;
        const char* target;   // in the folder "disk" for a full disk
        const char* other;    // a picture that must still be written, or null
        std::string script;
    } cases[] = {
        {"picture", FILE_SIZE, {"--png=p.png"}, "p.png", nullptr, noisy_script()},
        {"log", FILE_SIZE, {"--log=l.txt", "--png=q.png"}, "l.txt", "q.png", std::string(60 * 8, '\0')},
        {"sound", FILE_SIZE, {"--audio=s.wav", "--png=q.png"}, "s.wav", "q.png", ".circle\n"},
        {"picture-disk", FULL_DISK, {"--png=disk/p.png", "--log=l.txt"}, "p.png", nullptr, noisy_script()},
        {"log-disk", FULL_DISK, {"--log=disk/l.txt", "--png=q.png"}, "l.txt", "q.png", noisy_script()},
        {"sound-disk", FULL_DISK, {"--audio=disk/s.aiff", "--png=q.png"}, "s.aiff", "q.png", ".circle\n"},
        {"video", FILE_SIZE, {"--video=v.mp4", "--png=q.png"}, "v.mp4", "q.png", ".circle\n.beep\n"},
        {"video-disk", FULL_DISK, {"--video=disk/v.gif", "--png=q.png"}, "v.gif", "q.png", noisy_script()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = fresh_dir(c.name), disk = dir + "/disk", script = c.script;
        if (script[0] == '\0') {   // many calls on a small picture
            script.clear();
            for (int i = 0; i < 60; i++) script += ".circle\n";
        }
        write_file(dir + "/in.zyp", script);
        fs::create_directories(disk);
        if (c.limit == FULL_DISK && mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) {
            std::printf("skipped %s: cannot mount a small tmpfs (%s)\n", c.name, std::strerror(errno));
            continue;
        }
        const std::string target = (c.limit == FULL_DISK ? disk : dir) + "/" + c.target;
        const std::string old(1000, 'o');
        write_file(target, old);
        ASSERT_EQ(chmod(target.c_str(), 0640), 0);
        // 16 pages: the old file takes one, the filler all but one of the rest.
        if (c.limit == FULL_DISK) write_file(disk + "/filler", std::string(14 * 4096, 'f'));
        std::vector<std::string> args{"--headless"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        int status = spawn_zyp(dir, args, [&] {
            if (c.limit == FILE_SIZE) {
                struct rlimit limit {4096, 4096};
                setrlimit(RLIMIT_FSIZE, &limit);
            }
        });
        EXPECT_EQ(status, 1);   // not 128 + SIGXFSZ
        std::string err = read_file(dir + "/err.txt");
        EXPECT_NE(err.find(c.limit == FILE_SIZE ? "File too large" : "No space left on device"), std::string::npos)
            << err;
        EXPECT_TRUE(read_file(target) == old);   // byte for byte
        struct stat st {};
        EXPECT_EQ(stat(target.c_str(), &st) == 0 ? st.st_mode & 07777 : 0, 0640u);
        Picture p;
        if (c.other) {
            EXPECT_TRUE(read_png(dir + "/" + c.other, &p)) << c.other;
        }
        if (c.limit == FULL_DISK) {
            EXPECT_EQ(strays(disk, {c.target, "filler"}), std::vector<std::string>{});
            umount(disk.c_str());
        }
        EXPECT_EQ(strays(dir, {"in.zyp", "out.txt", "err.txt", "disk", c.target, "q.png", "l.txt"}),
                  std::vector<std::string>{});
    }
}

// A FIFO, a device or standard output is opened once and written directly: no probe that
// would give a FIFO's reader an end of file before the picture.
TEST(Outputs, SpecialFilesAreWrittenOnce) {
    for (int round = 0; round < 5; round++) {
        SCOPED_TRACE(round);
        std::string dir = fresh_dir("fifo" + std::to_string(round));
        write_file(dir + "/in.zyp", ".fcircle\n");
        ASSERT_EQ(mkfifo((dir + "/ff").c_str(), 0600), 0);
        pid_t reader = fork();
        if (reader == 0) {
            alarm(60);
            execl("/bin/sh", "sh", "-c", ("cat '" + dir + "/ff' > '" + dir + "/o.png'").c_str(), nullptr);
            _exit(127);
        }
        EXPECT_EQ(spawn_zyp(dir, {"--headless", "--png=ff", "--log=/dev/null"}), 0);
        int rc = 0;
        waitpid(reader, &rc, 0);
        EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << rc;
        Picture p;
        ASSERT_TRUE(read_png(dir + "/o.png", &p));
        EXPECT_EQ(p.width, 640);
    }
    // Standard output holds the picture alone: the program's own texts go to standard error.
    for (const char* option : {"--png=/dev/stdout", "--png=-"}) {
        SCOPED_TRACE(option);
        std::string dir = fresh_dir(option + 6);
        write_file(dir + "/in.zyp", ".fcircle\n");
        EXPECT_EQ(spawn_zyp(dir, {option, "--log=l.txt"}), 0);
        Picture p;
        EXPECT_TRUE(read_png(dir + "/out.txt", &p));
        EXPECT_NE(read_file(dir + "/err.txt").find("Plotwerk"), std::string::npos);
    }
}

// Refused before anything is read or written: an output over the script, two outputs on one file.
TEST(Outputs, OutputThatIsTheScriptOrAnotherOutput) {
    const char* cases[] = {
        "--png=in.zyp in.zyp",     "--log=./in.zyp in.zyp", "--png=in.zyp",   // the script on standard input
        "--png=a --log=./a",       "--png=a --log=a",       "--log=x.wav --audio=./x.wav",
        "--png=- --log=/dev/stdout",
        "--record=./in.zyp in.zyp", "--log=r --record=r",
        "--png=v.mp4 --video=./v.mp4", "--png=- --video=-",
    };
    for (const char* options : cases) {
        SCOPED_TRACE(options);
        RunResult r = run_zyp(std::string(options) + " --adapter=vga", ".fcircle\n");
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("Usage: zyp"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(read_file(r.dir + "/in.zyp"), ".fcircle\n");
        EXPECT_EQ(strays(r.dir, {"in.zyp", "out.txt", "err.txt"}), std::vector<std::string>{});
    }
}

// A closed pipe or a full disk on standard output: the run goes on, the picture is written,
// one message says why the exit status is 1. --help and --version write before any handler of
// the run is installed.
TEST(Outputs, StandardOutputThatCannotBeWritten) {
    const struct {
        const char* name;
        bool pipe_closed;
        std::vector<std::string> args;
    } cases[] = {
        {"run-pipe", true, {"--headless", "--png=p.png"}}, {"run-full", false, {"--headless", "--png=p.png"}},
        {"help-pipe", true, {"--help"}},                   {"version-full", false, {"--version"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = fresh_dir(c.name);
        write_file(dir + "/in.zyp", ".fbox 0 0 1000 640\n.require ega\n");   // a text on standard output too
        int status = spawn_zyp(dir, c.args, [&] {
            int fds[2];
            if (c.pipe_closed && pipe(fds) == 0) dup2(fds[1], 1), close(fds[0]), close(fds[1]);
            if (!c.pipe_closed) dup2(open("/dev/full", O_WRONLY), 1);
        });
        EXPECT_EQ(status, 1);   // not 128 + SIGPIPE
        std::string err = read_file(dir + "/err.txt");
        const std::string message = "cannot write standard output: ";
        EXPECT_NE(err.find(message + (c.pipe_closed ? "Broken pipe" : "No space left on device")), std::string::npos)
            << err;
        EXPECT_EQ(err.find(message), err.rfind(message)) << err;
        if (c.args.size() == 2) {
            Picture p;
            ASSERT_TRUE(read_png(dir + "/p.png", &p));
            EXPECT_EQ(p.at(10, 10), 0xFFFFFFu);
        }
    }
}

// A closed standard descriptor is not handed to an output: the texts meant for it would
// land inside the file.
TEST(Outputs, ClosedStandardDescriptorsAreNotOutputs) {
    for (int fd : {0, 1, 2}) {
        SCOPED_TRACE(fd);
        std::string dir = fresh_dir(std::to_string(fd));
        write_file(dir + "/in.zyp", ".fcircle\n.bogus\n.require ega\n");   // a warning and a text
        EXPECT_EQ(spawn_zyp(dir, {"--headless", "--png=p.png", "--audio=e.wav", "--log=l.txt", "in.zyp"},
                            [&] { close(fd); }),
                  0);
        for (const char* name : {"p.png", "e.wav", "l.txt"}) {
            std::string data = read_file(dir + "/" + name);
            EXPECT_EQ(data.find("zyp:"), std::string::npos) << name;
            EXPECT_EQ(data.find("Graphics controller"), std::string::npos) << name;
            EXPECT_EQ(data.find("warning"), std::string::npos) << name;
        }
        Picture p;
        EXPECT_TRUE(read_png(dir + "/p.png", &p));
        SF_INFO info{};
        SNDFILE* f = sf_open((dir + "/e.wav").c_str(), SFM_READ, &info);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(info.frames * 2 + 44, static_cast<sf_count_t>(fs::file_size(dir + "/e.wav")));
        sf_close(f);
    }
}

// zyp.png only for a run that asks for no output at all; said unless --quiet. The default
// picture is refused like any output when it is the script.
TEST(Outputs, DefaultPictureIsWrittenAndSaid) {
    const struct {
        std::vector<std::string> options;
        bool picture, said;
    } cases[] = {
        {{}, true, true},           {{"-q"}, true, false},         {{"--log=l.txt"}, false, false},
        {{"--audio=a.wav"}, false, false}, {{"--png=p.png"}, false, false}, {{"--video=v.gif"}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.empty() ? "none" : c.options[0]);
        std::string dir = fresh_dir(c.options.empty() ? "none" : c.options[0].substr(0, 5));
        write_file(dir + "/in.zyp", ".fbox 0 0 1000 640\n");
        std::vector<std::string> args{"--headless", "in.zyp"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        EXPECT_EQ(spawn_zyp(dir, args), 0);
        EXPECT_EQ(fs::exists(dir + "/zyp.png"), c.picture);
        EXPECT_EQ(read_file(dir + "/err.txt") == "zyp: picture written to zyp.png\n", c.said) << read_file(dir + "/err.txt");
    }
    std::string dir = fresh_dir("script");
    write_file(dir + "/zyp.png", ".dot\n");
    write_file(dir + "/in.zyp", "");
    EXPECT_EQ(spawn_zyp(dir, {"--headless", "zyp.png"}), 2);
    EXPECT_NE(read_file(dir + "/err.txt").find("the picture would write over the script"), std::string::npos);
    EXPECT_EQ(read_file(dir + "/zyp.png"), ".dot\n");
}

TEST(Outputs, ClosedStandardOutputDoesNotStopTheRun) {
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
        int n = 0;
        for (int y = y0; y <= y1; y++)
            for (int x = x0; x <= x1; x++) n += p.at(x, y) != 0;
        return n;
    };
    EXPECT_GT(lit(336, 351, 0, 8 * 9 - 1), 20);    // ".beep 0.1"
    EXPECT_EQ(lit(336, 351, 8 * 9, 639), 0);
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
        // Monochrome monitors in their phosphor; colour monitors as they are.
        {"--adapter=hgc --tint=amber", 720, 348, 0xFFB000},
        {"--adapter=ega --monitor=mono --tint=green", 640, 350, 0x33FF00},
        {"--adapter=vga --monitor=mono --tint=paperwhite", 640, 480, 0xBAE5FF},
        {"--adapter=ega --memory=64 --monitor=analog-mono", 640, 350, 0x757575},   // cyan: grey 29
        {"--adapter=ega --memory=64 --monitor=analog-mono --tint=amber", 640, 350, 0x755100},
        {"--adapter=cga --tint=green", 320, 200, 0xFFFF55},
    };
    for (const auto& c : cases) {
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
    ASSERT_EQ(sf_read_short(f, s.data(), info.frames), info.frames);
    sf_close(f);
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
    EXPECT_EQ(peak(0, 26460), 0);
    EXPECT_NEAR(changes(26460, 48510), 1000, 4);   // 1193180 / 1193 Hz for half a second
    EXPECT_EQ(peak(48510, s.size()), 0);
}

// --pace: the clock moves on after every line read, blank lines and comments too, once the
// program comes back for the next line or finds the end of the input; nothing else changes.
TEST(Pace, ClockMovesOnAfterEveryLine) {
    const struct {
        const char* what;
        const char* script;
        int pace;
        std::vector<uint32_t> calls;   // the clock at each of the commands' calls
        uint32_t end;                  // at the end of the run
    } cases[] = {
        {"two lines", ".dot\n.dot 5 5\n", 50, {600, 650}, 700},
        {"blank and comment lines", ".dot\n\n# a note\n.dot 5 5\n", 50, {600, 750}, 800},
        {"a tone: its wait, then the pace", ".beep 0.25 1000\n.dot\n", 50, {600, 600, 600, 600, 600, 850, 900}, 950},
        {"a list ended by a command: that line once", ".wave 0 0\n100 100\n.dot\n", 50, {700, 700, 700}, 750},
        {"a list ended by the end of the input: no second pace", ".wave 0 0\n100 100\n", 50, {700, 700}, 700},
        {"no newline at the end", ".dot", 100, {600}, 700},
        {"no lines", "", 100, {}, 600},
        {".bye: no line after it", ".dot\n.bye\n.dot\n", 50, {600}, 650},
        {"pace 0", ".dot\n.dot 5 5\n", 0, {600, 600}, 600},
    };
    auto clock_of = [](const std::string& line) { return static_cast<uint32_t>(std::stoul(line)); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RunResult unpaced = run_zyp("--headless --png=p.png", c.script);
        const RunResult paced = run_zyp("--headless --png=p.png --pace=" + std::to_string(c.pace), c.script);
        ASSERT_EQ(paced.status, 0) << paced.err;
        if (c.pace == 0) {
            EXPECT_EQ(paced.log, unpaced.log);
        }
        EXPECT_EQ(without_times(log_lines(paced.log)), without_times(log_lines(unpaced.log)));
        std::vector<uint32_t> calls;
        for (const std::string& line : command_calls(paced.log, true)) calls.push_back(clock_of(line));
        EXPECT_EQ(calls, c.calls);
        const std::vector<std::string> lines = log_lines(paced.log);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(clock_of(lines.back()), c.end);
    }
}

// The pictures the README shows are what the example scripts draw today, each run by itself:
// the ones for another screen than the VGA name it on their #! line.
TEST(Picture, ExamplesMatchTheReadme) {
    for (const char* name : {"demo", "night", "chart", "tune"}) {
        const std::string script = std::string(ZYP_SOURCE_DIR "/examples/") + name + ".zyp";
        RunResult r = run_zyp("--headless --png=p.png --strict '" + script + "'", "");
        EXPECT_EQ(r.status, 0) << name << ": " << r.err;
        Picture actual, expected;
        ASSERT_TRUE(read_png(r.dir + "/p.png", &actual)) << name;
        ASSERT_TRUE(read_png(std::string(ZYP_SOURCE_DIR "/docs/") + name + ".png", &expected)) << name;
        bool same = actual.width == expected.width && actual.height == expected.height && actual.rgb == expected.rgb;
        if (!same) write_png(std::string(name) + ".actual.png", actual);
        EXPECT_TRUE(same) << name << " now draws differently: see " << name << ".actual.png in " << fs::current_path();
    }
}

}  // namespace

namespace {

// The interrupt while the program waits for input ends it as ".bye" does (the abort and the
// floating-point signal too, when another process sends them): display restored,
// picture and sound file complete, exit status 0.
TEST(Signals, InterruptWhileWaitingForInput) {
    for (const char* signal_name : {"INT", "ABRT", "FPE"}) {
        std::string dir = (fs::current_path() / "runs" / (std::string("signal-") + signal_name)).string();
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The script comes through a FIFO kept open, so the program blocks reading when the
        // signal arrives: it is sent once the program sleeps in its wait for more input, which
        // it does only when it has taken every line written.
        std::string command = "cd '" + dir + "' && mkfifo in && { '" ZYP_BINARY
                              "' --headless --png=p.png --audio=s.wav --log=log.txt < in > out.txt 2>&1 & z=$!; "
                              "exec 3>in; printf '.fbox 0 0 500 320\\n.beep 0.2\\n' >&3; i=0; "
                              "until grep -qs do_sys_poll /proc/$z/wchan || [ $i -ge 400 ]; do sleep 0.05; i=$((i+1)); done; kill -" +
                              std::string(signal_name) + " $z; wait $z; }";
        int rc = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << signal_name << " " << rc;
        std::string log = read_file(dir + "/log.txt");
        EXPECT_EQ(log.find("wait_for_key"), std::string::npos) << signal_name;
        EXPECT_NE(log.find("_setvideomode(3)"), std::string::npos) << signal_name;
        Picture p;
        ASSERT_TRUE(read_png(dir + "/p.png", &p)) << signal_name;
        EXPECT_EQ(p.at(1, 1), 0xFFFFFFu);
        SF_INFO info{};
        SNDFILE* f = sf_open((dir + "/s.wav").c_str(), SFM_READ, &info);
        ASSERT_NE(f, nullptr) << signal_name;
        EXPECT_EQ(info.frames, 800 * 44100 / 1000);
        sf_close(f);
    }
}

}  // namespace

namespace {

// Starts the program in dir on in.zyp with its standard output into out_fd (a pipe's end, or
// -1 for out.txt); returns its pid.
pid_t start_in(const std::string& dir, const std::vector<std::string>& args, int out_fd = -1) {
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(127);
        int in = open("in.zyp", O_RDONLY), err = open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int out = out_fd >= 0 ? out_fd : open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, 0), dup2(out, 1), dup2(err, 2);
        alarm(120);
        std::vector<char*> argv{const_cast<char*>(ZYP_BINARY)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(ZYP_BINARY, argv.data());
        _exit(127);
    }
    return pid;
}

// The exit status once the program ends, or -1 when it is still running after limit_ms (it is
// then killed): a signal that went unheeded.
int end_within(pid_t pid, int limit_ms) {
    int rc = 0;
    for (int ms = 0; ms < limit_ms; ms += 10) {
        if (waitpid(pid, &rc, WNOHANG) == pid) return WIFEXITED(rc) ? WEXITSTATUS(rc) : 128 + WTERMSIG(rc);
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &rc, 0);
    return -1;
}

// SIGTERM and SIGHUP cut a run short, wherever it is: while it waits for input, in a long paced
// wait that a video fills with frames, or in a write to a pipe nobody reads. Every earlier file
// stays as it was, no temporary file is left, one line says so, and the exit status is 128 + N.
// The interrupt in a write nobody reads ends the run too, at the first signal.
TEST(Signals, CutShortKeepsEveryEarlierFile) {
    std::string lines;
    for (int i = 0; i < 20000; i++) lines += ".circle 500 320 " + std::to_string(i % 300) + "\n";
    const struct {
        const char* name;
        int signal_number;
        std::vector<std::string> args;
        bool to_pipe;   // standard output a pipe that is never read
        int status;
    } cases[] = {
        {"term", SIGTERM, {"--png=p.png", "--audio=s.wav", "--log=l.txt", "--video=v.gif", "in.fifo"}, false, 143},
        {"hup", SIGHUP, {"--png=p.png", "--audio=s.wav", "--log=l.txt", "in.fifo"}, false, 129},
        {"paced-video", SIGTERM, {"--pace=60000", "--fps=120", "--video-size=3840x2160", "--video=v.mp4", "in.zyp"},
         false, 143},
        {"log-to-pipe-term", SIGTERM, {"--log=-", "--png=p.png", "in.zyp"}, true, 143},
        {"log-to-pipe-int", SIGINT, {"--log=-", "--png=p.png", "in.zyp"}, true, 1},
        {"video-to-pipe-int", SIGINT, {"--video=-", "--video-size=3840x2160", "--png=p.png", "in.zyp"}, true, 1},
        // The run is over and its picture waits for the FIFO's reader: what is not in place yet
        // never will be.
        {"picture-to-fifo", SIGTERM, {"--png=ff", "--log=l.txt", "in.zyp"}, false, 143},
        // Before the run, the log's FIFO waiting for its reader.
        {"log-fifo-before-the-run", SIGHUP, {"--log=ff", "--png=p.png", "in.zyp"}, false, 129},
    };
    signal(SIGPIPE, SIG_IGN);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = fresh_dir(c.name);
        write_file(dir + "/in.zyp", c.to_pipe ? lines : ".fbox 0 0 500 320\n.beep\n.circle\n");
        for (const char* old : {"p.png", "s.wav", "l.txt", "v.gif", "v.mp4"}) write_file(dir + "/" + old, "old");
        ASSERT_EQ(mkfifo((dir + "/in.fifo").c_str(), 0600), 0);
        ASSERT_EQ(mkfifo((dir + "/ff").c_str(), 0600), 0);
        int out[2] = {-1, -1};
        if (c.to_pipe) {
            ASSERT_EQ(pipe(out), 0);
        }
        std::vector<std::string> args{"--headless"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const pid_t pid = start_in(dir, args, out[1]);
        if (out[1] >= 0) close(out[1]);
        int feed = -1;
        if (c.args.back() == "in.fifo") {
            // The FIFO's writer stays open: the program waits for its next line.
            feed = open((dir + "/in.fifo").c_str(), O_WRONLY);
            ASSERT_GE(feed, 0);
            ASSERT_EQ(write(feed, ".fbox 0 0 500 320\n", 18), 18);
            usleep(500000);
        } else if (const bool to_fifo = std::find(c.args.begin(), c.args.end(), "--png=ff") != c.args.end() ||
                                        std::find(c.args.begin(), c.args.end(), "--log=ff") != c.args.end();
                   c.to_pipe || to_fifo) {
            // Until the program is stuck in a write to the full pipe, or in opening a FIFO that
            // has no reader.
            const char* stuck = c.to_pipe ? "pipe_write" : "wait_for_partner";
            std::string wchan;
            for (int ms = 0; ms < 20000 && wchan.find(stuck) == std::string::npos; ms += 10, usleep(10000))
                wchan = read_file("/proc/" + std::to_string(pid) + "/wchan");
            EXPECT_NE(wchan.find(stuck), std::string::npos) << wchan;
        } else {
            usleep(1500000);   // in the first line's paced wait
        }
        kill(pid, c.signal_number);
        const int status = end_within(pid, 10000);
        if (feed >= 0) close(feed);
        if (out[0] >= 0) close(out[0]);
        EXPECT_EQ(status, c.status) << read_file(dir + "/err.txt");
        const std::string err = read_file(dir + "/err.txt");
        if (c.signal_number != SIGINT) {
            // The program's own texts may come first (standard output is an output).
            const std::string said = std::string("zyp: cut short by SIG") + sigabbrev_np(c.signal_number) +
                                     (c.args[0] == "--png=ff" ? " as its outputs were put in place: some may be written\n"
                                                               : ": no output file was written\n");
            EXPECT_EQ(err.substr(err.rfind("zyp: cut") == std::string::npos ? 0 : err.rfind("zyp: cut")), said) << err;
            for (const char* old : {"p.png", "s.wav", "l.txt", "v.gif", "v.mp4"})
                EXPECT_EQ(read_file(dir + "/" + old), "old") << old;
        } else {
            EXPECT_NE(err.find("given up after the signal: nothing was reading it"), std::string::npos) << err;
            Picture p;
            EXPECT_TRUE(read_png(dir + "/p.png", &p));   // the files are written
        }
        EXPECT_EQ(strays(dir, {"in.zyp", "in.fifo", "ff", "out.txt", "err.txt", "p.png", "s.wav", "l.txt", "v.gif", "v.mp4"}),
                  std::vector<std::string>{});
    }
}

// Binary outputs are not written to a terminal; the log, being text, is.
TEST(Outputs, BinaryOutputIsNotWrittenToATerminal) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string terminal = ptsname(master);
    for (const char* option : {"-o", "--audio=-", "--video=-", "--png=/dev/tty", "--log=-"}) {
        SCOPED_TRACE(option);
        std::string dir = fresh_dir(option[1] == 'o' ? "o" : std::string(option).substr(2, 3));
        write_file(dir + "/in.zyp", ".dot\n");
        std::vector<std::string> args{"--headless", option};
        if (std::strcmp(option, "-o") == 0) args.push_back("-");
        const int status = spawn_zyp(dir, args, [&] {
            setsid();
            const int tty = open(terminal.c_str(), O_RDWR);   // the controlling terminal, for /dev/tty
            dup2(tty, 1);
        });
        const std::string err = read_file(dir + "/err.txt");
        if (std::strcmp(option, "--log=-") == 0) {
            EXPECT_EQ(status, 0) << err;
        } else {
            EXPECT_EQ(status, 2);
            EXPECT_NE(err.find("is not written to a terminal"), std::string::npos) << err;
        }
    }
    close(master);
}

// A name near the file system's limit is replaced as often as it is written; one past it is
// refused before the run. A spool folder that is missing is named in the message.
TEST(Outputs, NamesNearTheLimitAndTheSpoolFolder) {
    std::string dir = fresh_dir("names");
    const std::string longest = std::string(251, 'n') + ".png", too_long = std::string(252, 'n') + ".png";
    uint32_t first = 0;
    for (const char* colour : {"RED", "BLUE"}) {
        write_file(dir + "/in.zyp", std::string(".color ") + colour + "\n.fbox 0 0 1000 640\n");
        EXPECT_EQ(spawn_zyp(dir, {"--headless", "--png=" + longest, "in.zyp"}), 0) << read_file(dir + "/err.txt");
        Picture p;
        ASSERT_TRUE(read_png(dir + "/" + longest, &p));
        if (!first) {
            first = p.at(10, 10);
        } else {
            EXPECT_NE(p.at(10, 10), first) << "replaced";
        }
    }
    EXPECT_EQ(spawn_zyp(dir, {"--headless", "--png=" + too_long, "in.zyp"}), 2);
    EXPECT_NE(read_file(dir + "/err.txt").find("File name too long"), std::string::npos);
    EXPECT_EQ(read_file(dir + "/out.txt"), "");   // before the run
    EXPECT_EQ(spawn_zyp(dir, {"--headless", "-o", "-", "in.zyp"}, [] { setenv("TMPDIR", "/no/such/folder", 1); }), 2);
    EXPECT_NE(read_file(dir + "/err.txt").find("/no/such/folder (TMPDIR): No such file or directory"), std::string::npos)
        << read_file(dir + "/err.txt");
    EXPECT_EQ(strays(dir, {"in.zyp", "out.txt", "err.txt", longest}), std::vector<std::string>{});
}

}  // namespace
