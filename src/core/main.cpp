// main.cpp: the zyp command: the run time's start-up runs the interpreter on the emulated PC.
#include "pc_services.h"
#include "zyp.h"

int main(int argc, char** argv) { return dos_start(argc, argv, zyp_main, zyp_reset); }
