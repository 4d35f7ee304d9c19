// terminal_keys.cpp: the key sequences of xterm and its kin, decoded to BIOS key codes (scan
// code high, character low) as the window gives them, and typed text.
#include "outputs/terminal/terminal_keys.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "machine/cp437.h"

namespace {

constexpr char ESC = 0x1B;
constexpr const char* PASTE_END = "\x1b[201~";

// The scan code of each printable ASCII character on the US keyboard, with whether it is shifted.
uint8_t scan_of_char(unsigned char c) {
    static const char* const ROWS[] = {"1234567890-=", "!@#$%^&*()_+", "qwertyuiop[]", "QWERTYUIOP{}",
                                       "asdfghjkl;'`", "ASDFGHJKL:\"~", "\\zxcvbnm,./", "|ZXCVBNM<>?"};
    static const uint8_t FIRST_SCAN[] = {0x02, 0x02, 0x10, 0x10, 0x1E, 0x1E, 0x2B, 0x2B};
    if (c == ' ') return 0x39;
    for (int r = 0; r < 8; r++)
        if (const char* at = std::strchr(ROWS[r], c); at && c) return static_cast<uint8_t>(FIRST_SCAN[r] + (at - ROWS[r]));
    return 0;
}

FrontEndEvent key(uint8_t scan, uint8_t character, bool shift = false) {
    FrontEndEvent e;
    e.kind = FRONT_END_KEY;
    e.key = static_cast<uint16_t>(scan << 8 | character);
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

// The key of a CSI or SS3 sequence's final byte and first parameter; 0 for none.
uint8_t scan_of_sequence(char final, int number) {
    switch (final) {
    case 'A': return 0x48;   // Up
    case 'B': return 0x50;   // Down
    case 'C': return 0x4D;   // Right
    case 'D': return 0x4B;   // Left
    case 'H': return 0x47;   // Home
    case 'F': return 0x4F;   // End
    case 'P': return 0x3B;   // F1 to F4, as SS3 P to S
    case 'Q': return 0x3C;
    case 'R': return 0x3D;
    case 'S': return 0x3E;
    case '~':
        switch (number) {
        case 1:
        case 7: return 0x47;
        case 2: return 0x52;   // Insert
        case 3: return 0x53;   // Delete
        case 4:
        case 8: return 0x4F;
        case 5: return 0x49;   // Page Up
        case 6: return 0x51;   // Page Down
        case 11: case 12: case 13: case 14: case 15: return static_cast<uint8_t>(0x3B + number - 11);
        case 17: case 18: case 19: case 20: case 21: return static_cast<uint8_t>(0x40 + number - 17);
        default: return 0;
        }
    default: return 0;
    }
}

}  // namespace

void TerminalKeys::take(const char* data, std::size_t size, bool flush, std::deque<FrontEndEvent>* events) {
    kept.append(data, size);
    const std::string& b = kept;
    std::size_t i = 0;
    while (i < b.size()) {
        if (in_paste) {
            const std::size_t end = b.find(PASTE_END, i);
            if (end == std::string::npos) {
                // The end marker may be cut between reads: its first bytes wait.
                std::size_t keep = 0;
                for (std::size_t k = 1; k < std::strlen(PASTE_END) && k <= b.size() - i; k++)
                    if (b.compare(b.size() - k, k, PASTE_END, k) == 0) keep = k;
                pasting.append(b, i, b.size() - i - keep);
                i = b.size() - keep;
                break;
            }
            pasting.append(b, i, end - i);
            i = end + std::strlen(PASTE_END);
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
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(b[i]);
        if (c == ESC) {
            if (i + 1 >= b.size()) {
                if (!flush) break;
                events->push_back(key(0x01, 0x1B));
                i++;
                continue;
            }
            const char kind = b[i + 1];
            if (kind == '[' || kind == 'O') {
                // Parameters, intermediates, then the final byte.
                std::size_t j = i + 2;
                while (j < b.size() && static_cast<unsigned char>(b[j]) >= 0x20 && static_cast<unsigned char>(b[j]) < 0x40) j++;
                if (j >= b.size()) {
                    if (!flush) break;
                    i = j;   // an unfinished sequence is dropped
                    continue;
                }
                const std::string params = b.substr(i + 2, j - i - 2);
                const char final = b[j];
                i = j + 1;
                if (kind == '[' && final == '~' && params == "200") {
                    in_paste = true;
                    pasting.clear();
                    continue;
                }
                if (!params.empty() && (params[0] == '?' || params[0] == '>' || params[0] == '=')) continue;   // a reply
                int number = 0, modifier = 1;
                std::sscanf(params.c_str(), "%d;%d", &number, &modifier);
                if (final == 'Z') {   // Shift-Tab
                    events->push_back(key(0x0F, 0, true));
                    continue;
                }
                if (const uint8_t scan = scan_of_sequence(final, number))
                    events->push_back(key(scan, 0, modifier > 1 && ((modifier - 1) & 1)));
                continue;
            }
            if (kind == '_' || kind == 'P' || kind == ']') {
                // A string (a reply to a query): up to the string terminator, or BEL for OSC.
                std::size_t j = i + 2;
                while (j < b.size() && !(b[j] == ESC && j + 1 < b.size() && b[j + 1] == '\\') && !(kind == ']' && b[j] == '\a')) j++;
                if (j >= b.size()) {
                    if (!flush) break;
                    i = j;
                    continue;
                }
                i = j + (b[j] == '\a' ? 1 : 2);
                continue;
            }
            // Alt with a key: the key alone.
            i++;
            continue;
        }
        if (c < 0x20 || c == 0x7F) {
            switch (c) {
            case '\r':
            case '\n': events->push_back(key(0x1C, 0x0D)); break;
            case 0x7F:
            case 0x08: events->push_back(key(0x0E, 0x08)); break;
            case '\t': events->push_back(key(0x0F, 0x09)); break;
            case 0x1A: suspend = true; break;
            default:
                if (c >= 1 && c <= 26) events->push_back(key(scan_of_char(static_cast<unsigned char>('a' + c - 1)), c));
                break;
            }
            i++;
            continue;
        }
        if (c < 0x80) {
            events->push_back(key(scan_of_char(c), c));
            events->push_back(text(&b[i], 1));
            i++;
            continue;
        }
        // A UTF-8 character: its text, and as a key its code page 437 character if it has one.
        // A bad sequence is typed as the '?' the one decoder makes of it.
        const unsigned char* at = reinterpret_cast<const unsigned char*>(b.data()) + i;
        uint32_t cp;
        bool cut;
        const std::size_t n = utf8_decode(at, at + (b.size() - i), &cp, &cut);
        if (cut && !flush) break;   // the rest of the character is still to come
        const int cp437 = cp == UTF8_BAD ? -1 : cp437_of(cp);
        if (cp437 >= 0) events->push_back(key(0, static_cast<uint8_t>(cp437)));
        events->push_back(text(&b[i], n));
        i += n;
    }
    kept.erase(0, i);
}
