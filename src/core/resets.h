// resets.h: the program's start state, put back by the resets its modules register.
#pragma once

// Adds a module's reset to those zyp_reset runs, and returns true. Called by a namespace-scope
// initializer in the file that holds the state it resets, so the linker takes the
// registration whenever it takes the state:
//     [[maybe_unused]] const bool registered = register_reset(module_reset);
bool register_reset(void (*reset)());
