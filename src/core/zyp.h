// zyp.h: the interpreter as the emulated PC runs it.
#pragma once

// The program: start-up, the read loop and one of the two ends (never returns normally;
// every end goes through dos_exit).
void zyp_main();
// Puts every module's state back to the program's start state, by the resets the modules
// registered (resets.h).
void zyp_reset();
