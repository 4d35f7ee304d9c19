// pc_input.h: the source of standard input behind dos_getline, and the keyboard behind the
// key wait; the runner chooses them (a file, standard input, or text in memory for tests).
#pragma once

#include <cstddef>
#include <cstdint>

// Thrown by dos_exit and caught by the runner, which completes the outputs.
struct DosExit {
    int status;
};

constexpr long PC_INPUT_INTERRUPTED = -2;

// Reads from a file descriptor (not closed by the input).
void pc_input_from_fd(int fd);
// Reads from a copy-free view of memory that outlives the run.
void pc_input_from_memory(const char* data, std::size_t size);
// While a read would block, idle is called about every 16 ms (the window stays alive).
void pc_input_set_idle(void (*idle)());
// One DOS text line into *line (grown as needed, up to MAX_INPUT_LINE bytes: a longer line is
// cut there and the rest of it dropped); -1 at the end of the input, or PC_INPUT_INTERRUPTED
// when a signal was recorded before the line was complete. What was read of it then stays in
// *line, and the next call, with the same buffer, goes on with it.
long pc_input_line(char** line, std::size_t* capacity);
bool pc_input_eof();
// The errno of a read that failed and so ended the input (EIO, EISDIR), or 0.
int pc_input_error();

// Key wait: headless it returns 0 at once.
uint16_t pc_wait_key();

