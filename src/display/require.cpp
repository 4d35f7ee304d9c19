// require.cpp: the display names and the modes that set-up chooses for each.
#include "require.h"

#include <cstring>

#include "display.h"
#include "main_loop.h"
#include "params.h"
#include "pc_services.h"

namespace {

// Ends the run unless the display is in a mode listed for the name the script gives. The check
// compares modes and not adapters, so vga, ovga and mcga accept one another. It reads
// display_config, so the display must be set up first.
struct Requirement {
    const char* name;
    int16_t modes[2];
};

const Requirement REQUIREMENTS[] = {
    {"vga", {18, 17}}, {"ovga", {18, 17}}, {"mcga", {18, 17}}, {"ega", {6, 14}},
    {"oega", {15, 16}}, {"hgc", {8, -1}},  {"cga", {6, 4}},    {"ocga", {64, -1}},
};

}  // namespace

void cmd_require() {
    current_token = next_token(nullptr, token_delimiters);
    if (!current_token) {
        dos_printf("'require' command has a missing parameter.\n");
        dos_warning("'.require' without a display name: the run ends", nullptr);
        quit_after_key();
    }
    for (char* p = current_token; *p; p++)
        if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p - 'A' + 'a');
    const char* name = current_token;
    // Copied only when the terminator fits too; a longer name is compared where it stands.
    if (std::strlen(name) < ARG_TEXT_SIZE) name = std::strcpy(arg_text_1, current_token);
    int16_t candidates[4] = {-1, -1, -1, -1};
    for (const Requirement& r : REQUIREMENTS)
        if (std::strcmp(name, r.name) == 0) {
            candidates[0] = r.modes[0];
            candidates[1] = r.modes[1];
            break;
        }
    // A name not in the table leaves all four at -1, so it ends the run just as a mismatch does.
    for (int16_t mode : candidates)
        if (mode == display_config.mode) return;
    dos_printf("Graphics controller mismatch. See instructions.\n");
    dos_warning("'.require' names another display: the run ends", current_token);
    quit_after_key();
}
