// graphics_library.h: the DOS graphics library operations the interpreter draws with.
// Each operation acts on the emulated PC's current video mode and is written to the call log.
#pragma once

#include <cstdint>

struct videoconfig {
    int16_t numxpixels;
    int16_t numypixels;
    int16_t numtextcols;
    int16_t numtextrows;
    int16_t numcolors;
    int16_t bitsperpixel;
    int16_t numvideopages;
    int16_t mode;
    int16_t adapter;
    int16_t monitor;
    int16_t memory;
};

struct xycoord {
    int16_t xcoord;
    int16_t ycoord;
};

struct rccoord {
    int16_t row;
    int16_t col;
};

// Fill controls of the shape operations and the whole-screen clear.
constexpr int16_t _GBORDER = 2;
constexpr int16_t _GFILLINTERIOR = 3;
constexpr int16_t _GCLEARSCREEN = 0;

// Adapter codes of videoconfig::adapter.
constexpr int16_t _CGA = 2;
constexpr int16_t _EGA = 4;
constexpr int16_t _VGA = 8;
constexpr int16_t _MCGA = 16;
constexpr int16_t _HGC = 32;
constexpr int16_t _OCGA = 66;
constexpr int16_t _OEGA = 68;
constexpr int16_t _OVGA = 72;

// Monitor codes of videoconfig::monitor.
constexpr int16_t _MONO = 1;
constexpr int16_t _COLOR = 2;
constexpr int16_t _ENHCOLOR = 4;
constexpr int16_t _ANALOGMONO = 8;
constexpr int16_t _ANALOGCOLOR = 16;

videoconfig* _getvideoconfig(videoconfig* config);
int16_t _setvideomode(int16_t mode);
long _remappalette(int16_t index, long value);
int16_t _selectpalette(int16_t number);

int16_t _setcolor(int16_t index);
int16_t _getcolor();
int16_t _settextcolor(int16_t index);
int16_t _gettextcolor();
long _setbkcolor(long value);
long _getbkcolor();

void _setcliprgn(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
xycoord _setvieworg(int16_t x, int16_t y);
void _setlinestyle(uint16_t mask);
void _setfillmask(const unsigned char* mask);
void _clearscreen(int16_t area);

xycoord _moveto(int16_t x, int16_t y);
int16_t _lineto(int16_t x, int16_t y);
int16_t _setpixel(int16_t x, int16_t y);
int16_t _rectangle(int16_t control, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
int16_t _ellipse(int16_t control, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
int16_t _arc(int16_t x1, int16_t y1, int16_t x2, int16_t y2,
             int16_t x3, int16_t y3, int16_t x4, int16_t y4);
int16_t _polygon(int16_t control, const xycoord* points, int16_t count);

void _settextwindow(int16_t row1, int16_t col1, int16_t row2, int16_t col2);
rccoord _settextposition(int16_t row, int16_t col);
void _outtext(const char* text);
int16_t _displaycursor(int16_t on);
