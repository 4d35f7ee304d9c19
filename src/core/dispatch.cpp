// dispatch.cpp: the command table: each command's word, its handler and the handler's argument.
#include "dispatch.h"

#include <cstddef>
#include <cstdio>
#include <iterator>

#include "arc3.h"
#include "basic_shapes.h"
#include "colors.h"
#include "coord_reader.h"
#include "coords.h"
#include "graphics_library.h"
#include "main_loop.h"
#include "params.h"
#include "pc_services.h"
#include "point_list.h"
#include "require.h"
#include "rotated_ellipse.h"
#include "star.h"
#include "text.h"
#include "tones.h"

namespace {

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
// Apart, so that the path of a known command keeps nothing for it.
[[gnu::cold, gnu::noinline]] void unknown_command(const char* command_word) {
    std::snprintf(status_text, STATUS_TEXT_SIZE, "Unknown command '%s'", command_word);
    dos_warning("unknown command", command_word);
}
}  // namespace

const char* dispatch_word(std::size_t i) { return i < std::size(COMMANDS) ? COMMANDS[i].word : nullptr; }

void dispatch_command(char* line) {
    char* command_word = next_word_lowered(line);
    if (!command_word) return;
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
    unknown_command(command_word);
}
