// dispatch.cpp: the command table, the tokeniser and the parameter convention.
#include "dispatch.h"

#include <cstdio>
#include <cstring>

#include "arc3.h"
#include "basic_shapes.h"
#include "colors.h"
#include "coord_reader.h"
#include "coords.h"
#include "graphics_library.h"
#include "main_loop.h"
#include "point_list.h"
#include "require.h"
#include "rotated_ellipse.h"
#include "star.h"
#include "text.h"
#include "tones.h"

const char* const token_delimiters = " ,\t";
char* command_word = nullptr;
char* current_token = nullptr;
char* second_token = nullptr;
char arg_text_1[ARG_TEXT_SIZE];
char arg_text_2[ARG_TEXT_SIZE];

namespace {

char* token_position = nullptr;   // where the next call without a text goes on

void cmd_init(int16_t) { _clearscreen(_GCLEARSCREEN); }
void cmd_bye(int16_t) { quit_now(0); }

using handler = void (*)(int16_t);
constexpr int16_t USES_BEEP_MODE = -32768;   // the argument is the current beep_mode

struct Command {
    const char* word;
    handler run;
    int16_t argument;
};

// In the order of comparison.
const Command COMMANDS[] = {
    {".init", cmd_init, 0},
    {".dot", [](int16_t) { cmd_dot(); }, 0},
    {".line", [](int16_t) { cmd_line(); }, 0},
    {".box", cmd_box, _GBORDER},
    {".fbox", cmd_box, _GFILLINTERIOR},
    {".arc3", [](int16_t) { cmd_arc3(); }, 0},
    {".ellipse", cmd_ellipse, _GBORDER},
    {".fellipse", cmd_ellipse, _GFILLINTERIOR},
    {".circle", cmd_circle, _GBORDER},
    {".fcircle", cmd_circle, _GFILLINTERIOR},
    {".polygon", cmd_polygon, _GBORDER},
    {".fpolygon", cmd_polygon, _GFILLINTERIOR},
    {".star", cmd_star, _GBORDER},
    {".fstar", cmd_star, _GFILLINTERIOR},
    {".beep", cmd_beep, USES_BEEP_MODE},
    {".pitch", [](int16_t) { cmd_pitch(); }, 0},
    {".text", [](int16_t) { cmd_text(); }, 0},
    {".bye", cmd_bye, 0},
    {".color", cmd_color, TARGET_FOREGROUND},
    {".backdrop", cmd_color, TARGET_BACKGROUND},
    {".aspect", [](int16_t) { cmd_aspect(); }, 0},
    {".cgatext", [](int16_t) { cmd_cgatext(); }, 0},
    {".trace", [](int16_t) { cmd_trace(); }, 0},
    {".wave", [](int16_t) { cmd_wave(); }, 0},
    {".require", [](int16_t) { cmd_require(); }, 0},
};
}  // namespace

char* next_token(char* text, const char* delimiters) {
    // Each byte's class for the delimiter set, rebuilt only when another set is asked for: the
    // NUL ends both the skip and the token in the one test of each loop.
    enum : uint8_t { PART, DELIMITER, END };
    static const char* table_for = nullptr;
    static uint8_t byte_class[256];
    if (delimiters != table_for) {
        std::memset(byte_class, PART, sizeof byte_class);
        for (const unsigned char* d = reinterpret_cast<const unsigned char*>(delimiters); *d; d++) byte_class[*d] = DELIMITER;
        byte_class[0] = END;
        table_for = delimiters;
    }
    unsigned char* p = reinterpret_cast<unsigned char*>(text ? text : token_position);
    if (!p) return nullptr;
    while (byte_class[*p] == DELIMITER) p++;
    if (!*p) {
        token_position = nullptr;
        return nullptr;
    }
    unsigned char* end = p;
    while (byte_class[*end] == PART) end++;
    if (*end) {
        *end = '\0';
        token_position = reinterpret_cast<char*>(end + 1);
    } else {
        token_position = nullptr;
    }
    return reinterpret_cast<char*>(p);
}

const char* param_text(const char* token, char* buffer, const char* default_text) {
    const char* text = token ? token : default_text;
    // One pass: copied while it fits, or else used as it stands.
    for (std::size_t i = 0; i < ARG_TEXT_SIZE; i++) {
        buffer[i] = text[i];
        if (!text[i]) return buffer;
    }
    return text;
}

const char* take_param(char** token, char* buffer, const char* default_text) {
    *token = next_token(nullptr, token_delimiters);
    return param_text(*token, buffer, default_text);
}

const char* take_word(char** token, char* buffer, const char* default_text, bool upper) {
    *token = next_token(nullptr, token_delimiters);
    if (*token) {
        for (char* p = *token; *p; p++) {
            if (upper && *p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
            if (!upper && *p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p - 'A' + 'a');
        }
    }
    return param_text(*token, buffer, default_text);
}

void dispatch_command(char* line) {
    command_word = next_token(line, token_delimiters);
    if (!command_word) return;
    for (char* p = command_word; *p; p++)
        if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p - 'A' + 'a');
    for (const Command& c : COMMANDS) {
        // Compared in place a byte at a time, the letter after the dot first: it settles most
        // comparisons, and the rest are words of a few letters.
        if (c.word[1] != command_word[1]) continue;
        std::size_t i = 2;
        while (c.word[i] != '\0' && c.word[i] == command_word[i]) i++;
        if (c.word[i] == command_word[i]) {
            c.run(c.argument == USES_BEEP_MODE ? beep_mode : c.argument);
            return;
        }
    }
    std::snprintf(status_text, STATUS_TEXT_SIZE, "Unknown command '%s'", command_word);
}

void dispatch_reset() {
    token_position = nullptr;
    command_word = current_token = second_token = nullptr;
    arg_text_1[0] = arg_text_2[0] = '\0';
}
