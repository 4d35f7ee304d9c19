// zyp_limits.h: every fixed size and range of the interpreter and the emulated PC, and where
// the status rows stand on the screen.
#pragma once

#include <cstddef>
#include <cstdint>

// Interpreter buffers.
constexpr std::size_t LINE_BUFFER_SIZE = 512;   // a line buffer's first size: lines of up to 511 characters
constexpr std::size_t STATUS_TEXT_SIZE = 512;   // message row text, cut to fit
constexpr std::size_t ARG_TEXT_SIZE = 20;       // a parameter token of up to 19 characters
constexpr int MAX_POINTS = 512;                 // point store capacity
constexpr int DEGREES = 360;                    // entries of the degree table
constexpr int MAX_RESETS = 16;                  // modules with state of their own

// Commands.
constexpr int16_t MAX_EMPTY_LINES = 20;         // lines without tokens allowed between two values of a list
constexpr int16_t MAX_STAR_POINTS = 256;        // 2n vertices must fit the point store
constexpr uint16_t MIN_TONE_MS = 75;
constexpr float MAX_BEEP_SECONDS = 2.0f;
constexpr int16_t ARC_RANGE_LIMIT = 32767;      // centre and radius of ".arc3", logical units
constexpr float MAX_Y_EXTENT = 319.0f;          // the vertical scale's device extent at most

// Emulated PC.
constexpr int MAX_SCREEN_WIDTH = 720;           // mode 8
constexpr int MAX_SCREEN_HEIGHT = 480;          // modes 17 and 18
constexpr int PALETTE_ENTRIES = 16;
constexpr int MAX_TEXT_COLUMNS = 80;
constexpr int MAX_TEXT_ROWS = 30;
constexpr int MAX_CELL_HEIGHT = 16;
constexpr int AUDIO_RATE = 44100;               // sample rate of the sound file and the sound device
constexpr std::size_t MAX_INPUT_LINE = 1 << 20; // standard input line buffer, its NUL included
constexpr std::size_t MAX_SCRIPTS = 64;        // scripts read one after the other as one input

// The screen: drawing above two status rows at the foot of the text window.
constexpr int16_t MESSAGE_ROW = 22;             // the line being run, or a message
constexpr int16_t PROMPT_ROW = 23;              // "ZYP>" and the typed line
constexpr int16_t PROMPT_COLUMN = 5;            // where typing starts
constexpr int16_t LAST_TEXT_ROW = MESSAGE_ROW - 1;   // the last row ".text" writes
constexpr int16_t LAST_TEXT_COLUMN = 79;        // of the text window, on 40-column screens too
constexpr int16_t STATUS_ROW_BLANKS = 78;       // blanks that clear a status row
constexpr int16_t STATUS_ROW_BLANKS_40 = 39;    // the same on a 40-column screen
// The status rows' blanks, one constant: the text cells know any text that ends it by its
// address and blank their cells without reading it.
inline constexpr char BLANK_TEXT[STATUS_ROW_BLANKS + 1] =
    "                                                                              ";
static_assert(sizeof BLANK_TEXT == STATUS_ROW_BLANKS + 1 && BLANK_TEXT[STATUS_ROW_BLANKS - 1] == ' ');
constexpr int STATUS_CLIP_MARGIN = 60;          // device rows above the bottom kept from drawing

// Settings.
constexpr int MAX_VIDEO_FPS = 120;
constexpr int MAX_GIF_FPS = 50;                 // GIF delays are hundredths of a second, and players show 1 as 10
constexpr int MIN_VIDEO_SIDE = 16;              // --video-size, even, up to 3840x2160
constexpr int MAX_VIDEO_WIDTH = 3840;
constexpr int MAX_VIDEO_HEIGHT = 2160;
// What the H.264 encoder's frame threads may hold together: each keeps some 4 bytes a pixel of
// frames in flight, so large frames get fewer threads (3 at 3840x2160, a 210 MB run at most).
constexpr std::size_t VIDEO_THREADS_MEMORY = std::size_t{100} << 20;
constexpr int VIDEO_THREAD_BYTES_PER_PIXEL = 4;
constexpr int MAX_PACE_MS = 60000;
constexpr std::size_t MAX_HASH_BANG_LINE = 1024; // a script's #! line looked at for its settings
