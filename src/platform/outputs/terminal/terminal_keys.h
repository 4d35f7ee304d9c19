// terminal_keys.h: what a terminal sends for the keys typed (UTF-8, control bytes, CSI and SS3
// sequences, bracketed paste) as the PC keyboard's events; replies to queries are passed over.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "machine/front_end.h"

struct TerminalKeys {
    // Takes bytes read from the terminal and appends the events of every key they complete.
    // With flush, an Escape not followed by the rest of a sequence is the Escape key.
    void take(const char* data, std::size_t size, bool flush, std::deque<FrontEndEvent>* events);
    // Bytes kept that may begin a sequence: the caller flushes them after a short while.
    bool unfinished() const { return !kept.empty(); }
    // Set by Ctrl-Z (the terminal's suspend key), for the caller to act on and clear.
    bool suspend = false;
    // What each bracketed paste not yet taken brought, oldest first (a FRONT_END_PASTE event
    // announces each).
    std::deque<std::string> pasted;

private:
    // Each takes what starts at b[i] and returns where the next piece starts (WAIT in the .cpp
    // when the piece is cut short and may still come whole).
    std::size_t take_paste(const std::string& b, std::size_t i, std::deque<FrontEndEvent>* events);
    std::size_t take_escape(const std::string& b, std::size_t i, bool flush, std::deque<FrontEndEvent>* events);
    void take_control(unsigned char c, std::deque<FrontEndEvent>* events);
    std::string kept;
    bool in_paste = false;
    std::string pasting;
};
