// text.h: ".text" writes at a row and column of the text grid; ".cgatext" halves the column.
#pragma once

void cmd_text();
void cmd_cgatext();
