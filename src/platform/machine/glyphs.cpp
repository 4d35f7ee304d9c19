// glyphs.cpp: the CP437 glyphs, as the build took them from the VGA console fonts (font_gen runs
// the search below; the program reads the table it wrote), and the drawing masks made of them.
#include "machine/glyphs.h"
#include "machine/cp437.h"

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

// The tables are plain zero-filled storage, not members of an object built at start: a run
// pays for the pages of only the glyphs and the one height of masks it uses.
uint8_t glyph_rows[3][256][MAX_CELL_HEIGHT];
GlyphMasks glyph_masks[3];
struct State {
    bool tried = false, ok = false;
    bool masked[3] = {};   // glyph_masks[s] made
    std::string error;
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

// The drawing masks of every glyph of height slot s.
void make_masks(int s) {
    for (int ch = 0; ch < 256; ch++)
        for (int r = 0; r < HEIGHTS[s]; r++) {
            const uint8_t bits = glyph_rows[s][ch][r];
            glyph_masks[s].row[ch][r] = ROW_MASKS[bits];
            // Line-drawing characters continue into the 9th column, as on the MDA and VGA.
            glyph_masks[s].ninth[ch][r] = ch >= 0xC0 && ch <= 0xDF && (bits & 1) ? 0xFF : 0;
        }
    state.masked[s] = true;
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
            i += utf8_decode(d.data() + i, d.data() + d.size(), &cp);
            if (cp == UTF8_BAD) cp = 0;   // malformed: kept under 0, as it always was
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
                        rescale(g, font.height, glyph_rows[s][ch], h);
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
                    rescale(it->second.data(), UNIFONT_ROWS, glyph_rows[s][ch], HEIGHTS[s]);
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
    return true;
}
#else
// The glyphs as the build found them in the console fonts (font_table.cpp, made by font_gen
// with the search above), so a run reads and searches no font files.
extern "C" const uint8_t font_table[3][256][MAX_CELL_HEIGHT];

bool build(std::string&) {
    std::memcpy(glyph_rows, font_table, sizeof glyph_rows);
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

bool glyphs_load(std::string* error) {
    bool ok = ensure_loaded();
    if (!ok && error) *error = state.error;
    return ok;
}

const uint8_t* glyphs_bitmap(int cell_height, uint8_t ch) {
    const int s = height_slot(cell_height);
    if (s < 0) return nullptr;
    ensure_loaded();
    return glyph_rows[s][ch];
}

const GlyphMasks* glyphs_masks(int cell_height) {
    const int s = height_slot(cell_height);
    if (s < 0) return nullptr;
    if (!state.masked[s]) {
        ensure_loaded();
        make_masks(s);
    }
    return &glyph_masks[s];
}
