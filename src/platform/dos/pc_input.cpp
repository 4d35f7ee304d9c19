// pc_input.cpp: standard input read in large blocks and cut into DOS text lines.
#include "dos/pc_input.h"
#include "dos/signals.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "byte_pieces.h"
#include "line_growth.h"
#include "machine/machine.h"

namespace {

constexpr std::size_t BLOCK_SIZE = 1 << 16;
constexpr char CTRL_Z = 0x1A;

int input_fd = 0;
bool input_regular = false;          // a regular file: always readable, never waited for
const char* memory_data = nullptr;   // memory source when not null
std::size_t memory_size = 0;
char block[BLOCK_SIZE];
const char* cursor = nullptr;        // unread part of the current block
const char* block_end = nullptr;
bool at_end = false;                 // the source is exhausted (or met Ctrl-Z, or failed)
bool eof_indicator = false;
int read_error = 0;                  // errno of a read that failed, ending the input
void (*idle_hook)() = nullptr;
// A line interrupted by a signal: its first held bytes are in the caller's buffer, and with
// dropping set it was cut at MAX_INPUT_LINE and the rest up to its newline is being skipped.
std::size_t held = 0;
bool dropping = false;

void reset_state() {
    cursor = block_end = nullptr;
    at_end = false;
    eof_indicator = false;
    read_error = 0;
    held = 0;
    dropping = false;
}

// Blocks until the descriptor has input (or its end, or an error) or a signal is recorded. The
// signals are held back from the check into ppoll, so one arriving in between ends the wait.
void wait_for_input() {
    sigset_t all, previous;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &previous);
    if (!dos_signal_pending()) {
        pollfd p{input_fd, POLLIN, 0};
        ppoll(&p, 1, nullptr, &previous);
    }
    sigprocmask(SIG_SETMASK, &previous, nullptr);
}

// Refills the block; false at the end of the input or when a signal is recorded. A descriptor
// that would block, non-blocking ones included, is waited for.
bool refill(bool* interrupted) {
    *interrupted = false;
    if (at_end) return false;
    if (memory_data) {
        cursor = memory_data;
        block_end = memory_data + memory_size;
        memory_data = nullptr;
        memory_size = 0;
        return cursor != block_end || (at_end = true, false);
    }
    for (;;) {
        if (dos_signal_pending()) {
            *interrupted = true;
            return false;
        }
        if (idle_hook) {
            pollfd p{input_fd, POLLIN, 0};
            const int r = poll(&p, 1, 16);
            if (r == 0 || (r < 0 && errno == EINTR)) {
                idle_hook();
                continue;
            }
        } else if (!input_regular) {
            wait_for_input();
            if (dos_signal_pending()) continue;
        }
        ssize_t n = read(input_fd, block, sizeof block);
        if (n > 0) {
            cursor = block;
            block_end = block + n;
            return true;
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        // End of file, or a read error: both end the input, and the error fails the run.
        if (n < 0) read_error = errno;
        at_end = true;
        return false;
    }
}

}  // namespace

void pc_input_from_fd(int fd) {
    input_fd = fd;
    struct stat st;
    input_regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    memory_data = nullptr;
    memory_size = 0;
    reset_state();
}

void pc_input_from_memory(const char* data, std::size_t size) {
    memory_data = data;
    memory_size = size;
    reset_state();
    if (size == 0) memory_data = nullptr, at_end = true;
}

long pc_input_line(char** line, std::size_t* capacity) {
    // The common line: its newline within the next 32 bytes of the block and no Ctrl-Z before
    // it, found with two compares and copied whole. Not while an interrupted line is held.
    if (!held && *capacity >= 32 && block_end - cursor >= 32) {
        const bytes16 a = bytes16_load(cursor);
        const bytes16 b = bytes16_load(cursor + 16);
        const bytes16 nl = bytes16_splat('\n'), z = bytes16_splat(CTRL_Z);
        const unsigned hits = bytes16_mask(bytes16_or(bytes16_eq(a, nl), bytes16_eq(a, z))) |
                              bytes16_mask(bytes16_or(bytes16_eq(b, nl), bytes16_eq(b, z))) << 16;
        if (hits) {
            long k = count_trailing_zeros(hits);
            if (cursor[k] == '\n') {
                bytes16_store(*line, a);
                bytes16_store(*line + 16, b);
                cursor += k + 1;
                if (k && (*line)[k - 1] == '\r') k--;
                (*line)[k] = '\0';
                return k;
            }
        }
    }
    std::size_t length = held;
    held = 0;
    if (!grow_line_buffer(line, capacity, length + 1)) return -1;
    // Ends the line: at the end of the input (Ctrl-Z included) an empty one is no line.
    auto finish = [&](bool end) -> long {
        dropping = false;
        (*line)[length] = '\0';
        if (end) eof_indicator = true;
        return end && !length ? -1 : static_cast<long>(length);
    };
    for (;;) {
        if (cursor == block_end) {
            bool interrupted;
            if (!refill(&interrupted)) {
                if (!interrupted) return finish(true);
                // The signal is served before the line is done; the next call goes on with it.
                held = length;
                (*line)[length] = '\0';
                return PC_INPUT_INTERRUPTED;
            }
        }
        // Take the run up to the next newline or Ctrl-Z in one piece, as far as the buffer
        // bound allows; beyond it the line is skipped without being stored.
        std::size_t avail = static_cast<std::size_t>(block_end - cursor);
        const char* nl = static_cast<const char*>(std::memchr(cursor, '\n', avail));
        std::size_t run = nl ? static_cast<std::size_t>(nl - cursor) : avail;
        const char* z = static_cast<const char*>(std::memchr(cursor, CTRL_Z, run));
        if (z) run = static_cast<std::size_t>(z - cursor);
        std::size_t keep = dropping ? 0 : std::min(run, MAX_INPUT_LINE - 1 - length);
        if (!grow_line_buffer(line, capacity, length + keep + 1)) {
            at_end = true;
            return finish(true);
        }
        std::memcpy(*line + length, cursor, keep);
        length += keep;
        cursor += run;
        if (keep < run) dropping = true;
        if (z) {
            // Ctrl-Z ends the input as the end of the file does.
            at_end = true;
            cursor = block_end = nullptr;
            return finish(true);
        }
        if (nl) {
            cursor++;
            // A CR before the newline goes; a cut line's last kept byte was not before it.
            if (!dropping && length && (*line)[length - 1] == '\r') length--;
            return finish(false);
        }
    }
}

bool pc_input_eof() { return eof_indicator; }

int pc_input_error() { return read_error; }

void pc_input_set_idle(void (*idle)()) { idle_hook = idle; }

uint16_t pc_wait_key() { return 0; }
