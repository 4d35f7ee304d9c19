// speaker.cpp: the 8253 channel 2 and speaker gate model.
#include "machine/speaker.h"

#include "machine/machine.h"
#include "pc_facts.h"

namespace {

constexpr int MAX_LISTENERS = 4;
speaker_listener listeners[MAX_LISTENERS];
int listener_count = 0;
double last_hz = 0;   // what the listeners were last told

double current_hz() {
    // Sounding while both gate bits are set.
    if ((machine.port61 & SPEAKER_GATE_BITS) != SPEAKER_GATE_BITS) return 0;
    unsigned divisor = machine.timer_divisor ? machine.timer_divisor : 65536u;
    return static_cast<double>(TIMER_INPUT_HZ) / divisor;
}

void notify() {
    double hz = current_hz();
    if (hz == last_hz) return;
    last_hz = hz;
    uint32_t now = machine_clock();
    for (int i = 0; i < listener_count; i++) listeners[i](now, hz);
}

}  // namespace

void speaker_reset() {
    machine.port61 = SPEAKER_PORT_POWER_ON;
    machine.timer_divisor = 0;
    machine.timer_low_next = true;
    machine.timer_low = 0;
    last_hz = 0;
}

void speaker_port_write(unsigned port, uint8_t value) {
    switch (port) {
    case TIMER_CONTROL_PORT:
        // Only channel 2 (bits 7-6 = 10) with low-then-high access is modelled; any write
        // to it restarts the byte flip-flop at the low byte.
        if ((value & 0xC0) == 0x80) machine.timer_low_next = true;
        break;
    case TIMER_CHANNEL_2_PORT:
        if (machine.timer_low_next) {
            machine.timer_low = value;
            machine.timer_low_next = false;
        } else {
            machine.timer_divisor = static_cast<uint16_t>(value << 8 | machine.timer_low);
            machine.timer_low_next = true;
            notify();
        }
        break;
    case SPEAKER_PORT:
        machine.port61 = value;
        notify();
        break;
    default: break;
    }
}

uint8_t speaker_port_read(unsigned port) {
    if (port == SPEAKER_PORT) return machine.port61;
    return 0xFF;
}

void speaker_add_listener(speaker_listener listener) {
    if (listener_count < MAX_LISTENERS) listeners[listener_count++] = listener;
}

void speaker_clear_listeners() { listener_count = 0; }
