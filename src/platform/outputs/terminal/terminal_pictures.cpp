// terminal_pictures.cpp: the encoders of the terminal's picture protocols. Sixel is written
// here from the palette, so every pixel keeps its index's colour and no quantiser or ditherer
// touches it; kitty and iTerm2 carry the program's own PNG; symbols are libchafa's.
#include "outputs/terminal/terminal_pictures.h"

#include <chafa.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "outputs/picture_file.h"

namespace {

void append_number(std::string* out, unsigned n) {
    char digits[12];
    int i = 0;
    do digits[i++] = static_cast<char>('0' + n % 10), n /= 10;
    while (n);
    while (i) out->push_back(digits[--i]);
}

// An 8-bit component as the sixel percentage a decoder turns back into the nearest value.
unsigned percent(uint32_t component) { return (component * 100 + 127) / 255; }

char* put_number(char* p, unsigned n) {
    char digits[12];
    int i = 0;
    do digits[i++] = static_cast<char>('0' + n % 10), n /= 10;
    while (n);
    while (i) *p++ = digits[--i];
    return p;
}

// A run of one sixel character: repeated, or with the repeat introducer where shorter.
char* put_run(char* p, int run, char c) {
    if (run > 3) {
        *p++ = '!';
        p = put_number(p, static_cast<unsigned>(run));
        *p++ = c;
        return p;
    }
    while (run--) *p++ = c;
    return p;
}

void append_base64(std::string* out, const std::string& data) {
    gchar* text = g_base64_encode(reinterpret_cast<const guchar*>(data.data()), data.size());
    out->append(text);
    g_free(text);
}

}  // namespace

void sixel_append(std::string* out, const uint8_t* pixels, int w, int h, const uint32_t* rgb_of) {
    // Each index used is one colour register, numbered by its slot.
    bool used[256] = {};
    const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    for (size_t i = 0; i < count; i++) used[pixels[i]] = true;
    uint8_t slot_of[256];
    int index_of[256];
    int slots = 0;
    for (int i = 0; i < 256; i++)
        if (used[i]) slot_of[i] = static_cast<uint8_t>(slots), index_of[slots++] = i;
    // No aspect of its own (the raster attributes give 1:1), and the pixels left unpainted
    // below the last row stay as they are.
    out->append("\x1bP0;1;0q\"1;1;");
    append_number(out, static_cast<unsigned>(w));
    out->push_back(';');
    append_number(out, static_cast<unsigned>(h));
    for (int s = 0; s < slots; s++) {
        const uint32_t rgb = rgb_of[index_of[s]];
        out->push_back('#');
        append_number(out, static_cast<unsigned>(s));
        out->append(";2;");
        append_number(out, percent(rgb >> 16 & 0xFF));
        out->push_back(';');
        append_number(out, percent(rgb >> 8 & 0xFF));
        out->push_back(';');
        append_number(out, percent(rgb & 0xFF));
    }
    // One band of six rows at a time: for each colour in it, a line of six-pixel columns.
    static std::vector<uint8_t> bits;
    bits.resize(static_cast<size_t>(slots) * static_cast<size_t>(w));
    for (int y0 = 0; y0 < h; y0 += 6) {
        std::memset(bits.data(), 0, bits.size());
        // Where in the band each colour is, so that a colour's line covers its own columns alone.
        int from[256], to[256];
        for (int s = 0; s < slots; s++) from[s] = w, to[s] = -1;
        const int band = h - y0 < 6 ? h - y0 : 6;
        for (int r = 0; r < band; r++) {
            const uint8_t* row = pixels + static_cast<size_t>(y0 + r) * static_cast<size_t>(w);
            const uint8_t bit = static_cast<uint8_t>(1 << r);
            int last = -1;
            for (int x = 0; x < w; x++) {
                const int s = slot_of[row[x]];
                bits[static_cast<size_t>(s) * static_cast<size_t>(w) + static_cast<size_t>(x)] |= bit;
                if (s != last) {
                    if (last >= 0 && to[last] < x - 1) to[last] = x - 1;
                    if (from[s] > x) from[s] = x;
                    last = s;
                }
            }
            if (last >= 0 && to[last] < w - 1) to[last] = w - 1;
        }
        // Written through a pointer into room enough: a run takes at most 6 bytes for 4 pixels.
        static std::vector<char> room;
        room.resize(static_cast<size_t>(slots) * (2 * static_cast<size_t>(w) + 16));
        char* p = room.data();
        bool first = true;
        for (int s = 0; s < slots; s++) {
            if (to[s] < 0) continue;
            if (!first) *p++ = '$';
            first = false;
            *p++ = '#';
            p = put_number(p, static_cast<unsigned>(s));
            const uint8_t* line = bits.data() + static_cast<size_t>(s) * static_cast<size_t>(w);
            const int end = to[s] + 1;
            if (from[s] > 0) p = put_run(p, from[s], '?');
            for (int x = from[s]; x < end;) {
                int run = 1;
                while (x + run < end && line[x + run] == line[x]) run++;
                p = put_run(p, run, static_cast<char>(63 + line[x]));
                x += run;
            }
        }
        out->append(room.data(), static_cast<size_t>(p - room.data()));
        if (y0 + 6 < h) out->push_back('-');
    }
    out->append("\x1b\\");
}

bool png_of(const uint8_t* pixels, int w, int h, const uint32_t* rgb_of, std::string* png) {
    char* data = nullptr;
    size_t size = 0;
    std::FILE* stream = open_memstream(&data, &size);
    if (!stream) return false;
    std::string error;
    const bool written = picture_write_png_indexed(stream, w, h, pixels, rgb_of, 1, 1, &error);
    const bool closed = std::fclose(stream) == 0;
    if (written && closed) png->assign(data, size);
    std::free(data);
    return written && closed;
}

void kitty_append(std::string* out, const std::string& png) {
    std::string payload;
    append_base64(&payload, png);
    // At most 4096 bytes of the payload a chunk, as the protocol asks.
    constexpr size_t CHUNK = 4096;
    for (size_t at = 0; at < payload.size() || at == 0; at += CHUNK) {
        const bool more = at + CHUNK < payload.size();
        out->append(at == 0 ? "\x1b_Ga=T,f=100,t=d,i=1,p=1,q=2,C=1,m=" : "\x1b_Gm=");
        out->push_back(more ? '1' : '0');
        out->push_back(';');
        out->append(payload, at, CHUNK);
        out->append("\x1b\\");
        if (payload.empty()) break;
    }
}

void kitty_clear(std::string* out) { out->append("\x1b_Ga=d,d=A,q=2\x1b\\"); }

void iterm_append(std::string* out, const std::string& png, int w, int h) {
    out->append("\x1b]1337;File=inline=1;size=");
    append_number(out, static_cast<unsigned>(png.size()));
    out->append(";width=");
    append_number(out, static_cast<unsigned>(w));
    out->append("px;height=");
    append_number(out, static_cast<unsigned>(h));
    out->append("px;preserveAspectRatio=0;doNotMoveCursor=1:");
    append_base64(out, png);
    out->push_back('\a');
}

SymbolPicture::SymbolPicture(ChafaTermInfo* term, int c, int r) : cols(c), rows(r), info(term) {
    chafa_term_info_ref(info);
    ChafaCanvasConfig* cfg = chafa_canvas_config_new();
    chafa_canvas_config_set_geometry(cfg, cols, rows);
    ChafaCanvasMode mode = CHAFA_CANVAS_MODE_TRUECOLOR;
    if (!chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_DIRECT))
        mode = chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_256) ? CHAFA_CANVAS_MODE_INDEXED_240
                                                                                 : CHAFA_CANVAS_MODE_INDEXED_16;
    chafa_canvas_config_set_canvas_mode(cfg, mode);
    // The Linux console's fonts have the half blocks but neither the finer blocks nor sextants.
    const char* term_name = std::getenv("TERM");
    const bool console_font = term_name && std::strncmp(term_name, "linux", 5) == 0;
    ChafaSymbolMap* symbols = chafa_symbol_map_new();
    chafa_symbol_map_add_by_tags(symbols, static_cast<ChafaSymbolTags>(
                                              console_font ? CHAFA_SYMBOL_TAG_HALF | CHAFA_SYMBOL_TAG_SOLID | CHAFA_SYMBOL_TAG_SPACE
                                                           : CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SEXTANT | CHAFA_SYMBOL_TAG_SPACE));
    chafa_canvas_config_set_symbol_map(cfg, symbols);
    chafa_symbol_map_unref(symbols);
    // The screen's own colours, unmixed: no dithering, no contrast boost.
    chafa_canvas_config_set_dither_mode(cfg, CHAFA_DITHER_MODE_NONE);
    chafa_canvas_config_set_preprocessing_enabled(cfg, FALSE);
    chafa_canvas_config_set_work_factor(cfg, 0.2f);
    chafa_canvas_config_set_optimizations(cfg, CHAFA_OPTIMIZATION_REUSE_ATTRIBUTES);
    config = cfg;
    canvas = chafa_canvas_new(cfg);
}

SymbolPicture::~SymbolPicture() {
    chafa_canvas_unref(static_cast<ChafaCanvas*>(canvas));
    chafa_canvas_config_unref(static_cast<ChafaCanvasConfig*>(config));
    chafa_term_info_unref(info);
}

void SymbolPicture::draw(const uint32_t* rgb, int w, int h, std::vector<std::string>* rows_out) {
    const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    rgba.resize(count);
    for (size_t i = 0; i < count; i++) rgba[i] = 0xFF000000u | rgb[i];   // BGRA bytes, opaque
    ChafaCanvas* c = static_cast<ChafaCanvas*>(canvas);
    chafa_canvas_draw_all_pixels(c, CHAFA_PIXEL_BGRA8_UNASSOCIATED, reinterpret_cast<const guint8*>(rgba.data()), w, h,
                                 w * 4);
    GString* printed = chafa_canvas_print(c, info);
    rows_out->clear();
    const char* p = printed->str;
    const char* end = p + printed->len;
    while (p < end && static_cast<int>(rows_out->size()) < rows) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        if (!nl) nl = end;
        rows_out->emplace_back(p, nl);
        rows_out->back().append("\x1b[0m");
        p = nl + 1;
    }
    g_string_free(printed, TRUE);
}
