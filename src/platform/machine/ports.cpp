// ports.cpp: the PC's I/O ports as the program reaches them (the timer's channel 2 and the
// speaker gate, machine/speaker.cpp), each access in the call log.
#include "pc_services.h"

#include "machine/speaker.h"
#include "machine/call_log.h"

int outp(unsigned port, int value) {
    if (call_log_file) call_log("outp(0x%02X, 0x%02X)", port & 0xFFFF, value & 0xFF);
    speaker_port_write(port, static_cast<uint8_t>(value));
    return value;
}

int inp(unsigned port) {
    int value = speaker_port_read(port);
    if (call_log_file) call_log("inp(0x%02X) = 0x%02X", port & 0xFFFF, value);
    return value;
}
