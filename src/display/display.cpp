// display.cpp: display set-up and restore.
#include "display.h"

#include <cstring>

#include "pc_facts.h"
#include "pc_services.h"
#include "resets.h"

// Chooses a graphics mode for the adapter found, derives from it the extents that coordinates are
// scaled by, and later puts the earlier display state back. setup_display must run first: it fills
// display_config, which the default colours depend on, and saves the mode and colours that
// restore_display hands back.
videoconfig display_config;
const char* blank_row = BLANK_TEXT + STATUS_ROW_BLANKS;
float x_extent, y_extent, y_extent_base;

namespace {

constexpr int16_t MONO = 1;

int16_t saved_video_mode;
long saved_background;
int16_t saved_text_color;
int16_t saved_color;
int16_t saved_cga_palette;
long palette_backup[PALETTE_ENTRIES];

// Moves the start within the one string instead of copying: for 39 of 78 blanks it skips the first
// 39, and the same terminator still ends the row.
void set_blank_row(int blanks) { blank_row = BLANK_TEXT + STATUS_ROW_BLANKS - blanks; }

void load_palette() {
    // _remappalette returns the value it replaces, so one pass both loads the standard colours and
    // keeps what restore_display puts back.
    for (int16_t i = 0; i < PALETTE_ENTRIES; i++) palette_backup[i] = _remappalette(i, STANDARD_COLORS[i]);
}

void oega_steps() {
    if (display_config.monitor == MONO) {
        _setvideomode(15);
    } else {
        _setvideomode(16);
        load_palette();
    }
}

void display_reset() {
    display_config = videoconfig{};
    blank_row = BLANK_TEXT + STATUS_ROW_BLANKS;
    x_extent = y_extent = y_extent_base = 0.0f;
    saved_video_mode = 0;
    saved_background = 0;
    saved_text_color = saved_color = saved_cga_palette = 0;
    std::memset(palette_backup, 0, sizeof palette_backup);
}
[[maybe_unused]] const bool registered = register_reset(display_reset);

}  // namespace

void setup_display() {
    saved_background = _getbkcolor();
    saved_text_color = _gettextcolor();
    saved_color = _getcolor();
    set_blank_row(STATUS_ROW_BLANKS);
    _getvideoconfig(&display_config);
    saved_video_mode = display_config.mode;
    const bool mono = display_config.monitor == MONO;
    switch (display_config.adapter) {
    case _CGA:
        if (mono) {
            _setvideomode(6);
        } else {
            _setvideomode(4);
            saved_cga_palette = _selectpalette(2);
        }
        set_blank_row(STATUS_ROW_BLANKS_40);
        break;
    case _EGA:
        if (mono) {
            _setvideomode(6);
        } else {
            _setvideomode(14);
            load_palette();
        }
        oega_steps();
        break;
    case _VGA:
    case _MCGA:
    case _OVGA:
        _setvideomode(mono ? 17 : 18);
        load_palette();
        break;
    case _HGC: _setvideomode(8); break;
    case _OCGA:
        _setvideomode(64);
        set_blank_row(STATUS_ROW_BLANKS_40);
        break;
    case _OEGA: oega_steps(); break;
    default:
        dos_printf("This program requires a CGA, EGA, VGA, or Hercules graphics\n");
        dos_printf("adapter. For Hercules, please load the graphics driver first.\n");
        dos_exit(0);
    }
    // The configuration is read again because the pixel counts belong to the mode just set. An
    // extent is the last pixel, not the count: 640 columns give 639.
    _getvideoconfig(&display_config);
    x_extent = static_cast<float>(static_cast<int16_t>(display_config.numxpixels - 1));
    y_extent = static_cast<float>(static_cast<int16_t>(display_config.numypixels - 1));
    y_extent_base = y_extent;
    // Both are capped together, since cmd_aspect multiplies y_extent_base and a factor of 1 has to
    // give back this same extent.
    if (y_extent_base >= MAX_Y_EXTENT) y_extent = y_extent_base = MAX_Y_EXTENT;
}

void set_default_colors() {
    // 3 is the highest of the four indexes that cmd_color uses on these two adapters.
    int16_t index = display_config.adapter == _CGA || display_config.adapter == _OCGA ? 3 : 15;
    _setcolor(index);
    _settextcolor(index);
    _setbkcolor(0);
}

void restore_display() {
    _getvideoconfig(&display_config);
    switch (display_config.adapter) {
    case _CGA:
    case _OCGA:
        _setvideomode(saved_video_mode);
        _selectpalette(saved_cga_palette);
        break;
    case _EGA:
    case _VGA:
    case _MCGA:
    case _HGC:
    case _OEGA:
    case _OVGA:
        // The mode goes first, because setting it would undo a palette and colours restored before
        // it.
        _setvideomode(saved_video_mode);
        for (int16_t i = 0; i < PALETTE_ENTRIES; i++) _remappalette(i, palette_backup[i]);
        break;
    default: break;
    }
    _setbkcolor(saved_background);
    _settextcolor(saved_text_color);
    _setcolor(saved_color);
}
