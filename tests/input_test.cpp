// input_test.cpp: standard input read as DOS text: line ends, Ctrl-Z, long lines, the
// end-of-file indicator.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "pc_input.h"

namespace {

struct Lines {
    std::vector<std::string> lines;
    bool eof_after_last = false;   // the indicator as the last line was delivered
};

Lines read_all(const std::string& data) {
    pc_input_from_memory(data.data(), data.size());
    Lines r;
    char* line = nullptr;
    size_t capacity = 0;
    long n;
    while ((n = pc_input_line(&line, &capacity)) >= 0) {
        r.lines.emplace_back(line, static_cast<size_t>(n));
        r.eof_after_last = pc_input_eof();
    }
    EXPECT_TRUE(pc_input_eof());
    std::free(line);
    return r;
}

TEST(DosInput, LineEndsAndCtrlZ) {
    const struct {
        std::string data;
        std::vector<std::string> lines;
        bool eof_after_last;
    } cases[] = {
        {"", {}, false},
        {"a\nb\n", {"a", "b"}, false},
        {"a\r\nb\r\n", {"a", "b"}, false},
        {"a\rb\n", {"a\rb"}, false},          // a lone CR is an ordinary character
        {"a\r\r\n", {"a\r"}, false},          // only the CR before the newline goes
        {"last", {"last"}, true},             // no newline: delivered, the indicator set
        {"\n\n", {"", ""}, false},
        {"a\nb\x1A" "c\nd\n", {"a", "b"}, true},   // Ctrl-Z ends the input mid-line
        {"a\n\x1A\nb\n", {"a"}, false},
        {std::string("x\0y\n", 4), {std::string("x\0y", 3)}, false},
    };
    for (const auto& c : cases) {
        Lines r = read_all(c.data);
        EXPECT_EQ(r.lines, c.lines) << testing::PrintToString(c.data);
        if (!c.lines.empty()) {
            EXPECT_EQ(r.eof_after_last, c.eof_after_last) << testing::PrintToString(c.data);
        }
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

}  // namespace
