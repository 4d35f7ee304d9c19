// glyphs.cpp: the CP437 glyphs, as the build took them from the VGA console fonts (font_gen runs
// the search below; the program reads the table it wrote), and the drawing masks made of them.
#include "machine/glyphs.h"

#include <array>
#include <cstring>
#include <string>

#ifndef ZYP_EMBEDDED_FONTS
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>
#endif

namespace {

constexpr int HEIGHTS[3] = {8, 14, 16};

// The code point each CP437 byte stands for; the control range uses the graphic symbols.
constexpr uint16_t CP437[256] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
struct State {
    bool tried = false, ok = false;
    std::string error;
    uint8_t glyph[3][256][MAX_CELL_HEIGHT]{};
    GlyphMasks masks[3]{};
};
State state;

int height_slot(int h) { return h == 8 ? 0 : h == 14 ? 1 : h == 16 ? 2 : -1; }

// The 8 bytes of a glyph row, 0xFF under each set bit, leftmost pixel first in memory.
constexpr auto ROW_MASKS = [] {
    std::array<uint64_t, 256> masks{};
    for (int bits = 0; bits < 256; bits++)
        for (int b = 0; b < 8; b++)
            if (bits & (0x80 >> b)) masks[bits] |= uint64_t{0xFF} << (8 * b);
    return masks;
}();

// The drawing masks of every glyph.
void make_masks() {
    for (int s = 0; s < 3; s++)
        for (int ch = 0; ch < 256; ch++)
            for (int r = 0; r < HEIGHTS[s]; r++) {
                const uint8_t bits = state.glyph[s][ch][r];
                state.masks[s].row[ch][r] = ROW_MASKS[bits];
                // Line-drawing characters continue into the 9th column, as on the MDA and VGA.
                state.masks[s].ninth[ch][r] = ch >= 0xC0 && ch <= 0xDF && (bits & 1) ? 0xFF : 0;
            }
}

#ifndef ZYP_EMBEDDED_FONTS
// The search in the font files, run by font_gen.
constexpr const char* FONT_DIR = "/usr/share/consolefonts/";
constexpr const char* UNIFONT_PATH = "/usr/share/unifont/unifont.hex";
constexpr int UNIFONT_ROWS = 16;

// Code points drawn alike, tried when a font has no glyph for the CP437 one.
struct Equivalent {
    uint16_t code, alternative;
};
constexpr Equivalent EQUIVALENTS[] = {
    {0x25BA, 0x25B6}, {0x25BA, 0x25B8}, {0x25C4, 0x25C0}, {0x25C4, 0x25C2},
    {0x2022, 0x2219}, {0x2219, 0x00B7}, {0x00DF, 0x03B2}, {0x00B5, 0x03BC},
    {0x03A9, 0x2126}, {0x03B5, 0x2208}, {0x25AC, 0x2586},
};

// One console font: its glyphs and the first glyph of each code point.
struct Psf {
    int height = 0;
    std::vector<uint8_t> glyphs;   // height bytes per glyph
    std::map<uint32_t, int> index;
    int direct[256];               // glyph of each byte's own code point, or -1
};

bool read_gz(const std::string& path, std::vector<uint8_t>& out) {
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f) return false;
    uint8_t buf[16384];
    int n;
    while ((n = gzread(f, buf, sizeof buf)) > 0) out.insert(out.end(), buf, buf + n);
    gzclose(f);
    return n == 0 && !out.empty();
}

uint32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

// Decodes one UTF-8 sequence of a PSF2 table; 0 on malformed input.
uint32_t utf8(const std::vector<uint8_t>& d, size_t& i) {
    uint8_t c = d[i++];
    int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) return 0;
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 0; k < extra; k++) {
        if (i >= d.size() || (d[i] & 0xC0) != 0x80) return 0;
        cp = cp << 6 | (d[i++] & 0x3F);
    }
    return cp;
}

// Parses a PSF1 or PSF2 font of 8-pixel-wide glyphs with a Unicode table. Sequences (several
// code points forming one glyph) are skipped: only single code points are looked up.
bool parse_psf(const std::vector<uint8_t>& d, int height, Psf& font) {
    size_t count, size, offset;
    bool psf2 = false;
    if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
        if (!(d[2] & 0x02) || d[3] != height) return false;
        count = d[2] & 0x01 ? 512 : 256;
        size = d[3];
        offset = 4;
    } else if (d.size() >= 32 && le32(&d[0]) == 0x864AB572) {
        psf2 = true;
        offset = le32(&d[8]);
        count = le32(&d[16]);
        size = le32(&d[20]);
        if (!(le32(&d[12]) & 1) || le32(&d[28]) != 8 || size != static_cast<size_t>(height)) return false;
    } else {
        return false;
    }
    if (offset > d.size() || count > (d.size() - offset) / size) return false;
    font.height = height;
    font.glyphs.assign(d.begin() + offset, d.begin() + offset + count * size);
    size_t i = offset + count * size, g = 0;
    bool sequence = false;
    while (g < count && i < d.size()) {
        uint32_t cp;
        if (psf2) {
            if (d[i] == 0xFF) { i++; g++; sequence = false; continue; }
            if (d[i] == 0xFE) { i++; sequence = true; continue; }
            cp = utf8(d, i);
        } else {
            if (i + 1 >= d.size()) break;
            cp = d[i] | d[i + 1] << 8;
            i += 2;
            if (cp == 0xFFFF) { g++; sequence = false; continue; }
            if (cp == 0xFFFE) { sequence = true; continue; }
        }
        if (!sequence) font.index.emplace(cp, static_cast<int>(g));
    }
    return !font.index.empty();
}

bool load_psf(const std::string& path, int height, Psf& font, std::string& error) {
    std::vector<uint8_t> d;
    if (!read_gz(path, d)) {
        error = "cannot read font " + path + ": install console-setup-linux";
        return false;
    }
    if (!parse_psf(d, height, font)) {
        error = "font " + path + " is not an 8-pixel-wide " + std::to_string(height) +
                "-row PSF font with a Unicode table: reinstall console-setup-linux";
        return false;
    }
    return true;
}

// Fits src_rows rows into dst_rows rows: growing repeats the nearest row, shrinking ORs the
// rows that fall together so thin strokes (as in ≡ and ⌐) survive.
void rescale(const uint8_t* src, int src_rows, uint8_t* dst, int dst_rows) {
    if (dst_rows >= src_rows) {
        for (int r = 0; r < dst_rows; r++) dst[r] = src[(2 * r + 1) * src_rows / (2 * dst_rows)];
        return;
    }
    std::memset(dst, 0, static_cast<size_t>(dst_rows));
    for (int r = 0; r < src_rows; r++) dst[r * dst_rows / src_rows] |= src[r];
}

// The code point and its equivalents, in the order they are tried.
std::vector<uint32_t> candidates(uint32_t cp) {
    std::vector<uint32_t> out{cp};
    for (const Equivalent& e : EQUIVALENTS)
        if (e.code == cp) out.push_back(e.alternative);
    return out;
}

int psf_index(const Psf& font, uint32_t cp) {
    auto it = font.index.find(cp);
    return it == font.index.end() ? -1 : it->second;
}

bool empty(const uint8_t* rows, int n) {
    for (int r = 0; r < n; r++)
        if (rows[r]) return false;
    return true;
}

// The glyph of a non-blank byte in a font, or null. Not taken: a glyph that also stands for
// another CP437 byte (Uni2 draws ═ as ─, ▲ as ↑, ► as →) and an empty one (Uni2-VGA14's ¶).
const uint8_t* psf_glyph(const Psf& font, int ch) {
    for (uint32_t cp : candidates(CP437[ch])) {
        const int g = psf_index(font, cp);
        if (g < 0) continue;
        bool shared = false;
        for (int other = 0; other < 256; other++) shared |= other != ch && font.direct[other] == g;
        const uint8_t* rows = &font.glyphs[static_cast<size_t>(g) * font.height];
        if (!shared && !empty(rows, font.height)) return rows;
    }
    return nullptr;
}

// Unifont glyphs (16 rows; 16-pixel-wide ones are narrowed by OR-ing column pairs) of the
// wanted code points; false when the file is missing.
bool load_unifont(const std::vector<uint32_t>& wanted, std::map<uint32_t, std::vector<uint8_t>>& out) {
    FILE* f = std::fopen(UNIFONT_PATH, "r");
    if (!f) return false;
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
        char* colon = std::strchr(line, ':');
        if (!colon) continue;
        uint32_t cp = static_cast<uint32_t>(std::strtoul(line, nullptr, 16));
        bool want = false;
        for (uint32_t w : wanted) want |= w == cp;
        if (!want) continue;
        const char* hex = colon + 1;
        size_t digits = std::strspn(hex, "0123456789ABCDEFabcdef");
        if (digits != 32 && digits != 64) continue;
        const int per_row = static_cast<int>(digits) / UNIFONT_ROWS;
        std::vector<uint8_t> rows(UNIFONT_ROWS);
        for (int r = 0; r < UNIFONT_ROWS; r++) {
            char part[5] = {};
            std::memcpy(part, hex + r * per_row, per_row);
            unsigned v = static_cast<unsigned>(std::strtoul(part, nullptr, 16));
            if (per_row == 4) {
                unsigned narrow = 0;
                for (int b = 0; b < 8; b++)
                    if (v >> (2 * b) & 3) narrow |= 1u << b;
                v = narrow;
            }
            rows[r] = static_cast<uint8_t>(v);
        }
        out[cp] = rows;
    }
    std::fclose(f);
    return true;
}

// Glyph search for each byte and height, first hit wins:
//  1. Uni2-VGA, then FullGreek-VGA (same typeface, has the double box lines Uni2 lacks) of that
//     height: the code point, then its equivalents (EQUIVALENTS), never a shared stand-in;
//  2. the same fonts of the other heights, nearest first, rescaled (see rescale);
//  3. GNU Unifont (read only if something is still missing), rescaled the same way.
// Bytes 0x00, 0x20 and 0xFF are blank by definition.
bool build(std::string& error) {
    static constexpr const char* FAMILIES[2] = {"Uni2-VGA", "FullGreek-VGA"};
    Psf fonts[3][2];
    for (int s = 0; s < 3; s++)
        for (int f = 0; f < 2; f++) {
            Psf& font = fonts[s][f];
            std::string path = std::string(FONT_DIR) + FAMILIES[f] + std::to_string(HEIGHTS[s]) + ".psf.gz";
            if (!load_psf(path, HEIGHTS[s], font, error)) return false;
            for (int ch = 0; ch < 256; ch++) font.direct[ch] = psf_index(font, CP437[ch]);
        }
    static constexpr int ORDER[3][3] = {{0, 1, 2}, {1, 2, 0}, {2, 1, 0}};
    bool found[3][256] = {};
    std::vector<uint32_t> missing;
    for (int s = 0; s < 3; s++) {
        const int h = HEIGHTS[s];
        for (int ch = 0; ch < 256; ch++) {
            found[s][ch] = ch == 0x00 || ch == 0x20 || ch == 0xFF;
            for (int o = 0; o < 3 && !found[s][ch]; o++)
                for (const Psf& font : fonts[ORDER[s][o]])
                    if (const uint8_t* g = psf_glyph(font, ch)) {
                        rescale(g, font.height, state.glyph[s][ch], h);
                        found[s][ch] = true;
                        break;
                    }
            if (!found[s][ch])
                for (uint32_t cp : candidates(CP437[ch])) missing.push_back(cp);
        }
    }
    if (!missing.empty()) {
        std::map<uint32_t, std::vector<uint8_t>> uni;
        bool have = load_unifont(missing, uni);
        for (int s = 0; s < 3; s++)
            for (int ch = 0; ch < 256; ch++) {
                if (found[s][ch]) continue;
                for (uint32_t cp : candidates(CP437[ch])) {
                    auto it = uni.find(cp);
                    if (it == uni.end() || empty(it->second.data(), UNIFONT_ROWS)) continue;
                    rescale(it->second.data(), UNIFONT_ROWS, state.glyph[s][ch], HEIGHTS[s]);
                    found[s][ch] = true;
                    break;
                }
                if (!found[s][ch]) {
                    char text[80];
                    std::snprintf(text, sizeof text, "no %d-row glyph for CP437 byte 0x%02X (U+%04X)", HEIGHTS[s], ch,
                                  static_cast<unsigned>(CP437[ch]));
                    error = text;
                    error += have ? " in the console fonts or GNU Unifont"
                                  : std::string(": install unifont (") + UNIFONT_PATH + ")";
                    return false;
                }
            }
    }
    make_masks();
    return true;
}
#else
// The glyphs as the build found them in the console fonts (font_table.cpp, made by font_gen
// with the search above), so a run reads and searches no font files.
extern "C" const uint8_t font_table[3][256][MAX_CELL_HEIGHT];

bool build(std::string&) {
    std::memcpy(state.glyph, font_table, sizeof state.glyph);
    make_masks();
    return true;
}
#endif

bool ensure_loaded() {
    if (!state.tried) {
        state.tried = true;
        state.ok = build(state.error);
    }
    return state.ok;
}

}  // namespace

bool font_load(std::string* error) {
    bool ok = ensure_loaded();
    if (!ok && error) *error = state.error;
    return ok;
}

const uint8_t* font_glyph(int cell_height, uint8_t ch) {
    const int s = height_slot(cell_height);
    if (s < 0) return nullptr;
    ensure_loaded();
    return state.glyph[s][ch];
}

const GlyphMasks* font_masks(int cell_height) {
    const int s = height_slot(cell_height);
    if (s < 0) return nullptr;
    ensure_loaded();
    return &state.masks[s];
}

uint32_t font_unicode_of(uint8_t ch) { return CP437[ch]; }

int font_cp437_of(uint32_t code_point) {
    if (code_point >= 0x20 && code_point < 0x7F) return static_cast<int>(code_point);
    for (int i = 0x80; i < 256; i++)
        if (CP437[i] == code_point) return i;
    return -1;
}
