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

TEST(DosInput, LongLinesAreReadWhole) {
    std::string big(1000000, 'x');
    Lines r = read_all(".dot " + big + "\r\nnext\n");
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(r.lines[0].size(), big.size() + 5);
    EXPECT_EQ(r.lines[1], "next");
}

}  // namespace
