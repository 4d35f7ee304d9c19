// x_errors.h: keeps X protocol errors and a lost X connection from ending the program (see
// x_errors.cpp).
#pragma once

// Installs the handlers; call before SDL_Init.
void x_errors_survive();
// Lets Xlib carry on when the connection of display (an X Display*) breaks, instead of
// exiting; false where this Xlib cannot (before libX11 1.7).
bool x_errors_watch(void* display);
// Whether an X connection broke. From then on nothing may touch it.
bool x_display_lost();
// While set, a broken connection calls escape (which must not return) instead of going back
// into Xlib: calls that wait for an event of their own would wait on the dead connection for
// ever. Only on the thread that set it.
void x_errors_escape_to(void (*escape)());
// The program's own window (an X Window of display), and whether another program destroyed it:
// looked into only after an X error, the one sign such a window gives.
void x_errors_own_window(void* display, unsigned long window);
bool x_window_destroyed();
