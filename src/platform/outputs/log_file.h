// log_file.h: the call log's file, handed to the machine as its log stream while it is open.
#pragma once

#include <string>

// Starts a log to path, written whole or not at all (output_file.h); false with a message.
bool log_file_open(const char* path, std::string* error);
// Ends the log: nothing more is logged. False with a message when it could not be written
// (the old file stays).
bool log_file_finish(std::string* error);
// Replaces the target by the log finished; false with a message, the old file kept.
bool log_file_commit(std::string* error);
// Drops a log being written.
void log_file_abandon();
