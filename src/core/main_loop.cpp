// main_loop.cpp: the program's entry, its read loop, the status rows and its ends.
#include "main_loop.h"

#include <cstring>

#include "byte_pieces.h"
#include "coord_reader.h"
#include "dispatch.h"
#include "display.h"
#include "graphics_library.h"
#include "pc_services.h"
#include "resets.h"
#include "tones.h"
#include "zyp.h"

char* line_buffer = nullptr;
std::size_t line_buffer_capacity = 0;
alignas(32) char status_text[STATUS_TEXT_SIZE];
int16_t beep_mode = -1;
int16_t cgatext_enabled = 0;
int16_t trace_enabled = 0;

namespace {

// Padded with NULs to 16 bytes: the text output reads it in one piece.
alignas(16) constexpr char PROMPT_TEXT[16] = "ZYP>";

void install_handler(int signal_number, const char* failure) {
    if (dos_signal(signal_number, quit_now) == DOS_SIG_ERR) {
        dos_eprintf("%s", failure);
        dos_abort();
    }
}

static_assert(STATUS_TEXT_SIZE % 16 == 0);

void main_loop_reset() {
    status_text[0] = '\0';
    beep_mode = -1;
    cgatext_enabled = 0;
    trace_enabled = 0;
}
[[maybe_unused]] const bool registered = register_reset(main_loop_reset);

}  // namespace

void set_status_text(const char* text) {
    if (text == line_buffer && line_buffer_capacity >= STATUS_TEXT_SIZE) {
        // The line buffer holds at least as many bytes as the message row: copied in 16-byte
        // pieces, the way it was just stored (a wider load straddling two of those stores
        // would wait for both), up to the piece that holds its end.
        for (std::size_t i = 0; i < STATUS_TEXT_SIZE; i += 16) {
            const bytes16 v = bytes16_load(text + i);
            bytes16_store(status_text + i, v);
            if (bytes16_eq_mask(v, bytes16_zero())) break;
        }
        status_text[STATUS_TEXT_SIZE - 1] = '\0';
        return;
    }
    std::size_t n = 0;
    for (; n < STATUS_TEXT_SIZE - 1 && text[n] != '\0'; n++) status_text[n] = text[n];
    status_text[n] = '\0';
}

void show_status() {
    _settextposition(MESSAGE_ROW, 0);
    _outtext(blank_row);
    _settextposition(MESSAGE_ROW, 0);
    _outtext(status_text);
    _settextposition(PROMPT_ROW, 0);
    _outtext(blank_row);
    _settextposition(PROMPT_ROW, 0);
    _outtext(PROMPT_TEXT);
    _settextposition(PROMPT_ROW, PROMPT_COLUMN);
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

void quit_after_key() {
    silence_speaker();
    bios_wait_key();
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
                static_cast<int16_t>(static_cast<int>(y_extent) - STATUS_CLIP_MARGIN));
    _setvieworg(0, 0);
    _setlinestyle(0xFFFF);
    _settextwindow(0, 0, PROMPT_ROW, LAST_TEXT_COLUMN);
    std::strcpy(status_text, blank_row);
}

void zyp_main() {
    beep_mode = -1;
    install_handler(DOS_SIGINT, "Can't set CTRL-C interrupt - see DOS manual.\n");
    install_handler(DOS_SIGABRT, "Can't set abort on certain errors - see DOS manual.\n");
    install_handler(DOS_SIGFPE, "Can't check for floating point errors - see DOS manual.\n");
    dos_printf("Plotwerk  \"ZYP\" " ZYP_VERSION " for the emulated PC\n");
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
            dos_warning("bad command syntax: a command starts with '.'", line_buffer);
        }
        show_status();
    }
    quit_after_key();
}
