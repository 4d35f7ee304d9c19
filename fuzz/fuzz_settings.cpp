// fuzz_settings.cpp: libFuzzer target for the command-line settings: the input, split at
// newlines, is the argument list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "settings_runs.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Without a display every run is headless, wherever the fuzzer is started.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PcSettings s;
    int status = parse_settings_text(reinterpret_cast<const char*>(data), size, &s);
    if (!settings_outcome_ok(status, s)) std::abort();
    return 0;
}
