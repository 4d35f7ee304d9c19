// speaker.h: the PC speaker as timer channel 2 (ports 0x42, 0x43) gated by port 0x61.
#pragma once

#include <cstdint>

// Power-on state: divisor 0 (65536), port 0x61 = 0x30, silent.
void speaker_reset();
// Port writes and reads for 0x42, 0x43 and 0x61; other ports read 0xFF and ignore writes.
void speaker_port_write(unsigned port, uint8_t value);
uint8_t speaker_port_read(unsigned port);

// Front ends that follow the speaker (sound file, sound device): called with the clock time
// and the new frequency (0 = silent) whenever what the speaker plays changes.
using speaker_listener = void (*)(uint32_t ms, double hz);
void speaker_add_listener(speaker_listener listener);
void speaker_clear_listeners();
