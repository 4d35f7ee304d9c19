// reference.h: the language's reference: every command with its parameters (their defaults and
// the ranges that matter), a line saying what it does and an example; the colour names, the
// adapters, the monitors and the switch words. Plain static data and lookups, with no state
// and nothing of the interpreter's, so that --commands, the language server, the page and the
// documents all read one table. The dispatch table (dispatch.cpp) stays the interpreter's own;
// a test checks that the two name the same commands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// What a parameter takes, so that an editor can offer it.
enum ReferenceValues : uint8_t {
    REFERENCE_NUMBER,    // a number
    REFERENCE_COLOR,     // a colour name (reference_colors)
    REFERENCE_ADAPTER,   // a display name that .require takes (reference_adapters, require)
    REFERENCE_SWITCH,    // ON or OFF (reference_switches)
    REFERENCE_TEXT,      // the rest of the line, up to a ~
};

// Which scale a number goes through on its way to the screen: logical x (0 to 1000 across) or
// logical y (0 to 640 down) becomes a device pixel; other numbers are not scaled on their own.
enum ReferenceAxis : uint8_t { REFERENCE_UNSCALED, REFERENCE_X, REFERENCE_Y };

struct ReferenceParam {
    const char* name;       // "axis"
    const char* fallback;   // what a missing parameter stands for ("250"), or null when nothing does
    const char* about;      // what it is, with the range that matters
    ReferenceValues values;
    ReferenceAxis axis;
};

constexpr std::size_t REFERENCE_MAX_PARAMS = 6;

struct ReferenceCommand {
    const char* word;       // ".ellipse", lower case as the table compares
    const char* line;       // what it does, one sentence
    const char* example;    // a line that uses it
    const char* shown_by;   // lines run after the example so that a picture shows its effect ("" when it shows itself)
    ReferenceParam params[REFERENCE_MAX_PARAMS];
    uint8_t param_count;
    // Parameters from this one on stop at the first missing token and keep their built-in
    // values; written in brackets. Equal to param_count when every parameter has a default text.
    uint8_t optional_from;
    // The parameters are one point (x y) of a coordinate list that repeats, up to 512 points,
    // ended by a negative value, a word, a line starting with a dot or the end of the input.
    bool list;
};

struct ReferenceColor {
    const char* name;   // "LTBLUE"
    int16_t index;      // the colour number
    long value;         // 0x00BBGGRR with 6-bit components, as the palette takes it
    uint32_t rgb;       // 0xRRGGBB on the default screen (a VGA), as a picture shows it
};

struct ReferenceAdapter {
    const char* name;      // "ega", as --adapter and .require take it
    const char* what;      // the card, one line
    const char* monitor;   // the monitor it comes with when none is named (reference_monitors); null for none
    const char* screens;   // the screen it sets up on its monitors
    const char* require;   // the screens ".require name" passes on, or null when it takes no such name
};

struct ReferenceWord {
    const char* name;   // "mono", "ON"
    const char* what;   // one line
};

std::span<const ReferenceCommand> reference_commands();
// The command of a word, in any letter case, with its dot (".Circle"); null when there is none.
const ReferenceCommand* reference_find(std::string_view word);
// ".ellipse axis ratio [rotation step x y]"; a list reads ".polygon x y x y ...".
std::string reference_signature(const ReferenceCommand& command);
// "(250 1.0 0 5 500 320)": the values missing parameters stand for, "" when none do.
std::string reference_defaults(const ReferenceCommand& command);
// The index of the parameter that the n-th token after the word fills (0 the first), for a list
// 0 or 1 (x or y) as it repeats, a text parameter for every token from its own on; -1 when the
// command takes no such token.
int reference_param_at(const ReferenceCommand& command, std::size_t n);

std::span<const ReferenceColor> reference_colors();
// The colour of a name, in any letter case; null when there is none.
const ReferenceColor* reference_find_color(std::string_view name);

std::span<const ReferenceAdapter> reference_adapters();
const ReferenceAdapter* reference_find_adapter(std::string_view name);
std::span<const ReferenceWord> reference_monitors();
// ON and OFF, the words of .cgatext and .trace.
std::span<const ReferenceWord> reference_switches();

// The whole reference, readable in a terminal: one command a paragraph, then the colours, the
// adapters, the monitors and the switch words (zyp --commands).
std::string reference_text();
// The whole reference as one JSON object: {"commands": [...], "colors": [...], "adapters": [...],
// "monitors": [...], "switches": [...]}, each entry with the fields of its struct above.
std::string reference_json();

// reference_json() for the page's module: its text, kept for the life of the program.
extern "C" const char* zyp_reference_json();
