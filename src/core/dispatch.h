// dispatch.h: the command table.
#pragma once

// Tokenises a command line in place, lower-cases its word and calls the command's handler,
// or puts "Unknown command '...'" into the message row.
void dispatch_command(char* line);
