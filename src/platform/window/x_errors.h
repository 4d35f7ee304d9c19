// x_errors.h: keeps X protocol errors from ending the program (see x_errors.cpp).
#pragma once

// Installs the handler; call before SDL_Init.
void x_errors_survive();
