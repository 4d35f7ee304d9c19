// adapters.cpp: look-ups in the adapter and monitor tables.
#include "machine/adapters.h"

#include <cstring>

// Scans ADAPTERS and MONITORS in table order, the first match winning, and gives null for an
// unknown code, which the functions below turn into 0, false, "?" or a default monitor.
const AdapterInfo* adapter_info(int16_t code) {
    for (const AdapterInfo& a : ADAPTERS)
        if (a.code == code) return &a;
    return nullptr;
}

const MonitorInfo* monitor_info(int16_t code) {
    for (const MonitorInfo& m : MONITORS)
        if (m.code == code) return &m;
    return nullptr;
}

int16_t adapter_memory_kb(int16_t code, int16_t memory_setting) {
    const AdapterInfo* a = adapter_info(code);
    if (!a) return 0;
    // MEMORY_OF_SETTINGS in the table means the size is not fixed by the adapter, so the caller's
    // setting is returned unchanged.
    return a->memory_kb == MEMORY_OF_SETTINGS ? memory_setting : a->memory_kb;
}

bool adapter_accepts_mode(int16_t code, int16_t monitor, int mode) {
    const AdapterInfo* a = adapter_info(code);
    if (!a || mode <= 0) return false;
    // A monitor's own list replaces the general one rather than adding to it; if its first entry
    // is 0 it counts as empty and a->modes applies.
    const int16_t* modes = monitor == _MONO && a->mono_modes[0]    ? a->mono_modes
                           : monitor == _COLOR && a->color_modes[0] ? a->color_modes
                                                                    : a->modes;
    // A zero ends a shorter list; a full one stops at the bound, tested before the entry is read.
    for (int i = 0; i < MAX_ADAPTER_MODES && modes[i]; i++)
        if (modes[i] == mode) return true;
    return false;
}

const char* adapter_name_of(int16_t code) {
    const AdapterInfo* a = adapter_info(code);
    return a ? a->name : "?";
}

const char* monitor_name_of(int16_t code) {
    const MonitorInfo* m = monitor_info(code);
    return m ? m->name : "?";
}

// The match is case-sensitive, and *code is written only when it succeeds.
bool adapter_code_of(const char* name, int16_t* code) {
    for (const AdapterInfo& a : ADAPTERS)
        if (std::strcmp(a.name, name) == 0) return *code = a.code, true;
    return false;
}

bool monitor_code_of(const char* name, int16_t* code) {
    for (const MonitorInfo& m : MONITORS)
        if (std::strcmp(m.name, name) == 0) return *code = m.code, true;
    return false;
}

int16_t adapter_usual_monitor(int16_t adapter) {
    const AdapterInfo* a = adapter_info(adapter);
    return a ? a->usual_monitor : _ANALOGCOLOR;
}
