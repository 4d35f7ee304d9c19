// pc_services.cpp: the DOS run time: clock, waits, key wait, text-mode input, console output
// and exit (signals are in dos/signals.cpp, the I/O ports in machine/ports.cpp).
#include "pc_services.h"

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <langinfo.h>
#include <locale.h>
#include <strings.h>
#include <unistd.h>

#include "machine/call_log.h"
#include "machine/cp437.h"
#include "dos/console.h"
#include "machine/front_end.h"
#include "zyp_limits.h"
#include "machine/machine.h"
#include "dos/pc_input.h"
#include "dos/pc_services_run.h"
#include "dos/progress.h"
#include "dos/signals.h"

// ---- clock and waits ----

namespace {
bool first_wait_served = false;   // the run's first wait is over at once: the clock jumps
}  // namespace

void dos_first_wait_served(bool served) { first_wait_served = served; }

uint32_t dos_clock_ms() {
    dos_poll_signals();
    return machine_clock();
}

void dos_idle_until(uint32_t target_ms) {
    dos_poll_signals();
    if (machine.headless) {
        if (!machine_clock_listened()) {
            machine_clock_advance(target_ms);
            return;
        }
        // A listener (the video) works for every step of the clock: a long wait moves it in
        // short steps, and a signal stops it where it stands, so that it acts at once.
        constexpr uint32_t STEP_MS = 5;
        while (static_cast<int32_t>(target_ms - machine_clock()) > 0 && !dos_any_signal) {
            const uint32_t now = machine_clock();
            machine_clock_advance(static_cast<int32_t>(target_ms - now) > static_cast<int32_t>(STEP_MS) ? now + STEP_MS
                                                                                                      : target_ms);
        }
        return;
    }
    if (first_wait_served) {
        // A rerun's start pause was served by the run before it: the clock moves past it.
        first_wait_served = false;
        const int32_t left = static_cast<int32_t>(target_ms - machine_clock());
        if (left > 0) machine.start_time -= std::chrono::milliseconds(left);
        return;
    }
    if (front_end.next_event) {
        console_idle_until(target_ms);
        dos_poll_signals();
        return;
    }
    uint32_t now = machine_clock();
    if (static_cast<int32_t>(target_ms - now) <= 0) return;
    uint32_t wait = target_ms - now;
    if (wait > 50) wait = 50;   // wake regularly to act on signals and keep the window alive
    struct timespec ts {static_cast<time_t>(wait / 1000), static_cast<long>(wait % 1000) * 1000000L};
    nanosleep(&ts, nullptr);
    dos_poll_signals();
}

uint16_t bios_wait_key() {
    dos_poll_signals();
    // Everything up to the wait is in the log while the picture stands on the screen.
    if (call_log_file) std::fflush(call_log_file);
    // A signal ends the wait for its handler to run; a handler that returns waits again.
    long key;
    while ((key = front_end.next_event ? console_wait_key() : pc_wait_key()) == PC_INPUT_INTERRUPTED)
        dos_poll_signals();
    if (call_log_file) call_log("wait_for_key() = %ld", key);
    return static_cast<uint16_t>(key);
}

// ---- input ----

namespace {
// dos_getline with signals to deliver, a front end to serve or an interrupted read.
[[gnu::noinline]] long getline_served(char** line, std::size_t* capacity) {
    for (;;) {
        dos_poll_signals();
        if (front_end.poll) {
            machine_clock_tell();
            front_end.poll();
            dos_poll_signals();
        }
        long n;
        if (front_end.console) {
            // Someone is typing: the log shows everything up to the prompt.
            if (call_log_file) std::fflush(call_log_file);
            n = console_read_line(line, capacity);
        } else {
            if (front_end.input_cursor) front_end.input_cursor(machine_text_row(), machine_text_col());
            n = pc_input_line(line, capacity);
            if (front_end.input_cursor) front_end.input_cursor(0, 0);
        }
        if (n != PC_INPUT_INTERRUPTED) return n;
    }
}
}  // namespace

namespace {
uint32_t pace_ms = 0;
bool line_handed = false;   // a line was read and the program has handled it by the next read

inline long next_line(char** line, std::size_t* capacity) {
    // A script read with no front end and no signal waiting: the line itself.
    if (!dos_any_signal && !front_end.poll && !front_end.next_event) {
        const long n = pc_input_line(line, capacity);
        if (n != PC_INPUT_INTERRUPTED) return n;
    }
    return getline_served(line, capacity);
}

// The pace after each line read: served when the program asks for the next line or finds
// the end of the input, so once per line, the last included. Headless the clock jumps; in a
// window the time passes as in any wait.
[[gnu::noinline]] long paced_line(char** line, std::size_t* capacity) {
    if (line_handed) {
        line_handed = false;
        const uint32_t target = machine_clock() + pace_ms;
        while (static_cast<int32_t>(machine_clock() - target) < 0) dos_idle_until(target);
    }
    const long n = next_line(line, capacity);
    line_handed = n >= 0;
    return n;
}
}  // namespace

void dos_pace_reset(uint32_t ms) {
    pace_ms = ms;
    line_handed = false;
}

namespace {
// The line dos_getline gave last, which a warning's word points into.
const char* given_line = nullptr;
std::size_t given_capacity = 0;
}  // namespace

long dos_getline(char** line, std::size_t* capacity) {
    progress_tick();
    const long n = pace_ms ? paced_line(line, capacity) : next_line(line, capacity);
    given_line = *line;
    given_capacity = *capacity;
    return n;
}

// ---- output ----

namespace {
int stdout_error = 0;   // errno of the first failed write to standard output
bool texts_to_stderr = false;
}

namespace {
// The program's text to the front end too, when it shows them; args stay for the caller.
void tell_front_end(const char* format, va_list args) {
    if (!front_end.message) return;
    va_list told;
    va_copy(told, args);
    char text[512];
    std::vsnprintf(text, sizeof text, format, told);
    va_end(told);
    front_end.message(text, false);
}

// A text to the front end and to standard error.
int tell_stderr(const char* format, va_list args) {
    tell_front_end(format, args);
    return std::vfprintf(stderr, format, args);
}
}  // namespace

int dos_printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    if (texts_to_stderr) {
        int n = tell_stderr(format, args);
        va_end(args);
        return n;
    }
    tell_front_end(format, args);
    int n = std::vfprintf(stdout, format, args);
    va_end(args);
    // The texts are part of the run: a closed pipe or a full disk fails it in the end.
    if ((std::fflush(stdout) != 0 || n < 0) && !stdout_error) stdout_error = errno ? errno : EIO;
    return n;
}

int dos_stdout_error() {
    if (!stdout_error && (std::fflush(stdout) != 0 || std::ferror(stdout))) stdout_error = errno ? errno : EIO;
    return stdout_error;
}

void dos_stdout_reset(bool output_on_stdout) {
    stdout_error = 0;
    texts_to_stderr = output_on_stdout;
    std::clearerr(stdout);
}

int dos_eprintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    int n = tell_stderr(format, args);
    va_end(args);
    return n;
}

// ---- warnings ----

namespace {
bool warnings_quiet = false;
long warnings_given = 0;
DosWarningListener warning_listener = nullptr;
constexpr std::size_t QUOTE_CHARACTERS = 80;
}  // namespace

void dos_warnings_reset(bool quiet) {
    warnings_quiet = quiet;
    warnings_given = 0;
}

long dos_warnings_given() { return warnings_given; }

void dos_warnings_listen(DosWarningListener listener) { warning_listener = listener; }

namespace {

// Whether the user's locale (LC_ALL, LC_CTYPE, LANG) is UTF-8, looked up once without changing
// the program's own locale, under which the script's bytes are read.
bool locale_is_utf8() {
    static const int utf8 = [] {
        const locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
        if (!user) return 0;
        const char* codeset = nl_langinfo_l(CODESET, user);
        const int yes = codeset && (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "utf8") == 0);
        freelocale(user);
        return yes;
    }();
    return utf8;
}

// The quote of a line's bytes, one character of the terminal for each character read, so the
// mark stands under its word: control bytes (tabs among them) as blanks; on a UTF-8 terminal
// the code page 437 bytes as their characters, and in a UTF-8 line a bad sequence as the '?'
// it was read as. Elsewhere the bytes are left as they are.
void quote_line(const char* bytes, std::size_t length, bool utf8_line, char* quote, std::size_t size) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    const unsigned char* end = p + length;
    const bool to_utf8 = locale_is_utf8();
    std::size_t n = 0;
    while (p < end && n + 4 < size) {
        uint32_t cp = *p;
        std::size_t used = 1;
        if (cp < 0x20 || cp == 0x7F) cp = ' ';
        else if (cp >= 0x80 && to_utf8 && utf8_line) used = utf8_decode(p, end, &cp), cp = cp == UTF8_BAD ? '?' : cp;
        else if (cp >= 0x80 && to_utf8) cp = CP437[cp];
        if (cp >= 0x80 && to_utf8) n += utf8_encode(cp, quote + n);
        else quote[n++] = static_cast<char>(cp < 0x80 ? cp : *p);
        p += used;
    }
    quote[n] = '\0';
}

}  // namespace

void dos_warning(const char* text, const char* word) {
    const bool in_line = word && given_line && word >= given_line && word < given_line + given_capacity;
    dos_warning_in(text, given_line, in_line ? word : nullptr);
}

void dos_warning_in(const char* text, const char* line, const char* word) {
    // Typed lines count for --strict, but their status row has said it.
    warnings_given++;
    if ((warnings_quiet || front_end.console) && !warning_listener) return;
    std::size_t raw_length;
    const char* raw = pc_input_raw_line(&raw_length);
    // The mark in characters of the line; the quote is a window of the line that holds it.
    std::size_t mark = 0, mark_length = 0;
    if (word && line && word >= line && static_cast<std::size_t>(word - line) < MAX_INPUT_LINE) {
        mark = static_cast<std::size_t>(word - line);
        mark_length = std::strlen(word);
        if (!mark_length) mark_length = 1;
    }
    if (mark > raw_length) word = nullptr, mark = mark_length = 0;   // not in the line read
    if (warning_listener) {
        long line_number;
        pc_input_line_source(&line_number);
        warning_listener(line_number, text, mark, mark_length);
        return;
    }
    progress_clear();
    std::size_t first = 0;
    if (word && mark + std::min(mark_length, QUOTE_CHARACTERS / 2) > QUOTE_CHARACTERS)
        first = mark - QUOTE_CHARACTERS / 4;
    std::size_t begin = pc_input_char_offset(first), end = pc_input_char_offset(first + QUOTE_CHARACTERS);
    if (end > raw_length) end = raw_length;
    // Past the bytes kept of a long line, the PC's own bytes stand in for them (its tokens'
    // ends are blanks again).
    if (end > PC_INPUT_RAW_KEEP && line && !pc_input_decoding()) raw = line;
    else if (end > PC_INPUT_RAW_KEEP) end = PC_INPUT_RAW_KEEP;
    if (begin > end) begin = end;
    char quote[4 * QUOTE_CHARACTERS + 1];
    quote_line(raw + begin, end - begin, pc_input_decoding() && raw != line, quote, sizeof quote);
    long line_number;
    const char* source = pc_input_line_source(&line_number);
    std::fprintf(stderr, "%s:%ld: warning: %s\n    %s%s\n", source ? source : "-", line_number, text,
                 first ? "..." : "", quote);
    if (front_end.message) {
        char told[512];
        std::snprintf(told, sizeof told, "%s:%ld: warning: %s", source ? source : "-", line_number, text);
        front_end.message(told, true);
    }
    if (word) {
        std::size_t column = mark - first + (first ? 3 : 0);
        std::size_t length = std::min(mark_length, first + QUOTE_CHARACTERS - mark);
        std::fprintf(stderr, "    %*s^", static_cast<int>(column), "");
        for (std::size_t i = 1; i < length; i++) std::fputc('~', stderr);
        std::fputc('\n', stderr);
    }
}

// ---- exit ----

void dos_exit(int status) { throw DosExit{status}; }

void dos_abort() {
    std::fputs("Abnormal program termination\n", stderr);
    if (front_end.message) front_end.message("Abnormal program termination\n", false);
    throw DosExit{3};
}
