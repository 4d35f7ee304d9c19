// pc_input.cpp: standard input read in large blocks and cut into DOS text lines.
#include "dos/pc_input.h"
#include "dos/signals.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "byte_pieces.h"
#include "zyp_limits.h"
#include "line_growth.h"
#include "machine/cp437.h"
#include "machine/machine.h"
#include "pc_services.h"
#include "dos/pc_services_run.h"

namespace {

constexpr std::size_t BLOCK_SIZE = 1 << 16;
constexpr char CTRL_Z = 0x1A;

int input_fd = 0;
bool input_regular = false;          // a regular file: always readable, never waited for
// The sources read one after the other as one input, and the line each one's first starts.
struct Source {
    int fd;
    const char* name;    // null: standard input or memory
    long first_line;     // the number of the line its first byte is in
    long first_start;    // of the first line that starts in it: one more when that byte goes on a line
};
Source sources[MAX_SCRIPTS];
std::size_t source_count = 0, source_at = 0;
bool line_open = false;              // the line being read has bytes from the source before
const char* memory_data = nullptr;   // memory source when not null
std::size_t memory_size = 0;
char block[BLOCK_SIZE];
const char* cursor = nullptr;        // unread part of the current block
const char* block_end = nullptr;
const char* block_start = nullptr;   // the current block's first byte of text
bool at_end = false;                 // the source is exhausted (or met Ctrl-Z, or failed)
int read_error = 0;                  // errno of a read that failed, ending the input
uint64_t bytes_read = 0;             // of all the sources so far
void (*idle_hook)() = nullptr;
// A line interrupted by a signal: its first held bytes are in the caller's buffer, and with
// dropping set it was cut at MAX_INPUT_LINE and the rest up to its newline is being skipped.
std::size_t held = 0;
bool dropping = false;
PcEncoding chosen_encoding = PC_ENCODING_CP437;
bool decoding = false;     // lines are UTF-8, decoded to CP437
// A line that goes on from one source into the next is read as the source it started in reads.
int line_decoding = -1;    // that source's choice while such a line is read, else -1
bool last_decoded = false; // the last line of the general path was decoded
bool at_start = true;      // the first block is yet to come: its mark and its encoding
bool slow_only = false;    // a line is held or the lines are decoded: no line takes the fast path
// The last line as read, for the warnings: its number, and for a line of the general path its
// first bytes (a line of the fast path is still in the block, just before the cursor).
long line_number = 0;
long copied_line = -1;
char raw_line[PC_INPUT_RAW_KEEP];
std::size_t raw_length = 0;

// Drops a byte-order mark and, for AUTO, decides the encoding on the first block.
void examine_start(bool full_block) {
    at_start = false;
    if (block_end - cursor >= 3 && std::memcmp(cursor, "\xEF\xBB\xBF", 3) == 0) {
        cursor += 3;
        block_start = cursor;
        if (chosen_encoding == PC_ENCODING_AUTO) decoding = slow_only = true;
        return;
    }
    if (chosen_encoding != PC_ENCODING_AUTO) return;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(cursor);
    const unsigned char* end = reinterpret_cast<const unsigned char*>(block_end);
    bool beyond_ascii = false;
    while (p < end) {
        // ASCII 16 bytes at a time.
        if (end - p >= 16 && !bytes16_mask(bytes16_load(reinterpret_cast<const char*>(p)))) {
            p += 16;
            continue;
        }
        // UTF-8 only when every character has a code page 437 byte: read as code page 437,
        // nothing would turn to '?' (the blocks and shades DB B0 to DB B2 are also UTF-8).
        uint32_t cp;
        bool cut;
        const std::size_t n = utf8_decode(p, end, &cp, &cut);
        if (cut && full_block) {   // a character the block cuts, valid so far: counted as one
            beyond_ascii = true;
            break;
        }
        if (cp == UTF8_BAD || (cp >= 0x80 && cp437_of(cp) < 0)) return;
        beyond_ascii |= cp >= 0x80;
        p += n;
    }
    decoding = slow_only = beyond_ascii;
}

// The line's UTF-8 as CP437 bytes, in place; a character without one becomes '?', warned of.
[[gnu::noinline]] long decode_line(char* line, long length) {
    unsigned char* const start = reinterpret_cast<unsigned char*>(line);
    unsigned char* p = start;
    const unsigned char* end = p + length;
    unsigned char* out = p;
    long unmapped = 0;
    std::size_t first_unmapped = 0;
    uint32_t first_cp = 0;
    while (p < end) {
        if (*p < 0x80) {
            *out++ = *p++;
            continue;
        }
        uint32_t cp;
        p += utf8_decode(p, end, &cp);
        const int c = cp == UTF8_BAD ? -1 : cp437_of(cp);
        if (c < 0 && !unmapped++) first_unmapped = static_cast<std::size_t>(out - start), first_cp = cp;
        *out++ = static_cast<unsigned char>(c < 0 ? '?' : c);
    }
    *out = '\0';
    const long n = out - start;
    if (unmapped) {
        char text[96];
        if (first_cp == UTF8_BAD)
            std::snprintf(text, sizeof text, "bytes that are not UTF-8 read as '?'");
        else
            std::snprintf(text, sizeof text, "U+%04X has no code page 437 character: read as '?'",
                          static_cast<unsigned>(first_cp));
        const std::size_t used = std::strlen(text);
        if (unmapped > 1) std::snprintf(text + used, sizeof text - used, " (%ld in the line)", unmapped);
        // The mark is the one character.
        const char kept = line[first_unmapped + 1];
        line[first_unmapped + 1] = '\0';
        dos_warning_in(text, line, line + first_unmapped);
        line[first_unmapped + 1] = kept;
    }
    return n;
}

void reset_state() {
    bytes_read = 0;
    cursor = block_end = nullptr;
    at_end = false;
    read_error = 0;
    held = 0;
    dropping = false;
    line_number = 0;
    copied_line = -1;
    raw_length = 0;
    decoding = chosen_encoding == PC_ENCODING_UTF8;
    slow_only = decoding;
    line_decoding = -1;
    last_decoded = false;
    at_start = true;
    block_start = nullptr;
}

void choose_fd(int fd) {
    input_fd = fd;
    struct stat st;
    input_regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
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
        cursor = block_start = memory_data;
        block_end = memory_data + memory_size;
        bytes_read += memory_size;
        memory_data = nullptr;
        memory_size = 0;
        if (at_start) examine_start(false);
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
                machine_clock_tell();
                idle_hook();
                continue;
            }
        } else if (!input_regular) {
            wait_for_input();
            if (dos_signal_pending()) continue;
        }
        ssize_t n = read(input_fd, block, sizeof block);
        // Served on every block too, not only when none is ready: an endless line (a device,
        // a pipe that never pauses) must not leave the window's keys unread.
        if (idle_hook) machine_clock_tell(), idle_hook();
        if (n > 0) {
            bytes_read += static_cast<uint64_t>(n);
            cursor = block_start = block;
            block_end = block + n;
            if (at_start) {
                examine_start(n == static_cast<ssize_t>(sizeof block));
                if (cursor == block_end) continue;
            }
            return true;
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        // The end of one source goes on into the next, as if they were one file. A line it
        // cut belongs to the source it started in; each source's mark and encoding are its own.
        if (n == 0 && source_at + 1 < source_count) {
            Source& next = sources[++source_at];
            next.first_line = line_number + 1;
            next.first_start = next.first_line + (line_open ? 1 : 0);
            choose_fd(next.fd);
            if (line_open && line_decoding < 0) line_decoding = decoding;
            at_start = true;
            if (chosen_encoding == PC_ENCODING_AUTO) decoding = false;
            continue;
        }
        // End of file, or a read error: both end the input, and the error fails the run.
        if (n < 0) read_error = errno;
        at_end = true;
        return false;
    }
}

}  // namespace

void pc_input_from_fd(int fd) {
    const char* none = nullptr;
    pc_input_from_fds(&fd, &none, 1);
}

void pc_input_from_fds(const int* fds, const char* const* names, std::size_t count) {
    source_count = std::min(std::max<std::size_t>(count, 1), MAX_SCRIPTS);
    for (std::size_t i = 0; i < source_count; i++) sources[i] = {count ? fds[i] : 0, count ? names[i] : nullptr, 1, 1};
    source_at = 0;
    choose_fd(sources[0].fd);
    memory_data = nullptr;
    memory_size = 0;
    reset_state();
}

void pc_input_from_memory(const char* data, std::size_t size) {
    source_count = 1;
    source_at = 0;
    sources[0] = {0, nullptr, 1, 1};
    memory_data = data;
    memory_size = size;
    reset_state();
    if (size == 0) memory_data = nullptr, at_end = true;
}

namespace {
// pc_input_line for every line but the common one, kept apart so that the common one saves no
// registers.
[[gnu::noinline]] long input_line_at_large(char** line, std::size_t* capacity) {
    std::size_t length = held;
    held = 0;
    slow_only = decoding;
    if (!grow_line_buffer(line, capacity, length + 1)) return -1;
    // Ends the line: at the end of the input (Ctrl-Z included) an empty one is no line.
    auto finish = [&](bool end) -> long {
        dropping = false;
        (*line)[length] = '\0';
        if (end && !length) return -1;
        raw_length = length;
        std::memcpy(raw_line, *line, std::min(length, sizeof raw_line));
        copied_line = ++line_number;
        last_decoded = line_decoding >= 0 ? line_decoding != 0 : decoding;
        line_decoding = -1;
        return last_decoded ? decode_line(*line, static_cast<long>(length)) : static_cast<long>(length);
    };
    for (;;) {
        if (cursor == block_end) {
            bool interrupted;
            line_open = length || dropping;
            if (!refill(&interrupted)) {
                if (!interrupted) return finish(true);
                // The signal is served before the line is done; the next call goes on with it.
                held = length;
                slow_only = true;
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
}  // namespace

long pc_input_line(char** line, std::size_t* capacity) {
    // The common line: its newline within the next 32 bytes of the block and no Ctrl-Z before
    // it, found with two compares and copied whole. Not while an interrupted line is held.
    if (!slow_only && *capacity >= 32 && block_end - cursor >= 32) {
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
                line_number++;
                return k;
            }
        }
    }
    return input_line_at_large(line, capacity);
}

void pc_input_progress(uint64_t* read, uint64_t* total) {
    // What the lines read so far took: the block's unread bytes are not counted.
    *read = bytes_read - (cursor && block_end > cursor && !memory_data ? static_cast<uint64_t>(block_end - cursor) : 0);
    *total = 0;
    for (std::size_t i = 0; i < source_count; i++) {
        struct stat st;
        if (sources[i].fd < 0 || fstat(sources[i].fd, &st) != 0 || !S_ISREG(st.st_mode)) return void(*total = 0);
        *total += static_cast<uint64_t>(st.st_size);
    }
}

long pc_input_line_number() { return line_number; }

const char* pc_input_source_name() { return sources[source_at].name; }

const char* pc_input_line_source(long* line) {
    std::size_t i = source_at;
    while (i > 0 && sources[i].first_start > line_number) i--;
    *line = line_number - sources[i].first_line + 1;
    return sources[i].name;
}

std::size_t pc_input_char_offset(std::size_t index) {
    if (!pc_input_decoding()) return index;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(raw_line);
    const std::size_t kept = std::min(raw_length, sizeof raw_line);
    // Decoded lines never take the fast path: their bytes are the copy.
    const unsigned char* end = p + kept;
    std::size_t offset = 0;
    for (; index && offset < kept; index--) {
        uint32_t cp;
        offset += utf8_decode(p + offset, end, &cp);
    }
    return offset + index;
}

// Lines of the fast path are never decoded; the general path's keep their copy.
bool pc_input_decoding() { return copied_line == line_number && last_decoded; }

void pc_input_set_encoding(PcEncoding encoding) {
    chosen_encoding = encoding;
    decoding = encoding == PC_ENCODING_UTF8;
    slow_only = decoding || held;
}

const char* pc_input_raw_line(std::size_t* length) {
    if (copied_line == line_number || !cursor || cursor == block_start) {
        *length = copied_line == line_number ? raw_length : 0;
        return raw_line;
    }
    // A line of the fast path: from the newline before the cursor back to the one before it.
    const char* end = cursor - 1;
    const char* start = end;
    while (start > block_start && start[-1] != '\n') start--;
    if (end > start && end[-1] == '\r') end--;
    *length = static_cast<std::size_t>(end - start);
    return start;
}

int pc_input_error() { return read_error; }

void pc_input_set_idle(void (*idle)()) { idle_hook = idle; }

uint16_t pc_wait_key() { return 0; }
