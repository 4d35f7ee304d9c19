// coord_reader.h: coordinates taken from the rest of a line and from the lines that follow,
// and ".trace", which shows the reading in the message row.
#pragma once

#include <cstdint>

// Stores the next coordinate of the list (0 to 32767), or -1 when the list has ended.
void next_coordinate(int16_t* slot);
// 0 for a token of zeros only (or empty), else its integer conversion, with 0 then meaning
// "not a number" and so -1.
int16_t parse_coordinate(const char* token);
// Reads a continuation line into line_buffer; false at the end of the input or when the
// pending line was handed back instead.
bool read_next_line();

// The command line that ended a list, kept for the main loop to run next.
void set_pending_line(const char* text);
void clear_pending_line();
// Moves a pending line into line_buffer; false when there is none.
bool take_pending_line();

void cmd_trace();
