// record.h: the --record file, every line typed at the prompt appended to it as typed. It is the
// user's only copy of what was typed, so each line is synced, and the file holds whole lines
// only: a line that cannot be written whole is cut back out of it.
#pragma once

#include <string>

// Opens path for appending and writes header (a comment line), starting on a line of its own
// when the file's last line has no newline; false with a message, the file as it was.
bool record_open(const char* path, const char* header, std::string* error);
// Records to an open descriptor (not closed by the record); -1: none.
void record_use(int fd);
// Appends one typed line and a newline. The first failure stops the record and is kept for
// record_error; the file then ends at its last whole line.
void record_line(const char* line, std::size_t length);
// The errno of the failure that stopped the record, or 0.
int record_error();
// Stops recording and closes the file record_open opened.
void record_close();
