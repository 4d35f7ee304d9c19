// tones.cpp: square waves from timer channel 2 through the speaker gate.
#include "tones.h"

#include "convert.h"
#include "dispatch.h"
#include "main_loop.h"
#include "pc_services.h"
#include "real_math.h"

int16_t tone_frequency = 0;
int16_t tone_duration = 0;

void play_tone(uint16_t frequency, uint16_t duration) {
    if (frequency == 0) {
        wait_ms(duration);
        return;
    }
    if (duration < MIN_TONE_MS) duration = MIN_TONE_MS;
    outp(0x43, 0xB6);
    // Below 19 Hz the quotient no longer fits the 16-bit counter: play the timer's lowest tone.
    uint32_t quotient = TIMER_CLOCK_HZ / frequency;
    uint16_t divisor = quotient > 0xFFFF ? 0xFFFF : static_cast<uint16_t>(quotient);
    outp(0x42, divisor & 0xFF);
    outp(0x42, divisor >> 8);
    int value = inp(0x61);
    outp(0x61, value | 3);
    wait_ms(duration);
    outp(0x61, value & 0xFC);
}

void error_signal() {
    play_tone(440, 100);
    play_tone(256, 100);
}

void cmd_beep(int16_t mode) {
    float length = to_single(zyp_atof(take_param(&current_token, arg_text_2, "1.0")));
    if (fp_error_taken()) return;
    const char* frequency_text = take_param(&current_token, arg_text_1, "440");
    if (mode == -1) tone_frequency = zyp_atoi(frequency_text);
    if (length > MAX_BEEP_SECONDS) length = MAX_BEEP_SECONDS;
    // A negative length would wrap to a long tone; it counts as no length at all.
    if (length < 0.0f) length = 0.0f;
    tone_duration = trunc_to_int16(static_cast<long double>(length) * 1000.0);
    play_tone(static_cast<uint16_t>(tone_frequency), static_cast<uint16_t>(tone_duration));
}

void cmd_pitch() {
    int16_t v = zyp_atoi(take_param(&current_token, arg_text_1, "440"));
    if (v < 0) {
        beep_mode = -1;
        tone_frequency = 0;
    } else {
        tone_frequency = v;
        beep_mode = 2;
    }
}

void tones_reset() {
    tone_frequency = 0;
    tone_duration = 0;
}
