// script_runs.h: one whole in-process run of the interpreter on a script held in memory, and
// the displays a script is tried on; shared by the script fuzzer and the corpus replay test.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "dos/pc_input.h"
#include "run/pc_runner.h"
#include "zyp.h"

// Command lines of the displays: every adapter with its usual monitor, plus the other
// monitors and the small EGA, which take other modes and colour mappings.
inline const std::vector<std::vector<const char*>>& script_display_options() {
    static const std::vector<std::vector<const char*>> options = {
        {"--adapter=vga"},  {"--adapter=ega"},  {"--adapter=cga"},  {"--adapter=mcga"},
        {"--adapter=hgc"},  {"--adapter=ocga"}, {"--adapter=oega"}, {"--adapter=ovga"},
        {"--adapter=ega", "--monitor=mono"},    {"--adapter=ega", "--memory=64"},
        {"--adapter=ega", "--monitor=color"},   {"--adapter=cga", "--monitor=mono"},
        {"--adapter=vga", "--monitor=mono"},    {"--adapter=oega", "--monitor=mono"},
        {"--adapter=none"},
    };
    return options;
}

// The settings of each display: headless, virtual clock, no file written.
inline std::vector<PcSettings> script_displays() {
    std::vector<PcSettings> displays;
    for (const auto& opts : script_display_options()) {
        std::vector<char*> argv{const_cast<char*>("zyp")};
        for (const char* o : opts) argv.push_back(const_cast<char*>(o));
        PcSettings s;
        if (pc_parse_settings(static_cast<int>(argv.size()), argv.data(), &s) != -1) continue;
        s.default_picture = false;
        displays.push_back(s);
    }
    return displays;
}

inline std::string script_display_name(const PcSettings& s) {
    return "adapter " + std::to_string(s.adapter) + " monitor " + std::to_string(s.monitor) + " memory " +
           std::to_string(s.memory_kb);
}

// Runs the program from its start state on the script; returns the exit status.
inline int run_script(const PcSettings& settings, const char* data, std::size_t size) {
    pc_input_from_memory(data, size);
    int status = pc_run(settings, zyp_main, zyp_reset);
    pc_input_from_memory(nullptr, 0);
    return status;
}
