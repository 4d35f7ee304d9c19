// fuzz_script.cpp: libFuzzer target running the whole interpreter on its input as a script,
// on the display that the input's length chooses.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "pc_services.h"
#include "script_runs.h"

namespace {
std::vector<PcSettings> displays;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    displays = script_displays();
    if (displays.empty()) std::abort();
    // The PC installs its own SIGINT, SIGTERM and SIGFPE handlers on first use; doing it now,
    // before libFuzzer installs its handlers, leaves libFuzzer's in force.
    dos_signal(DOS_SIGINT, DOS_SIG_DFL);
    return 0;
}

// One display a run keeps runs fast; the length rather than the content chooses it, so most
// mutations of an input stay on its display, and padding a script moves it to another.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const PcSettings& s = displays[size % displays.size()];
    // A script ends with status 0 however it ends: anything else is a fault.
    if (run_script(s, reinterpret_cast<const char*>(data), size) != 0) std::abort();
    return 0;
}
