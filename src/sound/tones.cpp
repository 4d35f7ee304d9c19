// tones.cpp: square waves from timer channel 2 through the speaker gate.
#include "tones.h"

#include "convert.h"
#include "main_loop.h"
#include "params.h"
#include "pc_facts.h"
#include "pc_services.h"
#include "real_math.h"
#include "resets.h"

namespace {

constexpr uint16_t REFERENCE_DIVISOR = TIMER_INPUT_HZ / 440;   // 2711

int16_t tone_frequency = 0;   // fixed by ".pitch", or taken by each ".beep"

void tones_reset() { tone_frequency = 0; }
[[maybe_unused]] const bool registered = register_reset(tones_reset);

bool hook_error_signal() {
    fp_error_signal = [] {
        dos_warning("floating-point operation refused (a division by zero or a number too large): error signal",
                    nullptr);
        error_signal();
    };
    return true;
}
[[maybe_unused]] const bool hooked = hook_error_signal();

// Loads channel 2 with a divisor; returns the speaker port as it was, to switch the gate with.
int program_timer(uint16_t divisor) {
    outp(TIMER_CONTROL_PORT, CHANNEL_2_SQUARE_WAVE);
    outp(TIMER_CHANNEL_2_PORT, divisor & 0xFF);
    outp(TIMER_CHANNEL_2_PORT, divisor >> 8);
    return inp(SPEAKER_PORT);
}

int gate_off(int port_value) { return port_value & (0xFF ^ SPEAKER_GATE_BITS); }

}  // namespace

void play_tone(uint16_t frequency, uint16_t duration) {
    if (frequency == 0) {
        wait_ms(duration);
        return;
    }
    if (duration < MIN_TONE_MS) duration = MIN_TONE_MS;
    // Below 19 Hz the quotient no longer fits the 16-bit counter: play the timer's lowest tone.
    uint32_t quotient = TIMER_INPUT_HZ / frequency;
    int value = program_timer(quotient > 0xFFFF ? 0xFFFF : static_cast<uint16_t>(quotient));
    outp(SPEAKER_PORT, value | SPEAKER_GATE_BITS);
    wait_ms(duration);
    outp(SPEAKER_PORT, gate_off(value));
}

void error_signal() {
    play_tone(440, 100);
    play_tone(256, 100);
}

void silence_speaker() { outp(SPEAKER_PORT, gate_off(program_timer(REFERENCE_DIVISOR))); }

void cmd_beep(int16_t mode) {
    float length = to_single(zyp_atof(take_param(&current_token, arg_text_2, "1.0")));
    if (fp_error_taken()) return;
    const char* frequency_text = take_param(&current_token, arg_text_1, "440");
    if (mode == -1) tone_frequency = zyp_atoi(frequency_text);
    if (length > MAX_BEEP_SECONDS) length = MAX_BEEP_SECONDS;
    // A negative length would wrap to a long tone; it counts as no length at all.
    if (length < 0.0f) length = 0.0f;
    int16_t duration = trunc_to_int16(static_cast<long double>(length) * 1000.0);
    play_tone(static_cast<uint16_t>(tone_frequency), static_cast<uint16_t>(duration));
}

void cmd_pitch() {
    int16_t v = take_number(&current_token, "440");
    if (v < 0) {
        beep_mode = -1;
        tone_frequency = 0;
    } else {
        tone_frequency = v;
        beep_mode = 2;
    }
}
