// terminal_keys.cpp: the key sequences of xterm and its kin, decoded to BIOS key codes (scan
// code high, character low) as the window gives them, and typed text.
#include "outputs/terminal/terminal_keys.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "machine/cp437.h"
#include "machine/keyboard.h"

namespace {

constexpr char ESC = 0x1B;
constexpr const char* PASTE_END = "\x1b[201~";
constexpr std::size_t WAIT = std::string::npos;   // a piece cut short waits for more bytes

// A key by its BIOS code; Shift is held for an upper-case letter or a shifted sign.
FrontEndEvent key(uint16_t code, bool shift = false) {
    FrontEndEvent e;
    e.kind = FRONT_END_KEY;
    e.key = code;
    e.shift = shift;
    return e;
}

FrontEndEvent text(const char* utf8, std::size_t n) {
    FrontEndEvent e;
    e.kind = FRONT_END_TEXT;
    if (n >= sizeof e.text) n = sizeof e.text - 1;
    std::memcpy(e.text, utf8, n);
    e.text[n] = '\0';
    return e;
}

// The key of a CSI or SS3 sequence's final byte and first parameter, by its name in the key
// table; null for none.
const char* key_of_sequence(char final, int number) {
    switch (final) {
    case 'A': return "ArrowUp";
    case 'B': return "ArrowDown";
    case 'C': return "ArrowRight";
    case 'D': return "ArrowLeft";
    case 'H': return "Home";
    case 'F': return "End";
    case 'P': return "F1";   // F1 to F4 as SS3 P to S
    case 'Q': return "F2";
    case 'R': return "F3";
    case 'S': return "F4";
    case '~': {
        static const char* const TILDE[] = {nullptr, "Home", "Insert", "Delete", "End", "PageUp", "PageDown", "Home", "End",
                                            nullptr, nullptr, "F1", "F2", "F3", "F4", "F5", nullptr, "F6", "F7", "F8",
                                            "F9", "F10"};
        return number >= 0 && number < static_cast<int>(std::size(TILDE)) ? TILDE[number] : nullptr;
    }
    default: return nullptr;
    }
}

FrontEndEvent named_key(const char* name, bool shift = false) { return key(keyboard_bios_code_named(name, false, false), shift); }

// A UTF-8 character at b[i]: its text, and as a key its code page 437 character if it has
// one. A bad sequence is typed as the '?' the one decoder makes of it. Returns where the next
// byte starts, or WAIT for a character cut short that may still come whole.
std::size_t take_utf8(const std::string& b, std::size_t i, bool flush, std::deque<FrontEndEvent>* events) {
    const unsigned char* at = reinterpret_cast<const unsigned char*>(b.data()) + i;
    uint32_t cp;
    bool cut;
    const std::size_t n = utf8_decode(at, at + (b.size() - i), &cp, &cut);
    if (cut && !flush) return WAIT;
    const int cp437 = cp == UTF8_BAD ? -1 : cp437_of(cp);
    if (cp437 >= 0) events->push_back(key(static_cast<uint16_t>(cp437)));
    events->push_back(text(&b[i], n));
    return i + n;
}

}  // namespace

std::size_t TerminalKeys::take_paste(const std::string& b, std::size_t i, std::deque<FrontEndEvent>* events) {
    const std::size_t end = b.find(PASTE_END, i);
    if (end == std::string::npos) {
        // The end marker may be cut between reads: its first bytes wait.
        std::size_t keep = 0;
        for (std::size_t k = 1; k < std::strlen(PASTE_END) && k <= b.size() - i; k++)
            if (b.compare(b.size() - k, k, PASTE_END, k) == 0) keep = k;
        pasting.append(b, i, b.size() - i - keep);
        return b.size() - keep;
    }
    pasting.append(b, i, end - i);
    in_paste = false;
    // Terminals send the lines of a paste ended by CR, as Enter types them.
    std::string& text = pasted.emplace_back();
    for (std::size_t k = 0; k < pasting.size(); k++) {
        if (pasting[k] == '\r' && k + 1 < pasting.size() && pasting[k + 1] == '\n') continue;
        text += pasting[k] == '\r' ? '\n' : pasting[k];
    }
    pasting.clear();
    FrontEndEvent e;
    e.kind = FRONT_END_PASTE;
    events->push_back(e);
    return end + std::strlen(PASTE_END);
}

std::size_t TerminalKeys::take_escape(const std::string& b, std::size_t i, bool flush, std::deque<FrontEndEvent>* events) {
    if (i + 1 >= b.size()) {
        if (!flush) return WAIT;
        events->push_back(named_key("Escape"));
        return i + 1;
    }
    const char kind = b[i + 1];
    if (kind == '[' || kind == 'O') {
        // Parameters, intermediates, then the final byte.
        std::size_t j = i + 2;
        while (j < b.size() && static_cast<unsigned char>(b[j]) >= 0x20 && static_cast<unsigned char>(b[j]) < 0x40) j++;
        if (j >= b.size()) return flush ? j : WAIT;   // an unfinished sequence flushed is dropped
        const std::string params = b.substr(i + 2, j - i - 2);
        const char final = b[j];
        if (kind == '[' && final == '~' && params == "200") {
            in_paste = true;
            pasting.clear();
            return j + 1;
        }
        if (!params.empty() && (params[0] == '?' || params[0] == '>' || params[0] == '=')) return j + 1;   // a reply
        int number = 0, modifier = 1;
        std::sscanf(params.c_str(), "%d;%d", &number, &modifier);
        if (final == 'Z')   // Shift-Tab
            events->push_back(key(keyboard_bios_code_named("Tab", true, false), true));
        else if (const char* name = key_of_sequence(final, number))
            events->push_back(named_key(name, modifier > 1 && ((modifier - 1) & 1)));
        return j + 1;
    }
    if (kind == '_' || kind == 'P' || kind == ']') {
        // A string (a reply to a query): up to the string terminator, or BEL for OSC.
        std::size_t j = i + 2;
        while (j < b.size() && !(b[j] == ESC && j + 1 < b.size() && b[j + 1] == '\\') && !(kind == ']' && b[j] == '\a')) j++;
        if (j >= b.size()) return flush ? j : WAIT;
        return j + (b[j] == '\a' ? 1 : 2);
    }
    // Alt with a key: the key alone.
    return i + 1;
}

void TerminalKeys::take_control(unsigned char c, std::deque<FrontEndEvent>* events) {
    switch (c) {
    case '\r':
    case '\n': events->push_back(named_key("Enter")); break;
    case 0x7F:
    case 0x08: events->push_back(named_key("Backspace")); break;
    case '\t': events->push_back(named_key("Tab")); break;
    case 0x1A: suspend = true; break;
    default:
        if (const uint16_t code = keyboard_bios_code_of_char(c)) events->push_back(key(code));
        break;
    }
}

void TerminalKeys::take(const char* data, std::size_t size, bool flush, std::deque<FrontEndEvent>* events) {
    kept.append(data, size);
    const std::string& b = kept;
    std::size_t i = 0;
    while (i < b.size()) {
        if (in_paste) {
            i = take_paste(b, i, events);
            if (in_paste) break;   // its end is still to come
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(b[i]);
        std::size_t next = i + 1;
        if (c == ESC) {
            next = take_escape(b, i, flush, events);
        } else if (c < 0x20 || c == 0x7F) {
            take_control(c, events);
        } else if (c < 0x80) {
            events->push_back(key(keyboard_bios_code_of_char(c)));
            events->push_back(text(&b[i], 1));
        } else {
            next = take_utf8(b, i, flush, events);
        }
        if (next == WAIT) break;   // the rest of a sequence or a character is still to come
        i = next;
    }
    kept.erase(0, i);
}
