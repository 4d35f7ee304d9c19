// dispatch.h: the command table.
#pragma once

#include <cstddef>

// Tokenises a command line in place, lower-cases its word and calls the command's handler,
// or puts "Unknown command '...'" into the message row.
void dispatch_command(char* line);

// The word of the table's i-th command, in the order of comparison; null past the last.
const char* dispatch_word(std::size_t i);
