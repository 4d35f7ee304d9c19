// output_file.h: an output file written whole or not at all: a temporary file beside the
// target, renamed over it once complete (without fsync: running the script again makes it
// again), or removed on failure.
#pragma once

#include <sys/types.h>

#include <climits>
#include <cstdio>
#include <string>

struct OutputFile {
    int fd = -1;                  // where the content goes while it is written
    std::FILE* stream = nullptr;  // over fd, once asked for
    int kind = 0;                 // how it is committed (output_file.cpp)
    int target_fd = -1;           // a target that is one of the process's descriptors
    bool named_temp = false;      // the temporary file has a name (no O_TMPFILE here)
    bool replacing = false;       // the target was there when it was opened
    char target[PATH_MAX] = "";   // the file finally written: symbolic links followed
    char temp[PATH_MAX] = "";
};

// Prepares to write path, creating nothing visible: a regular file (or a missing one) is
// written to a temporary file in its folder and renamed over it; a FIFO, a device or one of
// the process's descriptors (/dev/stdout, or "-") is opened once and written directly: at the
// commit from a spool file, or with live as it goes (a log someone follows). False with a
// message when path cannot be written.
bool output_open(OutputFile* out, const char* path, std::string* error, bool live = false);
// A buffered stream over the output (the output keeps it: commit or abandon closes it).
std::FILE* output_stream(OutputFile* out);
// Makes the content the target's; false with a message, the target untouched, on failure.
// Either way the output is closed.
bool output_commit(OutputFile* out, std::string* error);
// Drops whatever was written; the target is untouched.
void output_abandon(OutputFile* out);

// Writes all of data to fd, a stream (a pipe, a FIFO, a terminal) or a file. Once a signal has
// arrived the run is ending, and a write that would block is given up rather than wait for a
// reader that may never read again: false with errno EPIPE, and output_stream_given_up() says
// so from then on. False with errno for any other failure.
bool output_write_stream(int fd, const void* data, size_t size);
bool output_stream_given_up();
// The text for a failure's errno: strerror's, or what a write given up means.
const char* output_error_text(int e);
// A new run: no stream given up.
void output_stream_reset();

// Whether two paths name the same file: by device and inode where they exist, by the folder
// and name they resolve to otherwise ("./a" and "a" are one file).
bool output_same_file(const char* a, const char* b);
// The same test between a path and an open descriptor (a script read from standard input).
bool output_same_as_fd(const char* path, int fd);
// Whether path names standard output ("-", /dev/stdout, /dev/fd/1).
bool output_to_stdout(const char* path);
// Whether path reaches a terminal (standard output on one, /dev/tty): no place for binary data.
bool output_is_terminal(const char* path);
// Whether path's name ends in extension (".wav"), in any case: the formats go by it.
bool output_has_extension(const char* path, const char* extension);
