// language.cpp: hover, completion and signature help, read from the language's reference;
// a line is cut into tokens as the program cuts it (blanks, commas and tabs).
#include "language.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <vector>

#include "coord_reader.h"
#include "documents.h"
#include "zyp_limits.h"

namespace {

using nlohmann::json;

constexpr std::string_view DELIMITERS = " ,\t";
// How far back a line is followed to the command whose coordinate list it goes on with.
constexpr long MOST_LIST_LINES = 10000;
constexpr std::size_t MOST_LIST_BYTES = std::size_t(8) << 20;

enum CompletionKind { KIND_FUNCTION = 3, KIND_COLOR = 16, KIND_ENUM_MEMBER = 20 };

struct Token {
    std::size_t start, end;   // bytes of the line
};

std::vector<Token> tokens_of(std::string_view line) {
    std::vector<Token> tokens;
    for (std::size_t at = line.find_first_not_of(DELIMITERS); at != std::string_view::npos;) {
        const std::size_t end = std::min(line.find_first_of(DELIMITERS, at), line.size());
        tokens.push_back({at, end});
        at = line.find_first_not_of(DELIMITERS, end);
    }
    return tokens;
}

// Where the cursor stands: in the command word, or at the n-th token after it (of a list, the
// n-th value since the command, over the lines it runs on).
struct Spot {
    std::string_view line;
    std::size_t cursor = 0;          // bytes into the line
    const ReferenceCommand* command = nullptr;
    bool on_word = false;            // in the command word of a line starting with a dot
    long n = -1;                     // the token after the word, when not on it
    bool in_token = false;           // the cursor touches a token, from start to end
    Token token{0, 0};               // that token, or the empty one at the cursor
};

// Whether a list goes on past tokens taken from a line: each is a coordinate, none negative.
bool list_goes_on(std::string_view line, const std::vector<Token>& tokens, std::size_t from) {
    for (std::size_t i = from; i < tokens.size(); i++) {
        const std::string token(line.substr(tokens[i].start, tokens[i].end - tokens[i].start));
        if (parse_coordinate(token.c_str()) < 0) return false;
    }
    return true;
}

// A line as the program reads it: cut at its longest.
std::string_view as_read(std::string_view line) { return line.substr(0, std::min(line.size(), MAX_INPUT_LINE - 1)); }

// The list command a line that is no command goes on with (the line starting at line_start),
// and the values it has taken before the line; null when the line continues none.
const ReferenceCommand* list_before(std::string_view text, std::size_t line_start, long* taken) {
    *taken = 0;
    std::size_t end = line_start, scanned = 0;   // end: just past the newline of the line before
    for (long n = 0; end > 0 && n < MOST_LIST_LINES && scanned < MOST_LIST_BYTES; n++) {
        const std::size_t newline = end - 1;
        const std::size_t start = newline == 0 ? 0 : text.rfind('\n', newline - 1) + 1;   // npos + 1 is 0
        std::string_view l = text.substr(start, newline - start);
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        end = start;
        scanned += l.size();
        l = as_read(l);
        if (l.empty() || l[0] == '#') continue;
        const std::vector<Token> tokens = tokens_of(l);
        if (l[0] == '.') {
            const ReferenceCommand* c = tokens.empty() ? nullptr
                                                       : reference_find(l.substr(tokens[0].start, tokens[0].end - tokens[0].start));
            if (!c || !c->list || !list_goes_on(l, tokens, 1)) return nullptr;
            *taken += static_cast<long>(tokens.size()) - 1;
            return c;
        }
        if (!list_goes_on(l, tokens, 0)) return nullptr;
        *taken += static_cast<long>(tokens.size());
    }
    return nullptr;
}

Spot spot_of(const TextPlace& place) {
    Spot s;
    s.line = as_read(document_line(place.text, place.line));
    const std::size_t line_start = document_offset(place.text, place.line, 0);
    s.cursor = std::min(document_offset(place.text, place.line, place.character) - line_start, s.line.size());
    if (s.line.empty() || s.line[0] == '#') return s;
    const std::vector<Token> tokens = tokens_of(s.line);
    long index = -1, before = 0;   // the token the cursor touches; the tokens that end before it
    for (std::size_t i = 0; i < tokens.size(); i++) {
        if (tokens[i].start <= s.cursor && s.cursor <= tokens[i].end) index = static_cast<long>(i);
        if (tokens[i].end < s.cursor) before++;
    }
    s.in_token = index >= 0;
    s.token = s.in_token ? tokens[static_cast<std::size_t>(index)] : Token{s.cursor, s.cursor};
    const long at = s.in_token ? index : before;   // of the line's tokens
    const std::vector<Token> before_cursor(tokens.begin(), tokens.begin() + at);
    if (s.line[0] == '.') {
        s.command = reference_find(s.line.substr(tokens[0].start, tokens[0].end - tokens[0].start));
        s.on_word = at == 0;
        s.n = at - 1;
        // A value before the cursor's ended the list.
        if (s.command && s.command->list && !list_goes_on(s.line, before_cursor, 1)) s.command = nullptr;
        return s;
    }
    long taken;
    s.command = list_before(place.text, line_start, &taken);
    if (s.command) {
        if (!list_goes_on(s.line, before_cursor, 0)) s.command = nullptr;
        s.n = taken + at;
    }
    return s;
}

// The parameter the n-th token after the word fills: the text of .text takes the rest.
int param_of(const ReferenceCommand& c, long n) {
    if (n < 0) return -1;
    for (int i = 0; i < c.param_count; i++)
        if (c.params[i].values == REFERENCE_TEXT && n >= i) return i;
    return reference_param_at(c, static_cast<std::size_t>(n));
}

json position(long line, long character) { return {{"line", line}, {"character", character}}; }

json range_of(long line, std::string_view text, Token t) {
    return {{"start", position(line, utf16_units(text, t.start))}, {"end", position(line, utf16_units(text, t.end))}};
}

std::string code(const std::string& s) { return "`" + s + "`"; }

std::string command_markdown(const ReferenceCommand& c) {
    std::string md = "```zyp\n" + reference_signature(c) + "\n```\n" + c.line + "\n";
    const std::string defaults = reference_defaults(c);
    if (!defaults.empty()) md += "\nDefaults: " + code(defaults) + "\n";
    if (c.param_count) md += "\n";
    for (int i = 0; i < c.param_count; i++) {
        const ReferenceParam& p = c.params[i];
        md += "- " + code(p.name);
        if (p.fallback && *p.fallback) md += std::string(" (") + p.fallback + ")";
        md += std::string(": ") + p.about + "\n";
    }
    md += "\nExample: " + code(c.example) + "\n";
    return md;
}

std::string base64(const std::string& bytes) {
    static const char DIGITS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        uint32_t v = 0;
        for (std::size_t k = 0; k < 3; k++) v = v << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0);
        for (std::size_t k = 0; k < 4; k++) out += k <= n ? DIGITS[v >> (18 - 6 * k) & 0x3F] : '=';
    }
    return out;
}

std::string hex_rgb(uint32_t rgb) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%06X", static_cast<unsigned>(rgb));
    return hex;
}

// A square of the colour, as an image the markdown shows inline.
std::string swatch(const ReferenceColor& c) {
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'><rect width='16' height='16' "
                            "fill='" + hex_rgb(c.rgb) + "' stroke='gray'/></svg>";
    return "![" + hex_rgb(c.rgb) + "](data:image/svg+xml;base64," + base64(svg) + ")";
}

std::string color_markdown(const ReferenceColor& c) {
    return swatch(c) + " **" + c.name + "**: colour " + std::to_string(c.index) + ", " + code(hex_rgb(c.rgb)) +
           " on the default screen\n";
}

std::string param_markdown(const ReferenceCommand& c, int p) {
    const ReferenceParam& param = c.params[p];
    std::string md = code(reference_signature(c)) + ": **" + param.name + "**";
    if (param.fallback && *param.fallback) md += std::string(" (default ") + param.fallback + ")";
    return md + ", " + param.about + "\n";
}

const ReferenceWord* find_switch(std::string_view token) {
    for (const ReferenceWord& w : reference_switches()) {
        const std::string_view name = w.name;
        if (name.size() == token.size() &&
            std::equal(name.begin(), name.end(), token.begin(),
                       [](char a, char b) { return a == (b >= 'a' && b <= 'z' ? b - 'a' + 'A' : b); }))
            return &w;
    }
    return nullptr;
}

}  // namespace

json hover_at(const TextPlace& place, PixelQuestion* question) {
    *question = {};
    const Spot s = spot_of(place);
    if (!s.command || !s.in_token) return nullptr;
    const std::string token(s.line.substr(s.token.start, s.token.end - s.token.start));
    std::string md;
    if (s.on_word) {
        md = command_markdown(*s.command);
    } else {
        const int p = param_of(*s.command, s.n);
        if (p < 0) return nullptr;
        const ReferenceParam& param = s.command->params[p];
        const ReferenceColor* color = param.values == REFERENCE_COLOR ? reference_find_color(token) : nullptr;
        const ReferenceAdapter* adapter = param.values == REFERENCE_ADAPTER ? reference_find_adapter(token) : nullptr;
        const ReferenceWord* word = param.values == REFERENCE_SWITCH ? find_switch(token) : nullptr;
        if (color) md = color_markdown(*color);
        else if (adapter) md = std::string("**") + adapter->name + "**: " + adapter->what + "; " +
                                (adapter->require ? std::string(".require ") + adapter->name + " passes on " + adapter->require
                                                  : std::string("no display .require passes on")) + "\n";
        else if (word) md = std::string("**") + word->name + "**: " + word->what + "\n";
        else md = param_markdown(*s.command, p);
        if (param.values == REFERENCE_NUMBER && param.axis != REFERENCE_UNSCALED)
            *question = {true, param.axis, s.command->list, token};
    }
    return {{"contents", {{"kind", "markdown"}, {"value", md}}}, {"range", range_of(place.line, s.line, s.token)}};
}

void hover_with_pixel(json* hover, const PixelQuestion& q, const PixelAnswer& a, const char* adapter) {
    std::string& md = (*hover)["contents"]["value"].get_ref<std::string&>();
    const char* which = q.axis == REFERENCE_X ? "x" : "y";
    if (!a.reached) {
        md += "\nThe run ends before this line.\n";
    } else if (q.in_list && a.value < 0) {
        md += "\nNot a coordinate: it ends the list.\n";
    } else if (!a.width) {
        md += std::string("\nThe run sets no graphics mode on the ") + adapter + ".\n";
    } else {
        md += "\n" + std::to_string(a.value) + " becomes device " + which + " " + std::to_string(a.pixel) + " on the " +
              adapter + "'s " + std::to_string(a.width) + " x " + std::to_string(a.height) + " screen";
        const int last = (q.axis == REFERENCE_X ? a.width : a.height) - 1;
        md += a.pixel < 0 || a.pixel > last ? ", off the screen.\n" : ".\n";
    }
}

json completion_at(const TextPlace& place) {
    const Spot s = spot_of(place);
    json items = json::array();
    const Token typed{s.token.start, s.cursor};   // replaced by the item
    if (s.on_word) {
        for (const ReferenceCommand& c : reference_commands())
            items.push_back({{"label", c.word},
                             {"kind", KIND_FUNCTION},
                             {"detail", reference_signature(c)},
                             {"documentation", {{"kind", "markdown"}, {"value", command_markdown(c)}}},
                             {"filterText", c.word},
                             {"textEdit", {{"range", range_of(place.line, s.line, typed)}, {"newText", c.word}}}});
    } else if (s.command) {
        const int p = param_of(*s.command, s.n);
        const ReferenceValues values = p < 0 ? REFERENCE_NUMBER : s.command->params[p].values;
        auto add = [&](const char* name, CompletionKind kind, const std::string& detail, const std::string& doc) {
            items.push_back({{"label", name},
                             {"kind", kind},
                             {"detail", detail},
                             {"documentation", doc},
                             {"filterText", name},
                             {"textEdit", {{"range", range_of(place.line, s.line, typed)}, {"newText", name}}}});
        };
        if (values == REFERENCE_COLOR)
            for (const ReferenceColor& c : reference_colors())
                add(c.name, KIND_COLOR, "colour " + std::to_string(c.index), hex_rgb(c.rgb));
        if (values == REFERENCE_ADAPTER)
            for (const ReferenceAdapter& a : reference_adapters())
                if (a.require) add(a.name, KIND_ENUM_MEMBER, a.what, std::string("passes on ") + a.require);
        if (values == REFERENCE_SWITCH)
            for (const ReferenceWord& w : reference_switches()) add(w.name, KIND_ENUM_MEMBER, w.what, w.what);
    }
    return {{"isIncomplete", false}, {"items", std::move(items)}};
}

json signature_help_at(const TextPlace& place) {
    const Spot s = spot_of(place);
    if (!s.command || s.on_word) return nullptr;
    const ReferenceCommand& c = *s.command;
    const std::string label = reference_signature(c);
    // Each parameter's name in the label, in order: its offsets (the label is ASCII).
    json parameters = json::array();
    std::size_t from = std::string_view(c.word).size();
    for (int i = 0; i < c.param_count; i++) {
        const std::string_view name = c.params[i].name;
        std::size_t at = from;
        for (;; at += name.size()) {
            at = label.find(name, at);
            if (at == std::string::npos) break;
            const char before = label[at - 1], after = at + name.size() < label.size() ? label[at + name.size()] : ' ';
            if ((before == ' ' || before == '[') && (after == ' ' || after == ']')) break;
        }
        if (at == std::string::npos) break;
        parameters.push_back({{"label", {at, at + name.size()}}, {"documentation", c.params[i].about}});
        from = at + name.size();
    }
    const int p = param_of(c, s.n);
    return {{"signatures", {{{"label", label}, {"documentation", c.line}, {"parameters", parameters}}}},
            {"activeSignature", 0},
            {"activeParameter", p < 0 ? c.param_count : p}};
}
