// reference.cpp: the language's reference (reference.h): the tables, their lookups, and the
// reference as terminal text and as JSON.
#include "reference.h"

#include <algorithm>
#include <cstdio>

#include "pc_facts.h"
#include "zyp_limits.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
// Keeps the function in the WebAssembly module, callable from JavaScript, even when no C++ code
// calls it.
#define REFERENCE_EXPORT EMSCRIPTEN_KEEPALIVE
#else
#define REFERENCE_EXPORT
#endif

namespace {

// Short names for the table rows below: the kind of value a parameter takes, and the axis it is
// measured along. reference_json turns both into names through VALUE_NAMES and AXIS_NAMES.
constexpr ReferenceValues N = REFERENCE_NUMBER;
constexpr ReferenceAxis X = REFERENCE_X, Y = REFERENCE_Y, U = REFERENCE_UNSCALED;

// The parameters that several commands share.
#define CORNERS(fallback, first, second)                                                    \
    {"x1", fallback, "the " first ", across", N, X}, {"y1", fallback, "the " first ", down", N, Y}, \
    {"x2", fallback, "the " second ", across", N, X}, {"y2", fallback, "the " second ", down", N, Y}
// One pair stands for the whole list, and reference_param_at maps every later value back onto it.
// The null fallbacks keep the pair out of the printed defaults and come out as null in the JSON.
#define LIST_POINT                                                                      \
    {"x", nullptr, "a point across; a negative value ends the list", N, X},              \
    {"y", nullptr, "the point down; a negative value ends the list", N, Y}
// The radius carries the X axis because it is given in units across. The fallbacks print as "(150
// 150 100)", in the order of the parameters.
#define CIRCLE {"x", "150", "the centre, across", N, X}, {"y", "150", "the centre, down", N, Y}, \
    {"r", "100", "the radius, in units across", N, X}
// The rows using this say 6 parameters, optional from index 2, so the signature reads "axis ratio
// [rotation step x y]". A parameter added or moved here needs those two numbers checked in both
// rows.
#define ELLIPSE                                                                                        \
    {"axis", "250", "the first axis's full length, across when not turned", N, U},                     \
    {"ratio", "1.0", "the second axis over the first", N, U},                                          \
    {"rotation", "0", "degrees, counter-clockwise", N, U},                                             \
    {"step", "5", "degrees between the vertices; 1 when 0 or less, a line from 180, a dot from 360", N, U}, \
    {"x", "500", "the centre, across", N, X}, {"y", "320", "the centre, down", N, Y}
// The range in the last text repeats MAX_STAR_POINTS by hand: 256 points make 512 vertices, which
// is all that MAX_POINTS allows. A change of that limit has to be carried over here.
#define STAR                                                                                   \
    {"x", "500", "the centre, across", N, X}, {"y", "300", "the centre, down", N, Y},          \
    {"outer", "250", "the distance of the points from the centre", N, U},                      \
    {"inner", "80", "the distance of the notches between them", N, U},                         \
    {"points", "5", "how many, 1 to 256", N, U}
#define COLOR_NAME {"name", "WHITE", "a colour name: BLACK, BLUE, ... WHITE (any letter case)", REFERENCE_COLOR, U}
#define SWITCH {"switch", "OFF", "ON, or anything else for OFF (any letter case)", REFERENCE_SWITCH, U}

// In the order of the dispatch table.
const ReferenceCommand COMMANDS[] = {
    {".init", "Clears the whole screen, the status rows too.", ".init", "", {}, 0, 0, false},
    {".dot", "Sets one pixel in the drawing colour.", ".dot 500 320", "",
     {{"x", "0", "across, 0 to 1000", N, X}, {"y", "0", "down, 0 to 640", N, Y}}, 2, 2, false},
    {".line", "Draws a line from one end to the other.", ".line 100 100 900 500", "",
     {CORNERS("0", "first end", "second end")}, 4, 4, false},
    {".box", "Draws the outline of a box between two corners.", ".box 200 120 800 480", "",
     {CORNERS("0", "first corner", "opposite corner")}, 4, 4, false},
    {".fbox", "Fills a box between two corners.", ".fbox 200 120 800 480", "",
     {CORNERS("0", "first corner", "opposite corner")}, 4, 4, false},
    {".arc3", "Draws the arc of the circle through the three points, counter-clockwise from the first to "
              "the third; a centre or radius beyond 32767 sounds the error signal instead.",
     ".arc3 800 400 500 120 200 400", "",
     {{"x1", "100", "where the arc starts, across", N, X}, {"y1", "100", "where it starts, down", N, Y},
      {"x2", "100", "a third point of the circle, across", N, X}, {"y2", "100", "that point, down", N, Y},
      {"x3", "100", "where it ends, across", N, X}, {"y3", "100", "where it ends, down", N, Y}},
     6, 6, false},
    {".ellipse", "Draws an ellipse of any ratio, turned counter-clockwise by rotation degrees.",
     ".ellipse 600 0.5 30", "", {ELLIPSE}, 6, 2, false},
    {".fellipse", "Fills an ellipse of any ratio, turned counter-clockwise by rotation degrees.",
     ".fellipse 600 0.5 30", "", {ELLIPSE}, 6, 2, false},
    {".circle", "Draws a circle, its height 0.77 of its width in pixels (round on an EGA) times .aspect.", ".circle 500 300 200", "",
     {CIRCLE}, 3, 3, false},
    {".fcircle", "Fills a circle, its height 0.77 of its width in pixels (round on an EGA) times .aspect.", ".fcircle 500 300 200", "",
     {CIRCLE}, 3, 3, false},
    {".polygon", "Draws a closed polygon through up to 512 points; the list may run on over lines.",
     ".polygon 200 500 500 80 800 500 -1", "", {LIST_POINT}, 2, 0, true},
    {".fpolygon", "Fills a closed polygon through up to 512 points, by the even-odd rule.",
     ".fpolygon 200 500 500 80 800 500 -1", "", {LIST_POINT}, 2, 0, true},
    {".star", "Draws a star, one point up.", ".star 500 300 250 100 7", "", {STAR}, 5, 0, false},
    {".fstar", "Fills a star, one point up.", ".fstar 500 300 250 100 7", "", {STAR}, 5, 0, false},
    {".beep", "Sounds a tone on the speaker, or, after .pitch, a tone of its frequency; the script waits for it.",
     ".beep 0.5 880", "",
     {{"seconds", "1.0", "at most 2; a tone lasts at least 75 ms", N, U},
      {"frequency", "440", "Hz, up to 32767 (below 19 the lowest tone, 0 silence); no effect after .pitch", N, U}},
     2, 2, false},
    {".pitch", "Fixes the frequency of every later .beep; makes no sound itself.", ".pitch 660", "",
     {{"frequency", "440", "Hz; 0 makes later beeps silent, a negative value gives each its own again", N, U}},
     1, 1, false},
    {".text", "Writes text on the screen's text grid in the drawing colour.", ".text 10 30 Hello, world~", "",
     {{"row", "20", "0 to 21", N, U},
      {"column", "20", "0 to 79, moved left so that the text fits", N, U},
      {"text", "", "the rest of the line up to a ~, blanks and commas included", REFERENCE_TEXT, U}},
     3, 3, false},
    {".bye", "Ends the program at once; the lines after it are not read.", ".bye", "", {}, 0, 0, false},
    {".color", "Sets the colour of drawing and text.", ".color YELLOW", ".fcircle 500 300 200", {COLOR_NAME}, 1, 1, false},
    {".backdrop", "Sets the background colour; the whole screen shows it at once.", ".backdrop BLUE", "",
     {COLOR_NAME}, 1, 1, false},
    {".aspect", "Stretches the vertical scale of every later command.", ".aspect 1.5", ".circle 500 200 120",
     {{"factor", "1.0", "the vertical scale over the usual one; 1.0 puts it back", N, U}}, 1, 1, false},
    {".cgatext", "With ON, .text halves its column, for the 40 columns of a 320-pixel screen.", ".cgatext ON",
     ".text 10 40 at column 20~", {SWITCH}, 1, 1, false},
    {".trace", "With ON, the message row shows the reading of coordinate lists.", ".trace ON",
     ".wave 100 320 300\n150 500 320 -1", {SWITCH}, 1, 1, false},
    {".wave", "Draws an open chain of lines through up to 512 points; the list may run on over lines.",
     ".wave 100 320 300 150 500 320 700 490 900 320 -1", "", {LIST_POINT}, 2, 0, true},
    {".require", "Ends a script meant for another display, after a key, unless the screen is that display's.",
     ".require vga", ".fbox 300 200 700 440",
     {{"display", nullptr, "vga, ovga, mcga, ega, oega, hgc, cga or ocga (any letter case); ega passes on 640 x 200 "
                           "screens only, oega on the EGA's 640 x 350", REFERENCE_ADAPTER, U}},
     1, 1, false},
};

#undef CORNERS
#undef LIST_POINT
#undef CIRCLE
#undef ELLIPSE
#undef STAR
#undef COLOR_NAME
#undef SWITCH

// A 6-bit palette component as 8 bits, as the monitor shows it.
constexpr uint32_t component8(long c6) { return static_cast<uint32_t>((c6 * 255 + 31) / 63); }
// Turns a palette value, red in its lowest byte, then green, then blue, into 0xRRGGBB with red
// highest. The +31 in component8 rounds to the nearest: 42 gives 10741 / 63 = 170, so the value
// 0x00002A becomes 0xAA0000, and 63 gives the full 255.
constexpr uint32_t rgb_of(long value) {
    return component8(value & 0x3F) << 16 | component8(value >> 8 & 0x3F) << 8 | component8(value >> 16 & 0x3F);
}
// Takes the number, the palette value and the RGB from one index, so that the three can't disagree
// within a row.
#define COLOR(name, index) {name, index, STANDARD_COLORS[index], rgb_of(STANDARD_COLORS[index])}
// With the size fixed, a row too many does not compile, but a row too few leaves an entry with a
// null name, which same_letters would then read. Each row stands at the position of its own index.
const ReferenceColor COLORS[PALETTE_ENTRIES] = {
    COLOR("BLACK", 0),   COLOR("BLUE", 1),    COLOR("GREEN", 2),    COLOR("CYAN", 3),
    COLOR("RED", 4),     COLOR("MAGENTA", 5), COLOR("BROWN", 6),    COLOR("LTGRAY", 7),
    COLOR("DKGRAY", 8),  COLOR("LTBLUE", 9),  COLOR("LTGREEN", 10), COLOR("LTCYAN", 11),
    COLOR("LTRED", 12),  COLOR("LTMAGENTA", 13), COLOR("YELLOW", 14), COLOR("WHITE", 15),
};
#undef COLOR

// In the order of --adapter's list.
const ReferenceAdapter ADAPTERS[] = {
    {"cga", "the Color Graphics Adapter", "color", "320 x 200 in 4 colours; 640 x 200 in 2 on a mono monitor",
     "a CGA's screens"},
    {"ega", "the Enhanced Graphics Adapter", "enhanced",
     "640 x 350 in 16 colours, or 4 with 64 KB; monochrome on mono; 640 x 200 in 16 on a color monitor",
     "640 x 200 screens: an EGA on a color monitor, a CGA on a mono one (not the EGA's 640 x 350: oega)"},
    {"vga", "the Video Graphics Array", "analog-color", "640 x 480 in 16 colours; in 2 on mono", "640 x 480 screens"},
    {"mcga", "the Multi-Color Graphics Array", "analog-color", "640 x 480 in 16 colours; in 2 on mono",
     "640 x 480 screens"},
    {"hgc", "the Hercules Graphics Card", "mono", "720 x 348 in 2 colours on every monitor", "the Hercules screen"},
    {"ocga", "a CGA-compatible card of 640 x 400", "color", "640 x 400 in 2 colours on every monitor",
     "the 640 x 400 screen"},
    {"oega", "an EGA-compatible card", "enhanced",
     "640 x 350 in 16 colours, or 4 with 64 KB; monochrome on mono; nothing on a color monitor",
     "640 x 350 screens, of an ega or oega"},
    {"ovga", "a VGA-compatible card", "analog-color", "640 x 480 in 16 colours; in 2 on mono", "640 x 480 screens"},
    {"none", "no graphics adapter", nullptr, "the program says so and ends", nullptr},
};

// A name longer than the 12 characters of "analog-color" needs a wider name column in
// reference_text, or its description starts further right than the others.
const ReferenceWord MONITORS[] = {
    {"mono", "a monochrome display: index 0 black, every other index lit in the --tint phosphor"},
    {"color", "a CGA colour display"},
    {"enhanced", "an EGA colour display"},
    {"analog-mono", "a VGA monochrome display: each colour one grey level"},
    {"analog-color", "a VGA colour display"},
};

const ReferenceWord SWITCHES[] = {
    {"ON", "switches it on"},
    {"OFF", "switches it off, as does any other word or none"},
};

// Handles the ASCII letters alone and does not depend on the locale; other bytes come back
// unchanged.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Compares without regard to letter case. The first text is a view and may lack a terminating NUL,
// so its size bounds the loop, while the second ends at its NUL.
bool same_letters(std::string_view a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; i++)
        if (lower(a[i]) != lower(b[i])) return false;
    // Both must end together: ".bo" stops at its third character with the 'x' of ".box" still
    // left, and so is no match.
    return i == a.size() && !b[i];
}

constexpr std::size_t TEXT_WIDTH = 79, TEXT_INDENT = 4;

// A paragraph of the terminal text: head (its indent included), then the words of text, the
// lines after the first indented by hang, none longer than TEXT_WIDTH unless a word is.
void wrap(std::string* out, const std::string& head, std::string_view text, std::size_t hang) {
    *out += head;
    // Counts one column for each byte, which holds for plain ASCII text. The head must not contain
    // a newline, or the count would start too far right.
    std::size_t column = head.size();
    // Head brings its own spacing, so the first word follows it without a blank and is never moved
    // to a new line, however long it is.
    bool fresh = true;   // no word on this line yet
    while (!text.empty()) {
        const std::size_t blank = text.find(' ');
        const std::string_view word = text.substr(0, blank);
        // Without a further blank the word was the rest of the text, and the empty view ends the
        // loop. Otherwise the one blank after the word is dropped.
        text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
        // Two blanks in a row give an empty word; skipping it makes a run of blanks count as one.
        if (word.empty()) continue;
        // The 1 is the blank before the word. At column 70 a word of 8 letters ends exactly at 79
        // and stays, while one of 9 goes to the next line.
        if (!fresh && column + 1 + word.size() > TEXT_WIDTH) {
            *out += '\n';
            out->append(hang, ' ');
            // The line now holds just the hanging indent. The word that caused the break is
            // appended right below, so fresh can stay false.
            column = hang;
        } else if (!fresh) {
            *out += ' ';
            column++;
        }
        *out += word;
        column += word.size();
        fresh = false;
    }
    *out += '\n';
}

// "    name      what", what wrapped under itself.
void entry(std::string* out, const std::string& name, std::string_view what, std::size_t width) {
    std::string head(TEXT_INDENT, ' ');
    head += name;
    // At least two blanks follow the name. With a width of 11, "x" and "frequency" both put the
    // text at column 15; a longer name pushes its own text further right instead of running into
    // it.
    head.resize(std::max(head.size() + 2, TEXT_INDENT + width), ' ');
    // Measured after the padding, so the wrapped lines stand under the first word of the
    // description even when a long name has moved it.
    const std::size_t hang = head.size();
    wrap(out, head, what, hang);
}

// Appends a C string as a JSON string, or an unquoted null for a null pointer. That keeps "no
// value" apart from an empty text: a list's x has the fallback null, while the text of .text has
// "".
void json_string(std::string* out, const char* s) {
    if (!s) {
        *out += "null";
        return;
    }
    *out += '"';
    for (; *s; s++) {
        // Unsigned, so that a byte of 0x80 or more is not negative where char is signed. It would
        // otherwise pass the test for control characters below; as it is, UTF-8 sequences go
        // through unchanged.
        const unsigned char c = static_cast<unsigned char>(*s);
        if (c == '"' || c == '\\') {
            *out += '\\';
            *out += static_cast<char>(c);
        } else if (c == '\n') {
            *out += "\\n";
        } else if (c < 0x20) {
            // Holds a backslash, 'u', four hexadecimal digits and the NUL: 7 bytes, as c is below
            // 0x20 here.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            *out += escaped;
        } else {
            *out += static_cast<char>(c);
        }
    }
    *out += '"';
}

// Appends one "name":value member with its leading comma. The first member of an object must pass
// first as true, or the object would start with a comma; members written by hand bring their own.
void json_field(std::string* out, const char* name, const char* value, bool first = false) {
    if (!first) *out += ',';
    json_string(out, name);
    *out += ':';
    json_string(out, value);
}

// Indexed by a parameter's values field, so the names must stand in the order of the
// ReferenceValues enumerators, and a new enumerator needs a name here.
const char* const VALUE_NAMES[] = {"number", "color", "adapter", "switch", "text"};
// Indexed by a parameter's axis field in the same way. The null entry makes json_string write null
// for a parameter that is not scaled.
const char* const AXIS_NAMES[] = {nullptr, "x", "y"};

}  // namespace

// The span refers to the static table itself, so it stays valid for the whole run and nothing is
// copied.
std::span<const ReferenceCommand> reference_commands() { return COMMANDS; }

// The word must include its dot: ".BOX" finds the entry of .box, "box" finds none. The pointer
// returned leads into the static table and must not be freed.
const ReferenceCommand* reference_find(std::string_view word) {
    for (const ReferenceCommand& c : COMMANDS)
        if (same_letters(word, c.word)) return &c;
    return nullptr;
}

// Builds the usage line from the table. The .ellipse row gives ".ellipse axis ratio [rotation step
// x y]", the .star row ".star [x y outer inner points]", and .polygon, being a list, ".polygon x y
// x y ...".
std::string reference_signature(const ReferenceCommand& c) {
    std::string s = c.word;
    for (std::size_t i = 0; i < c.param_count; i++) {
        // The bracket opens once, before the first optional parameter. Where optional_from equals
        // param_count, as for .box, the loop never reaches it and no bracket appears.
        s += i == c.optional_from && !c.list ? " [" : " ";
        s += c.params[i].name;
    }
    // The same condition as for the opening bracket, so that the two come in pairs.
    if (c.optional_from < c.param_count && !c.list) s += ']';
    if (c.list) s += " x y ...";
    return s;
}

// Joins the fallbacks in parentheses: "(150 150 100)" for .circle. The result is empty when no
// parameter has one, as for the lists and .require, and reference_text then leaves the part out.
std::string reference_defaults(const ReferenceCommand& c) {
    std::string s;
    for (std::size_t i = 0; i < c.param_count; i++) {
        const char* fallback = c.params[i].fallback;
        // Null means that there is no default, and an empty one would print as a stray blank. So
        // .text shows "(20 20)" for its three parameters.
        if (!fallback || !*fallback) continue;
        s += s.empty() ? "(" : " ";
        s += fallback;
    }
    return s.empty() ? s : s + ")";
}

// Finds which parameter the value at position n, counted from 0, belongs to, or -1 when the
// command takes no value there. In a list, even positions are x and odd ones y: position 4 gives
// 0, position 5 gives 1.
int reference_param_at(const ReferenceCommand& c, std::size_t n) {
    if (c.list) return static_cast<int>(n % 2);
    if (n < c.param_count) return static_cast<int>(n);
    // The text of .text runs to the end of the line, blanks and all.
    const bool text_last = c.param_count && c.params[c.param_count - 1].values == REFERENCE_TEXT;
    // In ".text 10 30 Hello, world~" the word "world~" is at position 3, past the three
    // parameters, and still belongs to the text, index 2. A third value after .dot gives -1. The
    // test of param_count above keeps .init from indexing before its array.
    return text_last ? c.param_count - 1 : -1;
}

std::span<const ReferenceColor> reference_colors() { return COLORS; }

// Null for a name that is not in the table; abbreviations don't match, as the whole name is
// compared.
const ReferenceColor* reference_find_color(std::string_view name) {
    for (const ReferenceColor& c : COLORS)
        if (same_letters(name, c.name)) return &c;
    return nullptr;
}

std::span<const ReferenceAdapter> reference_adapters() { return ADAPTERS; }

// Finds "none" as well, whose monitor and require are null: a caller has to test these two before
// using them as text.
const ReferenceAdapter* reference_find_adapter(std::string_view name) {
    for (const ReferenceAdapter& a : ADAPTERS)
        if (same_letters(name, a.name)) return &a;
    return nullptr;
}

std::span<const ReferenceWord> reference_monitors() { return MONITORS; }
std::span<const ReferenceWord> reference_switches() { return SWITCHES; }

// Puts the whole reference together as terminal text from the same tables that the lookups use, so
// a changed row shows in both. The fixed paragraphs carry their own line breaks and don't go
// through wrap, so their lines must be kept short by hand.
std::string reference_text() {
    std::string out =
        "Commands, one a line: a word starting with a dot, then its parameters,\n"
        "separated by blanks, commas or tabs. Coordinates are logical: x from 0 to 1000\n"
        "across, y from 0 to 640 down. A missing parameter stands for the value in\n"
        "parentheses; those in brackets stop at the first one missing. Lines starting\n"
        "with # are comments.\n";
    for (const ReferenceCommand& c : COMMANDS) {
        out += '\n';
        out += reference_signature(c);
        const std::string defaults = reference_defaults(c);
        if (!defaults.empty()) out += "  " + defaults;
        out += '\n';
        // Head and hanging indent are the same here, which makes an evenly indented paragraph.
        wrap(&out, std::string(TEXT_INDENT, ' '), c.line, TEXT_INDENT);
        // The width of 11 is the longest parameter name, "frequency", and two blanks. The widths
        // 6, 14 and 5 further down fit the adapters, monitors and switches likewise.
        for (std::size_t i = 0; i < c.param_count; i++) entry(&out, c.params[i].name, c.params[i].about, 11);
        out += std::string(TEXT_INDENT, ' ') + "Example: " + c.example + "\n";
    }
    out += "\nColours, for .color and .backdrop, in any letter case: their number, and their\n"
           "red, green and blue on a VGA:\n";
    for (const ReferenceColor& c : COLORS) {
        // A row takes 27 characters with names of up to 10, so there is room to spare; snprintf
        // would cut a longer one rather than write past the end.
        char row[64];
        std::snprintf(row, sizeof row, "    %-10s %2d  #%06X\n", c.name, c.index, static_cast<unsigned>(c.rgb));
        out += row;
    }
    out += "\nAdapters, for --adapter, with the monitor each comes with, and what .require\n"
           "passes on:\n";
    for (const ReferenceAdapter& a : ADAPTERS) {
        // The monitor is null for "none", and adding a null pointer to a string is undefined, so
        // it is tested first. The cga row starts "the Color Graphics Adapter (color): 320 x 200".
        std::string what = std::string(a.what) + (a.monitor ? std::string(" (") + a.monitor + "): " : ": ") + a.screens;
        // Left out for "none", whose require is null.
        if (a.require) what += std::string(". .require ") + a.name + ": " + a.require;
        entry(&out, a.name, what, 6);
    }
    out += "\nMonitors, for --monitor:\n";
    for (const ReferenceWord& m : MONITORS) entry(&out, m.name, m.what, 14);
    out += "\nSwitches, for .cgatext and .trace, in any letter case:\n";
    for (const ReferenceWord& w : SWITCHES) entry(&out, w.name, w.what, 5);
    return out;
}

// Writes the tables as one JSON object with the arrays commands, colors, adapters, monitors and
// switches. Brackets and commas are placed by hand, so a member added here has to keep them
// balanced; the texts go through json_string, which escapes them.
std::string reference_json() {
    std::string out = "{\"commands\":[";
    for (const ReferenceCommand& c : COMMANDS) {
        // The address tells the first element from the rest, so the comma goes between elements
        // and none trails, which JSON would not allow.
        if (&c != COMMANDS) out += ',';
        out += '{';
        json_field(&out, "word", c.word, true);
        json_field(&out, "line", c.line);
        json_field(&out, "example", c.example);
        json_field(&out, "shown_by", c.shown_by);
        // The temporary string lives until the end of this statement, long enough for json_field
        // to copy its characters.
        json_field(&out, "signature", reference_signature(c).c_str());
        out += ",\"list\":";
        out += c.list ? "true" : "false";
        // Written as a bare number, the index of the first optional parameter. It equals the
        // number of parameters when none is optional, and is 0 for a list.
        out += ",\"optional_from\":" + std::to_string(c.optional_from) + ",\"params\":[";
        for (std::size_t i = 0; i < c.param_count; i++) {
            const ReferenceParam& p = c.params[i];
            if (i) out += ',';
            out += '{';
            json_field(&out, "name", p.name, true);
            json_field(&out, "fallback", p.fallback);
            json_field(&out, "about", p.about);
            json_field(&out, "values", VALUE_NAMES[p.values]);
            json_field(&out, "axis", AXIS_NAMES[p.axis]);
            out += '}';
        }
        out += "]}";
    }
    out += "],\"colors\":[";
    for (const ReferenceColor& c : COLORS) {
        // Exactly '#', six digits and the NUL. rgb_of fills no more than 24 bits, so %06X can't
        // give a seventh digit.
        char rgb[8];
        std::snprintf(rgb, sizeof rgb, "#%06X", static_cast<unsigned>(c.rgb));
        if (&c != COLORS) out += ',';
        out += '{';
        json_field(&out, "name", c.name, true);
        // The value is the palette number as the table holds it, in decimal, with 6-bit components
        // and red lowest; rgb is the same colour with 8-bit components and red first.
        out += ",\"index\":" + std::to_string(c.index) + ",\"value\":" + std::to_string(c.value);
        json_field(&out, "rgb", rgb);
        out += '}';
    }
    out += "],\"adapters\":[";
    for (const ReferenceAdapter& a : ADAPTERS) {
        if (&a != ADAPTERS) out += ',';
        out += '{';
        json_field(&out, "name", a.name, true);
        json_field(&out, "what", a.what);
        json_field(&out, "monitor", a.monitor);
        json_field(&out, "screens", a.screens);
        json_field(&out, "require", a.require);
        out += '}';
    }
    // Monitors and switches have the same row type, so one loop writes both. Each round first
    // closes the array before it, which is adapters in the first round.
    for (const auto& [key, words] : {std::pair{"monitors", reference_monitors()}, std::pair{"switches", reference_switches()}}) {
        out += "],";
        json_string(&out, key);
        out += ":[";
        for (const ReferenceWord& w : words) {
            if (&w != words.data()) out += ',';
            out += '{';
            json_field(&out, "name", w.name, true);
            json_field(&out, "what", w.what);
            out += '}';
        }
    }
    // Closes the switches array, which the loop left open, and the outer object.
    return out + "]}";
}

extern "C" REFERENCE_EXPORT const char* zyp_reference_json() {
    // Built at the first call and kept, so the pointer returned stays valid for later calls and
    // the caller must not free it. The C linkage gives the function a plain name to be called by.
    static const std::string json = reference_json();
    return json.c_str();
}
