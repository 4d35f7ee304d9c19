// settings_runs.h: one parse of a command line held in memory, one argument a line, and the
// outcomes a parse may have; shared by the settings fuzzer and the seed replay test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "run/pc_runner.h"

// Parses the text, split at newlines (a last argument needs none), as the arguments after
// "zyp"; returns what pc_parse_settings returns.
inline int parse_settings_text(const char* data, std::size_t size, PcSettings* s) {
    std::vector<std::string> args{"zyp"};
    std::string arg;
    for (std::size_t i = 0; i < size; i++) {
        if (data[i] == '\n') {
            args.push_back(arg);
            arg.clear();
        } else {
            arg += data[i];
        }
    }
    if (!arg.empty()) args.push_back(arg);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return pc_parse_settings(static_cast<int>(args.size()), argv.data(), s);
}

// Whether a parse ended as one may: 0 (help, version), 2 (refused), or -1 with settings a run
// can be given: a known adapter, monitor and memory, headless or in the terminal. The last
// holds only where there is no display, so the callers unset DISPLAY and WAYLAND_DISPLAY first.
inline bool settings_outcome_ok(int status, const PcSettings& s) {
    if (status == 0 || status == 2) return true;
    if (status != -1) return false;
    const int16_t adapters[] = {0, 2, 4, 8, 16, 32, 66, 68, 72};
    const int16_t monitors[] = {1, 2, 4, 8, 16};
    bool adapter_ok = false, monitor_ok = false;
    for (int16_t a : adapters) adapter_ok |= s.adapter == a;
    for (int16_t m : monitors) monitor_ok |= s.monitor == m;
    return adapter_ok && monitor_ok && (s.headless || s.terminal >= 0) && (s.memory_kb == 64 || s.memory_kb == 256);
}
