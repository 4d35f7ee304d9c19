// main_loop.cpp: the program's entry, its read loop, the status rows and its ends.
#include "main_loop.h"

#include <cstring>

#include "coord_reader.h"
#include "coords.h"
#include "arc3.h"
#include "dispatch.h"
#include "display.h"
#include "graphics_library.h"
#include "pc_services.h"
#include "point_list.h"
#include "real_math.h"
#include "tones.h"
#include "zyp.h"

char* line_buffer = nullptr;
std::size_t line_buffer_capacity = 0;
alignas(32) char status_text[STATUS_TEXT_SIZE];
alignas(32) char row_scratch[ROW_TEXT_SIZE];
int16_t beep_mode = -1;
int16_t cgatext_enabled = 0;
int16_t trace_enabled = 0;

namespace {

// Padded with NULs to 16 bytes and copied whole: one store that the text output reads back in
// one piece, where a copy of the five bytes alone is made of stores it would wait for.
alignas(16) constexpr char PROMPT_TEXT[16] = "ZYP>";
constexpr uint16_t REFERENCE_DIVISOR = TIMER_INPUT_HZ / 440;   // 2711

// Programs channel 2 back to 440 Hz and takes the speaker off the timer.
void silence_speaker() {
    outp(0x43, 0xB6);
    outp(0x42, REFERENCE_DIVISOR & 0xFF);
    outp(0x42, REFERENCE_DIVISOR >> 8);
    int value = inp(0x61);
    outp(0x61, value & 0xFC);
}

void install_handler(int signal_number, const char* failure) {
    if (dos_signal(signal_number, quit_now) == DOS_SIG_ERR) {
        dos_eprintf("%s", failure);
        dos_abort();
    }
}

constexpr uint64_t ONES = 0x0101010101010101ull;
bool has_nul(uint64_t bytes) { return ((bytes - ONES) & ~bytes & (ONES << 7)) != 0; }
static_assert(STATUS_TEXT_SIZE % 16 == 0);

}  // namespace

void set_status_text(const char* text) {
    if (text == line_buffer && line_buffer_capacity >= STATUS_TEXT_SIZE) {
        // The line buffer holds at least as many bytes as the message row: copied in 16-byte
        // pieces, the way it was just stored (a wider load straddling two of those stores
        // would wait for both), up to the piece that holds its end.
        for (std::size_t i = 0; i < STATUS_TEXT_SIZE; i += 16) {
            uint64_t lo, hi;
            std::memcpy(&lo, text + i, 8);
            std::memcpy(&hi, text + i + 8, 8);
            std::memcpy(status_text + i, &lo, 8);
            std::memcpy(status_text + i + 8, &hi, 8);
            if (has_nul(lo) || has_nul(hi)) break;
        }
        status_text[STATUS_TEXT_SIZE - 1] = '\0';
        return;
    }
    std::size_t n = 0;
    for (; n < STATUS_TEXT_SIZE - 1 && text[n] != '\0'; n++) status_text[n] = text[n];
    status_text[n] = '\0';
}

void show_status() {
    // The whole buffer, NUL included, in a few aligned moves.
    std::memcpy(row_scratch, blank_row, ROW_TEXT_SIZE);
    _settextposition(22, 0);
    _outtext(row_scratch);
    _settextposition(22, 0);
    _outtext(status_text);
    _settextposition(23, 0);
    _outtext(row_scratch);
    _settextposition(23, 0);
    std::memcpy(row_scratch, PROMPT_TEXT, sizeof PROMPT_TEXT);
    _outtext(row_scratch);
    _settextposition(23, 5);
    _displaycursor(1);
}

void wait_ms(uint32_t milliseconds) {
    uint32_t target = dos_clock_ms() + milliseconds;
    for (;;) {
        uint32_t now = dos_clock_ms();
        if (static_cast<int32_t>(now) >= static_cast<int32_t>(target)) return;
        dos_idle_until(target);
    }
}

uint16_t wait_for_key() { return bios_wait_key(); }

void quit_after_key() {
    silence_speaker();
    wait_for_key();
    restore_display();
    dos_exit(0);
}

void quit_now(int) {
    dos_signal(DOS_SIGINT, DOS_SIG_IGN);
    dos_signal(DOS_SIGBREAK, DOS_SIG_IGN);
    silence_speaker();
    restore_display();
    dos_exit(0);
}

void lay_out_screen() {
    setup_display();
    set_default_colors();
    _setcliprgn(0, 0, static_cast<int16_t>(static_cast<int>(x_extent)),
                static_cast<int16_t>(static_cast<int>(y_extent) - 60));
    _setvieworg(0, 0);
    _setlinestyle(0xFFFF);
    _settextwindow(0, 0, 23, 79);
    std::strcpy(status_text, blank_row);
}

void zyp_main() {
    beep_mode = -1;
    install_handler(DOS_SIGINT, "Can't set CTRL-C interrupt - see DOS manual.\n");
    install_handler(DOS_SIGABRT, "Can't set abort on certain errors - see DOS manual.\n");
    install_handler(DOS_SIGFPE, "Can't check for floating point errors - see DOS manual.\n");
    dos_printf("Plotwerk  \"ZYP\" 1.0 for the emulated PC\n");
    wait_ms(600);
    cgatext_enabled = 0;
    trace_enabled = 0;
    lay_out_screen();
    show_status();

    // A command line that ended a coordinate list runs next, as if it had just been read.
    while (take_pending_line() || dos_getline(&line_buffer, &line_buffer_capacity) >= 0) {
        if (line_buffer[0] == '\0' || line_buffer[0] == '#') continue;
        if (line_buffer[0] == '.') {
            set_status_text(line_buffer);
            dispatch_command(line_buffer);
        } else {
            set_status_text("Bad command syntax");
        }
        show_status();
    }
    quit_after_key();
}

void main_loop_reset() {
    status_text[0] = '\0';
    row_scratch[0] = '\0';
    beep_mode = -1;
    cgatext_enabled = 0;
    trace_enabled = 0;
}

void zyp_reset() {
    main_loop_reset();
    dispatch_reset();
    display_reset();
    coords_reset();
    tones_reset();
    real_math_reset();
    coord_reader_reset();
    point_list_reset();
    arc3_reset();
}
