// text.cpp: text placement in the window shared with the status rows.
#include "text.h"

#include <algorithm>
#include <cstring>

#include "convert.h"
#include "graphics_library.h"
#include "main_loop.h"
#include "params.h"

namespace {
char empty_text[] = "";
}  // namespace

void cmd_text() {
    const char* row_text = take_param(&current_token, arg_text_1, "20");
    const char* column_text = take_param(&second_token, arg_text_2, "20");
    int16_t row = zyp_atoi(row_text);
    if (row < 0) row = 0;
    if (row > LAST_TEXT_ROW) row = LAST_TEXT_ROW;
    current_token = next_token(nullptr, "~");
    if (!current_token) current_token = empty_text;
    int16_t column = zyp_atoi(column_text);
    // Worked in 32 bits: a text of any length only pushes the column further left.
    long length = static_cast<long>(std::strlen(current_token));
    if (column < 0) column = 0;
    if (column > LAST_TEXT_COLUMN - length)
        column = static_cast<int16_t>(std::max(LAST_TEXT_COLUMN - length, -32768L));
    _settextwindow(0, 0, PROMPT_ROW, LAST_TEXT_COLUMN);
    _settextposition(row, cgatext_enabled == 0 ? column : static_cast<int16_t>(column / 2));
    _outtext(current_token);
}

void cmd_cgatext() {
    const char* word = take_word(&current_token, arg_text_2, "OFF", true);
    cgatext_enabled = std::strcmp(word, "ON") == 0 ? 1 : 0;
}
