// pc_facts.h: what the emulated PC is, known alike to its model and to the program it runs:
// the sixteen standard colours, the timer's clock and the speaker's ports.
#pragma once

#include <cstdint>

#include "zyp_limits.h"

// The sixteen standard colours by number, 0x00BBGGRR with 6-bit components.
constexpr long STANDARD_COLORS[PALETTE_ENTRIES] = {
    0x000000, 0x2A0000, 0x002A00, 0x2A2A00, 0x00002A, 0x2A002A, 0x00152A, 0x2A2A2A,
    0x151515, 0x3F1515, 0x153F15, 0x3F3F15, 0x15153F, 0x3F153F, 0x153F3F, 0x3F3F3F,
};

// The 8253 timer's input clock; a channel counts it down by its divisor.
constexpr uint32_t TIMER_INPUT_HZ = 1193180;

// The speaker: timer channel 2 as a square wave, let through by the gate bits of port 0x61.
constexpr unsigned TIMER_CONTROL_PORT = 0x43;
constexpr unsigned TIMER_CHANNEL_2_PORT = 0x42;     // the divisor, low byte then high byte
constexpr unsigned SPEAKER_PORT = 0x61;
constexpr uint8_t SPEAKER_PORT_POWER_ON = 0x30;       // gates closed, the keyboard bits as the BIOS leaves them
constexpr uint8_t CHANNEL_2_SQUARE_WAVE = 0xB6;     // channel 2, low then high byte, mode 3
constexpr uint8_t SPEAKER_GATE_BITS = 0x03;         // timer gate and speaker data
