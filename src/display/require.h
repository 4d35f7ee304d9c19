// require.h: ".require": ends a script written for another display.
#pragma once

void cmd_require();
