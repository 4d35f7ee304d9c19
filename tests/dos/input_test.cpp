// input_test.cpp: standard input read as DOS text: line ends, Ctrl-Z, long lines and the
// bound on them, the end-of-file indicator, signals in the middle of a line.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "dos/pc_input.h"
#include "dos/signals.h"
#include "pc_services.h"
#include "zyp_limits.h"
#include "harness.h"

namespace {

struct Lines {
    std::vector<std::string> lines;
    size_t capacity = 0;           // of the line buffer at the end
};

// Every line of the data, from memory (one block) or from a file (read in blocks).
Lines read_all(const std::string& data, bool from_file = false) {
    std::FILE* file = nullptr;
    if (from_file) {
        file = std::tmpfile();
        EXPECT_EQ(std::fwrite(data.data(), 1, data.size(), file), data.size());
        std::fflush(file);
        std::rewind(file);
        pc_input_from_fd(fileno(file));
    } else {
        pc_input_from_memory(data.data(), data.size());
    }
    Lines r;
    char* line = nullptr;
    size_t capacity = 0;
    long n;
    while ((n = pc_input_line(&line, &capacity)) >= 0) r.lines.emplace_back(line, static_cast<size_t>(n));
    EXPECT_EQ(pc_input_line(&line, &capacity), -1);   // the end stays the end
    r.capacity = capacity;
    std::free(line);
    if (file) {
        pc_input_from_fd(0);
        std::fclose(file);
    }
    return r;
}

void write_all(int fd, const std::string& data) {
    for (size_t off = 0; off < data.size();) {
        ssize_t n = write(fd, data.data() + off, data.size() - off);
        ASSERT_GT(n, 0);
        off += static_cast<size_t>(n);
    }
}

TEST(DosInput, LineEndsAndCtrlZ) {
    const struct {
        std::string data;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\n", {"a\rb"}},          // a lone CR is an ordinary character
        {"a\r\r\n", {"a\r"}},          // only the CR before the newline goes
        {"last", {"last"}},             // no newline: delivered
        {"\n\n", {"", ""}},
        {"a\nb\x1A" "c\nd\n", {"a", "b"}},   // Ctrl-Z ends the input mid-line
        {"a\n\x1A\nb\n", {"a"}},
        {std::string("x\0y\n", 4), {std::string("x\0y", 3)}},
    };
    for (const auto& c : cases) {
        Lines r = read_all(c.data);
        EXPECT_EQ(r.lines, c.lines) << testing::PrintToString(c.data);
    }
}

// The same line ends in the middle of a long input, where lines are taken a block piece at a
// time, with newlines and Ctrl-Z either side of the 32nd byte.
TEST(DosInput, LineEndsInsideLongInput) {
    const std::string tail(40, 't');
    const struct {
        std::string data;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\r\nb\r\r\nc\rd\n\n", {"a", "b\r", "c\rd", ""}},
        {std::string(31, 'x') + "\n", {std::string(31, 'x')}},
        {std::string(32, 'x') + "\n", {std::string(32, 'x')}},
        {std::string(30, 'x') + "\r\n", {std::string(30, 'x')}},
        {std::string(31, 'x') + "\r\n", {std::string(31, 'x')}},
        {std::string("x\0y\n", 4), {std::string("x\0y", 3)}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> want = c.lines;
        want.push_back(tail);
        EXPECT_EQ(read_all(c.data + tail + "\n").lines, want) << testing::PrintToString(c.data);
    }
    // Ctrl-Z before the newline ends the input there, close by or past 32 bytes.
    EXPECT_EQ(read_all("ab\x1A" "cd\n" + tail + "\n").lines, std::vector<std::string>{"ab"});
    EXPECT_EQ(read_all(std::string(33, 'x') + "\x1A\n" + tail).lines, std::vector<std::string>{std::string(33, 'x')});
    EXPECT_EQ(read_all("\x1A\n" + tail).lines, std::vector<std::string>{});
}

TEST(DosInput, LongLinesAreReadWhole) {
    std::string big(1000000, 'x');
    Lines r = read_all(".dot " + big + "\r\nnext\n");
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(r.lines[0].size(), big.size() + 5);
    EXPECT_EQ(r.lines[1], "next");
}

// A line is kept up to the buffer's bound; the rest, up to its newline, is dropped, with the
// CR and Ctrl-Z rules as for any line. From a file the cut falls next to a block's end.
TEST(DosInput, LinesPastTheBoundAreCut) {
    const size_t kept = MAX_INPUT_LINE - 1;
    const std::string x(kept, 'x');
    const struct {
        std::string data;
        std::vector<std::string> lines;
    } cases[] = {
        {x + "\nnext\n", {x, "next"}},                           // fits exactly
        {x + "y\nnext\n", {x, "next"}},
        {"a\n" + x + x + x + "\r\nb\n", {"a", x, "b"}},
        {x.substr(1) + "\r\n", {x.substr(1)}},                   // the CR before the newline goes
        {"\n" + x.substr(1) + "\r\n", {"", x.substr(1)}},         // ... also in the next block
        {x + "\r\n", {x}},                                       // the CR is in the dropped rest
        {x.substr(1) + "\ry\n", {x.substr(1) + "\r"}},            // a kept CR not before the newline stays
        {x + x + "\x1A" "z\nnext\n", {x}},                         // Ctrl-Z in the dropped rest ends the input
        {x + x, {x}},
    };
    for (bool from_file : {false, true})
        for (const auto& c : cases) {
            Lines r = read_all(c.data, from_file);
            ASSERT_EQ(r.lines.size(), c.lines.size()) << c.data.size() << " " << from_file;
            for (size_t i = 0; i < c.lines.size(); i++)
                EXPECT_TRUE(r.lines[i] == c.lines[i]) << "line " << i << " of " << c.data.size() << " bytes, "
                                                      << r.lines[i].size() << " read, file " << from_file;
            EXPECT_LE(r.capacity, MAX_INPUT_LINE);
        }
}

// A signal recorded while a line is read ends the read at once; the line so far stays in the
// buffer and the next call goes on with it, also while a cut line's rest is being dropped.
TEST(DosInput, SignalInTheMiddleOfALineKeepsIt) {
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    static std::atomic<int> idles;
    idles = 0;
    pc_input_set_idle([] {
        idles++;
        dos_raise(DOS_SIGINT);
    });
    pc_input_from_fd(p[0]);
    auto wait_for_idle = [](int after) {
        while (idles <= after) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    const std::string big(MAX_INPUT_LINE + 100000, 'x');
    // In the pipe before the first read: the first wait holds "ab", however the threads run.
    write_all(p[1], "ab");
    std::thread writer([&] {
        wait_for_idle(0);
        write_all(p[1], big);
        wait_for_idle(idles);   // all of it read: the reader waits again
        write_all(p[1], "y\x1A");
        close(p[1]);
    });
    std::vector<std::string> lines, held;
    char* line = nullptr;
    size_t capacity = 0;
    for (long n; (n = pc_input_line(&line, &capacity)) != -1;) {
        if (n == PC_INPUT_INTERRUPTED) {
            held.emplace_back(line);
            drop_signals();
            continue;
        }
        lines.emplace_back(line, static_cast<size_t>(n));
    }
    writer.join();
    pc_input_set_idle(nullptr);
    drop_signals();   // the hook's last
    pc_input_from_fd(0);
    close(p[0]);
    std::free(line);
    ASSERT_GE(held.size(), 2u);
    EXPECT_EQ(held.front(), "ab");
    EXPECT_EQ(held.back().size(), MAX_INPUT_LINE - 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0] == "ab" + big.substr(0, MAX_INPUT_LINE - 3)) << lines[0].size();
    EXPECT_LE(capacity, MAX_INPUT_LINE);
}

}  // namespace
