// pc_input.h: the source of standard input behind dos_getline, and the keyboard behind the
// key wait; the runner chooses them (a file, standard input, or text in memory for tests).
#pragma once

#include <cstddef>
#include <cstdint>

constexpr long PC_INPUT_INTERRUPTED = -2;

// Reads from a file descriptor (not closed by the input).
void pc_input_from_fd(int fd);
// Reads from each descriptor in turn, as one input (count at most MAX_SCRIPTS); names are
// the sources' names in the warnings.
void pc_input_from_fds(const int* fds, const char* const* names, std::size_t count);
// Reads from a copy-free view of memory that outlives the run.
void pc_input_from_memory(const char* data, std::size_t size);
// While a read would block, idle is called about every 16 ms (the window stays alive).
void pc_input_set_idle(void (*idle)());
// One DOS text line into *line (grown as needed, up to MAX_INPUT_LINE bytes: a longer line is
// cut there and the rest of it dropped); -1 at the end of the input, or PC_INPUT_INTERRUPTED
// when a signal was recorded before the line was complete. What was read of it then stays in
// *line, and the next call, with the same buffer, goes on with it.
long pc_input_line(char** line, std::size_t* capacity);
// For the warnings: the number of lines read since the source was chosen, and the last one
// as it was read: its length, and its first PC_INPUT_RAW_KEEP bytes.
constexpr std::size_t PC_INPUT_RAW_KEEP = 320;
long pc_input_line_number();
// Where the last line read starts: its source's name (null for standard input or memory,
// "-" in the warnings) and its number there.
const char* pc_input_line_source(long* line);
// The name of the source being read (null for standard input or memory).
const char* pc_input_source_name();
const char* pc_input_raw_line(std::size_t* length);
// The byte offset in the last line as read of its character index (as the PC sees the line).
std::size_t pc_input_char_offset(std::size_t index);
// Whether the lines are decoded from UTF-8.
bool pc_input_decoding();

// How the bytes read become the PC's characters: as they are (CP437), decoded from UTF-8, or
// UTF-8 when the source starts with a byte-order mark or its first block is valid UTF-8 with
// a character beyond ASCII and none without a code page 437 byte (AUTO). Applies to the source chosen next; a byte-order mark is
// never part of the first line.
enum PcEncoding { PC_ENCODING_CP437, PC_ENCODING_UTF8, PC_ENCODING_AUTO };
void pc_input_set_encoding(PcEncoding encoding);

// The errno of a read that failed and so ended the input (EIO, EISDIR), or 0.
int pc_input_error();
// The bytes read of the input so far, and the sources' whole size (0 when one is no file).
void pc_input_progress(uint64_t* read, uint64_t* total);

// Key wait: headless it returns 0 at once.
uint16_t pc_wait_key();

