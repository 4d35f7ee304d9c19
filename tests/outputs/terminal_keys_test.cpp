// terminal_keys_test.cpp: the bytes terminals send for keys, as the PC keyboard's events: a
// table of sequences, each also fed a byte at a time, as reads may cut them.
#include <gtest/gtest.h>

#include <string>

#include "outputs/terminal/terminal_keys.h"

namespace {

// The events as text: "k:SSCC" for a key (scan code, character; "+" with Shift), "t:TEXT",
// "p:PASTE" with the paste's text, "z" for the suspend key.
std::string events_of(const std::string& bytes, bool bytewise) {
    TerminalKeys keys;
    std::deque<FrontEndEvent> events;
    if (bytewise)
        for (char c : bytes) keys.take(&c, 1, false, &events);
    else
        keys.take(bytes.data(), bytes.size(), false, &events);
    keys.take(nullptr, 0, true, &events);
    std::string out;
    char buf[16];
    for (const FrontEndEvent& e : events) {
        if (!out.empty()) out += ' ';
        if (e.kind == FRONT_END_KEY) {
            std::snprintf(buf, sizeof buf, "k:%04X%s", e.key, e.shift ? "+" : "");
            out += buf;
        } else if (e.kind == FRONT_END_TEXT) {
            out += std::string("t:") + e.text;
        } else if (e.kind == FRONT_END_PASTE) {
            out += "p:" + keys.pasted.front();
            keys.pasted.pop_front();
        }
    }
    if (keys.suspend) out += out.empty() ? "z" : " z";
    return out;
}

TEST(TerminalKeys, SequencesBecomeThePcKeys) {
    const struct {
        const char* name;
        std::string bytes, events;
    } cases[] = {
        {"letters and a shifted one", "aZ", "k:1E61 t:a k:2C5A t:Z"},
        {"Enter as CR or LF, Backspace as DEL or BS", "\r\n\x7f\b", "k:1C0D k:1C0D k:0E08 k:0E08"},
        {"Ctrl-C and Ctrl-D with their letters' scan codes", "\x03\x04", "k:2E03 k:2004"},
        {"Ctrl-Z suspends, it is no key", "\x1a", "z"},
        {"arrows, CSI and SS3 alike", "\x1b[A\x1bOB\x1b[C\x1b[D", "k:4800 k:5000 k:4D00 k:4B00"},
        {"Home and End, three spellings", "\x1b[H\x1bOF\x1b[1~\x1b[4~", "k:4700 k:4F00 k:4700 k:4F00"},
        {"Insert, Delete, Page Up and Down", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", "k:5200 k:5300 k:4900 k:5100"},
        {"Shift-Insert, with its modifier", "\x1b[2;2~", "k:5200+"},
        {"Ctrl-Right is Right without Shift", "\x1b[1;5C", "k:4D00"},
        {"F1 and F10", "\x1bOP\x1b[21~", "k:3B00 k:4400"},
        {"Escape alone", "\x1b", "k:011B"},
        {"UTF-8 text, its code page 437 key", "\xc3\xa9", "k:0082 t:\xc3\xa9"},
        {"a paste, its CRs made line ends", "\x1b[200~.dot 1 1\r.bye\r\n\x1b[201~x", "p:.dot 1 1\n.bye\n k:2D78 t:x"},
        {"replies to queries pass", "\x1b[?62;4c\x1b_Gi=31;OK\x1b\\\x1b]11;rgb:0/0/0\x07\x1b[6;16;8tq",
         "k:1071 t:q"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(events_of(c.bytes, false), c.events) << c.name;
        EXPECT_EQ(events_of(c.bytes, true), c.events) << c.name << ", a byte at a time";
    }
}

}  // namespace
