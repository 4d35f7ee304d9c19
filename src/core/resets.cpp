// resets.cpp: the registered resets, run before every run of the program.
#include "resets.h"

#include <cstdlib>

#include "zyp.h"
#include "zyp_limits.h"

namespace {

// Zero-initialized before any initializer runs, so a registration may come first.
void (*resets[MAX_RESETS])();
int reset_count = 0;

}  // namespace

bool register_reset(void (*reset)()) {
    // The registrations are fixed at build time: more than the table holds is a build's fault,
    // found before any run.
    if (reset_count == MAX_RESETS) std::abort();
    resets[reset_count++] = reset;
    return true;
}

void zyp_reset() {
    for (int i = 0; i < reset_count; i++) resets[i]();
}
