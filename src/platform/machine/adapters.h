// adapters.h: the graphics adapters and monitors the emulated PC can have, one row each: what
// the settings name, what the graphics library reports and which modes the machine accepts.
#pragma once

#include <cstdint>

#include "graphics_library.h"

constexpr int16_t NO_ADAPTER = 0;
// An adapter's memory_kb when the --memory setting chooses it (the EGA's 64 or 256 KB).
constexpr int16_t MEMORY_OF_SETTINGS = -1;
constexpr int MAX_ADAPTER_MODES = 8;

struct AdapterInfo {
    int16_t code;            // videoconfig::adapter
    const char* name;        // of --adapter
    int16_t usual_monitor;   // when none is named
    int16_t memory_kb;       // video memory, or MEMORY_OF_SETTINGS
    // The graphics modes accepted (besides the monitor's text mode), 0 ending a short list;
    // on a colour (not enhanced) monitor and on a monochrome one the EGA has fewer.
    int16_t modes[MAX_ADAPTER_MODES];
    int16_t color_modes[MAX_ADAPTER_MODES];   // empty: as modes
    int16_t mono_modes[MAX_ADAPTER_MODES];    // empty: as modes
};

// In the order of --help; "none" last.
constexpr AdapterInfo ADAPTERS[] = {
    {_CGA, "cga", _COLOR, 16, {4, 6}, {}, {}},
    {_EGA, "ega", _ENHCOLOR, MEMORY_OF_SETTINGS, {4, 6, 14, 16}, {4, 6, 14}, {15}},
    {_VGA, "vga", _ANALOGCOLOR, 256, {4, 6, 14, 15, 16, 17, 18}, {}, {}},
    {_MCGA, "mcga", _ANALOGCOLOR, 64, {4, 6, 17, 18}, {}, {}},
    {_HGC, "hgc", _MONO, 64, {8}, {}, {}},
    {_OCGA, "ocga", _COLOR, 32, {4, 6, 64}, {}, {}},
    {_OEGA, "oega", _ENHCOLOR, MEMORY_OF_SETTINGS, {4, 6, 14, 16}, {4, 6, 14}, {15}},
    {_OVGA, "ovga", _ANALOGCOLOR, 256, {4, 6, 14, 15, 16, 17, 18}, {}, {}},
    {NO_ADAPTER, "none", _ANALOGCOLOR, 0, {}, {}, {}},
};

struct MonitorInfo {
    int16_t code;            // videoconfig::monitor
    const char* name;        // of --monitor
    bool monochrome;         // grey levels of one phosphor, not colours
};

constexpr MonitorInfo MONITORS[] = {
    {_MONO, "mono", true},
    {_COLOR, "color", false},
    {_ENHCOLOR, "enhanced", false},
    {_ANALOGMONO, "analog-mono", true},
    {_ANALOGCOLOR, "analog-color", false},
};

// The row of an adapter or a monitor code; null for a code not in the table.
const AdapterInfo* adapter_info(int16_t code);
const MonitorInfo* monitor_info(int16_t code);
// The video memory of an adapter given the --memory setting.
int16_t adapter_memory_kb(int16_t code, int16_t memory_setting);
// Whether the adapter on the monitor accepts a graphics mode (text modes are the monitor's).
bool adapter_accepts_mode(int16_t code, int16_t monitor, int mode);
// An adapter's or a monitor's name as the settings take it, "?" for a code not in the table.
const char* adapter_name_of(int16_t code);
const char* monitor_name_of(int16_t code);
// The code of an adapter or monitor by its name as the settings take it; false for none.
bool adapter_code_of(const char* name, int16_t* code);
bool monitor_code_of(const char* name, int16_t* code);
// The monitor an adapter comes with when none is named.
int16_t adapter_usual_monitor(int16_t adapter);
