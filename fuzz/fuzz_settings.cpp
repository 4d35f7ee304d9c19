// fuzz_settings.cpp: libFuzzer target for the command-line settings: the input, split at
// newlines, is the argument list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "pc_runner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args{"zyp"};
    std::string arg;
    for (size_t i = 0; i < size; i++) {
        if (data[i] == '\n') {
            args.push_back(arg);
            arg.clear();
        } else {
            arg += static_cast<char>(data[i]);
        }
    }
    if (!arg.empty()) args.push_back(arg);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    PcSettings s;
    int status = pc_parse_settings(static_cast<int>(args.size()), argv.data(), &s);
    if (status != -1 && status != 0 && status != 2) std::abort();
    if (status == -1) {
        // What a run is given is always a known, headless display.
        const int16_t adapters[] = {0, 2, 4, 8, 16, 32, 66, 68, 72};
        const int16_t monitors[] = {1, 2, 4, 8, 16};
        bool adapter_ok = false, monitor_ok = false;
        for (int16_t a : adapters) adapter_ok |= s.adapter == a;
        for (int16_t m : monitors) monitor_ok |= s.monitor == m;
        if (!adapter_ok || !monitor_ok || !s.headless || (s.memory_kb != 64 && s.memory_kb != 256)) std::abort();
    }
    return 0;
}
