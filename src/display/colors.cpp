// colors.cpp: the colour commands: a name of the reference's sixteen, and its mapping on each
// adapter.
#include "colors.h"

#include <cstring>

#include "display.h"
#include "graphics_library.h"
#include "params.h"
#include "pc_facts.h"
#include "pc_services.h"
#include "reference.h"
#include "tones.h"

namespace {

// Turns a colour name from the script into an index and a colour value, then bends both to what
// the current adapter can show. The foreground is set by index, for drawing and text alike, while
// the background is set by value, so an index changed in an adapter's case has no effect on the
// background. A target that is neither leaves the colours alone.
constexpr int16_t LTGREEN = 10, LTRED = 12, WHITE = 15;
constexpr long WHITE_VALUE = STANDARD_COLORS[WHITE];

}  // namespace

void cmd_color(int16_t target) {
    const char* name = take_word(&current_token, arg_text_2, "WHITE", true);
    int16_t index = -1;
    long value = 0;
    for (const ReferenceColor& c : reference_colors())
        if (std::strcmp(name, c.name) == 0) {
            index = c.index;
            value = c.value;
            break;
        }
    // An index still at -1 means that no name matched; white or black then stands in, and the
    // mapping below goes on with it.
    if (index < 0) {
        dos_warning("unknown colour name: error signal", current_token);
        error_signal();
        index = target == TARGET_FOREGROUND ? WHITE : 0;
        value = target == TARGET_FOREGROUND ? WHITE_VALUE : 0;
    }
    _getvideoconfig(&display_config);
    switch (display_config.adapter) {
    // By the quarter rule an index of 9 becomes 2 and one of 14 becomes 3, so the result stays
    // within 0 to 3.
    case _CGA:
    case _OCGA:
        // Four indexes: the colours of CGA palette 2 by value, the rest by a quarter of the index.
        if (value == STANDARD_COLORS[0])
            index = 0;
        else if (value == STANDARD_COLORS[LTGREEN])
            index = 1;
        else if (value == STANDARD_COLORS[LTRED])
            index = 2;
        else if (value == WHITE_VALUE)
            index = 3;
        else
            index = static_cast<int16_t>(index >> 2);
        break;
    case _EGA:
    case _OEGA:
    case _VGA:
    case _MCGA:
    case _OVGA: break;
    case _HGC:
        if (value != 0) {
            index = WHITE;
            value = WHITE_VALUE;
        }
        break;
    default:
        index = target == TARGET_FOREGROUND ? WHITE : 0;
        value = target == TARGET_FOREGROUND ? WHITE_VALUE : 0;
        break;
    }
    if (target == TARGET_FOREGROUND) {
        _setcolor(index);
        _settextcolor(index);
    } else if (target == TARGET_BACKGROUND) {
        _setbkcolor(value);
    }
}
