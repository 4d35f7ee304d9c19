// pc_input.cpp: standard input read in large blocks and cut into DOS text lines.
#include "pc_input.h"

#include <emmintrin.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <unistd.h>

#include "machine.h"

namespace {

constexpr std::size_t BLOCK_SIZE = 1 << 16;
constexpr char CTRL_Z = 0x1A;

int input_fd = 0;
const char* memory_data = nullptr;   // memory source when not null
std::size_t memory_size = 0;
char block[BLOCK_SIZE];
const char* cursor = nullptr;        // unread part of the current block
const char* block_end = nullptr;
bool at_end = false;                 // the source is exhausted (or met Ctrl-Z, or failed)
bool eof_indicator = false;
void (*idle_hook)() = nullptr;

void reset_state() {
    cursor = block_end = nullptr;
    at_end = false;
    eof_indicator = false;
}

// Refills the block; false at the end of the input or on an interrupted read.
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
    while (idle_hook) {
        pollfd p{input_fd, POLLIN, 0};
        int r = poll(&p, 1, 16);
        if (r > 0) break;
        const bool signalled = r < 0 && errno == EINTR;
        if (r < 0 && !signalled) break;
        idle_hook();
        if (signalled || dos_signal_pending()) {
            *interrupted = true;
            return false;
        }
    }
    for (;;) {
        ssize_t n = read(input_fd, block, sizeof block);
        if (n > 0) {
            cursor = block;
            block_end = block + n;
            return true;
        }
        if (n < 0 && errno == EINTR) {
            *interrupted = true;
            return false;
        }
        at_end = true;   // end of file, or a read error: both end the input
        return false;
    }
}

bool grow(char** line, std::size_t* capacity, std::size_t needed) {
    if (needed <= *capacity) return true;
    std::size_t size = *capacity ? *capacity : 512;
    while (size < needed) size *= 2;
    char* p = static_cast<char*>(std::realloc(*line, size));
    if (!p) return false;
    *line = p;
    *capacity = size;
    return true;
}

}  // namespace

void pc_input_from_fd(int fd) {
    input_fd = fd;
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
    // it, found with two compares and copied whole.
    if (*capacity >= 32 && block_end - cursor >= 32) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cursor));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cursor + 16));
        const __m128i nl = _mm_set1_epi8('\n'), z = _mm_set1_epi8(CTRL_Z);
        const unsigned hits =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(a, nl), _mm_cmpeq_epi8(a, z)))) |
            static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(b, nl), _mm_cmpeq_epi8(b, z)))) << 16;
        if (hits) {
            long k = __builtin_ctz(hits);
            if (cursor[k] == '\n') {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(*line), a);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(*line + 16), b);
                cursor += k + 1;
                if (k && (*line)[k - 1] == '\r') k--;
                (*line)[k] = '\0';
                return k;
            }
        }
    }
    std::size_t length = 0;
    bool started = false;
    if (!grow(line, capacity, 1)) return -1;
    for (;;) {
        if (cursor == block_end) {
            bool interrupted;
            if (!refill(&interrupted)) {
                if (interrupted) {
                    // Keep what was read of this line: push it back is not possible, so
                    // the interrupted line is lost only if the program ends on the signal.
                    if (!started) return PC_INPUT_INTERRUPTED;
                    continue;
                }
                eof_indicator = true;
                (*line)[length] = '\0';
                return started ? static_cast<long>(length) : -1;
            }
        }
        // Take the run up to the next newline or Ctrl-Z in one piece.
        std::size_t avail = static_cast<std::size_t>(block_end - cursor);
        const char* nl = static_cast<const char*>(std::memchr(cursor, '\n', avail));
        std::size_t run = nl ? static_cast<std::size_t>(nl - cursor) : avail;
        const char* z = static_cast<const char*>(std::memchr(cursor, CTRL_Z, run));
        if (z) run = static_cast<std::size_t>(z - cursor);
        if (run || nl || z) started = true;
        if (!grow(line, capacity, length + run + 1)) {
            at_end = true;
            eof_indicator = true;
            (*line)[length] = '\0';
            return started ? static_cast<long>(length) : -1;
        }
        std::memcpy(*line + length, cursor, run);
        length += run;
        cursor += run;
        if (z) {
            // Ctrl-Z ends the input as the end of the file does.
            at_end = true;
            cursor = block_end = nullptr;
            eof_indicator = true;
            (*line)[length] = '\0';
            return length ? static_cast<long>(length) : -1;
        }
        if (nl) {
            cursor++;
            if (length && (*line)[length - 1] == '\r') length--;
            (*line)[length] = '\0';
            return static_cast<long>(length);
        }
    }
}

bool pc_input_eof() { return eof_indicator; }

void pc_input_set_idle(void (*idle)()) { idle_hook = idle; }

uint16_t pc_wait_key() { return 0; }
