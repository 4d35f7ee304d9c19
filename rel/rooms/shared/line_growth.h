// line_growth.h: how a buffer that holds lines of any length grows, wherever one is kept.
#pragma once

#include <cstddef>
#include <cstdlib>

#include "zyp_limits.h"

// Makes *buffer hold at least needed bytes: doubled from LINE_BUFFER_SIZE, never past
// MAX_INPUT_LINE, the longest line kept. False, the buffer as it was, when memory runs out or
// needed is beyond that bound.
inline bool grow_line_buffer(char** buffer, std::size_t* capacity, std::size_t needed) {
    if (needed <= *capacity) return true;
    if (needed > MAX_INPUT_LINE) return false;
    std::size_t size = *capacity ? *capacity : LINE_BUFFER_SIZE;
    while (size < needed) size *= 2;
    if (size > MAX_INPUT_LINE) size = MAX_INPUT_LINE;
    char* p = static_cast<char*>(std::realloc(*buffer, size));
    if (!p) return false;
    *buffer = p;
    *capacity = size;
    return true;
}
