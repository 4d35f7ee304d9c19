// output_test.cpp: the picture and sound files a run leaves behind.
#include <gtest/gtest.h>
#include <libdeflate.h>
#include <png.h>
#include <sndfile.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dos/record.h"
#include "harness.h"
#include "outputs/output_file.h"
#include "outputs/picture_file.h"
#include "outputs/sound_file.h"

namespace {

// A run's two steps at each end of the sound file, as the runner takes them.
bool sound_open(const char* path, std::string* error, uint64_t frame_limit = 0, bool cone = false) {
    return sound_file_create(path, error) && sound_file_start(error, frame_limit, cone);
}
bool sound_close(uint32_t end_ms, std::string* error) {
    return sound_file_finish(end_ms, error) && sound_file_commit(error);
}

std::string temp_path(const std::string& name) {
    static std::string dir = [] {
        char pattern[] = "/tmp/zyp_output_XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    return dir + "/" + name;
}

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Names in a folder besides the ones expected: a temporary file left behind shows here.
std::vector<std::string> strays(const std::string& dir, const std::vector<std::string>& expected) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        if (std::find(expected.begin(), expected.end(), name) == expected.end()) out.push_back(name);
    }
    return out;
}

std::string fresh_dir(const std::string& name) {
    std::string dir = temp_path(name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Colour indexes of up to largest, mostly flat bands with a few odd pixels, like a drawn
// screen; the last pixel is largest.
std::vector<uint8_t> test_picture(int width, int height, int largest) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < pixels.size(); i++) pixels[i] = static_cast<uint8_t>((i * 7 + i / 3) % (largest + 1));
    pixels.back() = static_cast<uint8_t>(largest);
    return pixels;
}

// Writes the indexes as a PNG and reads it back with libpng: the pixels whose colour is not
// the palette's colour of their index, or -1 when it cannot be written or read.
int wrong_after_round_trip(int width, int height, const std::vector<uint8_t>& pixels, const uint32_t* rgb_of,
                           const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return -1;
    std::string error;
    const bool written = picture_write_png_indexed(f, width, height, pixels.data(), rgb_of, 1, 1, &error);
    if (std::fclose(f) != 0 || !written) return -1;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return -1;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> back(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, back.data(), 0, nullptr) || back.size() != pixels.size() * 3) return -1;
    int wrong = 0;
    for (size_t i = 0; i < pixels.size(); i++) {
        const uint32_t c = rgb_of[pixels[i]];
        const uint32_t got = uint32_t{back[3 * i]} << 16 | uint32_t{back[3 * i + 1]} << 8 | back[3 * i + 2];
        wrong += got != c;
    }
    return wrong;
}

void test_palette(uint32_t (&rgb_of)[256]) {
    for (int i = 0; i < 256; i++) rgb_of[i] = static_cast<uint32_t>(i * 0x010203 + 0x400000) & 0xFFFFFF;
}

// Indexes packed 1, 2, 4 or 8 to a byte, rows of odd widths padded, colours from the palette.
TEST(PictureFile, IndexedRoundTripsAtEachDepth) {
    uint32_t rgb_of[256];
    test_palette(rgb_of);
    struct Case { int width, height, largest; };
    for (Case c : {Case{1, 1, 0}, Case{13, 3, 1}, Case{7, 5, 3}, Case{9, 4, 15}, Case{5, 2, 200}, Case{640, 350, 15},
                   Case{640, 480, 15}, Case{720, 348, 1}, Case{720, 348, 255}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " up to " + std::to_string(c.largest));
        EXPECT_EQ(wrong_after_round_trip(c.width, c.height, test_picture(c.width, c.height, c.largest), rgb_of,
                                         temp_path("indexed.png")), 0);
    }
}

// A screen blank at the top has its first zero bytes written apart from the rest: every
// length of blank around the point where that starts, a screen blank but for its last pixel or
// wholly blank, at each depth; and its size stays that of one compression of the whole.
TEST(PictureFile, BlankTopRoundTrips) {
    uint32_t rgb_of[256];
    test_palette(rgb_of);
    struct Case { int width, height, largest, blank_rows; };
    for (Case c : {Case{640, 350, 15, 0}, Case{640, 350, 15, 25}, Case{640, 350, 15, 26}, Case{640, 350, 15, 27},
                   Case{640, 350, 15, 283}, Case{640, 350, 15, 349}, Case{640, 350, 0, 350}, Case{640, 350, 15, 350},
                   Case{720, 348, 1, 300}, Case{320, 200, 3, 199}, Case{321, 200, 255, 150}, Case{1280, 700, 15, 566},
                   Case{1, 20000, 1, 19999}, Case{8193, 3, 200, 2}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " up to " + std::to_string(c.largest) +
                     ", blank rows " + std::to_string(c.blank_rows));
        std::vector<uint8_t> pixels = test_picture(c.width, c.height, c.largest);
        const size_t blank = static_cast<size_t>(c.width) * static_cast<size_t>(c.blank_rows);
        std::fill(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(std::min(blank, pixels.size() - 1)), 0);
        if (c.blank_rows == c.height && c.largest == 0) pixels.back() = 0;
        const std::string path = temp_path("blank_top.png");
        EXPECT_EQ(wrong_after_round_trip(c.width, c.height, pixels, rgb_of, path), 0);
        if (c.largest != 15 || c.width % 2) continue;
        // Against the 4-bit rows compressed whole at the same level.
        const size_t row = static_cast<size_t>(c.width) / 2 + 1;
        std::vector<uint8_t> raw(row * static_cast<size_t>(c.height));
        for (size_t y = 0; y < static_cast<size_t>(c.height); y++)
            for (size_t x = 0; x + 1 < row; x++)
                raw[y * row + 1 + x] = static_cast<uint8_t>(pixels[y * (row - 1) * 2 + 2 * x] << 4 | pixels[y * (row - 1) * 2 + 2 * x + 1]);
        libdeflate_compressor* whole = libdeflate_alloc_compressor(1);
        std::vector<uint8_t> packed(libdeflate_zlib_compress_bound(whole, raw.size()));
        const size_t whole_size = libdeflate_zlib_compress(whole, raw.data(), raw.size(), packed.data(), packed.size());
        libdeflate_free_compressor(whole);
        const std::string png = read_file(path);
        const size_t idat = png.find("IDAT");
        ASSERT_NE(idat, std::string::npos);
        size_t idat_size = 0;
        for (size_t i = idat - 4; i < idat; i++) idat_size = idat_size << 8 | static_cast<uint8_t>(png[i]);
        EXPECT_LE(idat_size, whole_size + 48) << "whole: " << whole_size;
    }
}

TEST(PictureFile, FullDiskIsAFailure) {
    // Small pictures fail only at the final flush, large ones inside libpng.
    for (int width : {4, 640}) {
        SCOPED_TRACE(width);
        std::FILE* f = std::fopen("/dev/full", "wb");
        ASSERT_NE(f, nullptr);
        const std::vector<uint8_t> pixels = test_picture(width, 480, 255);
        uint32_t rgb_of[256] = {};
        std::string error;
        EXPECT_FALSE(picture_write_png_indexed(f, width, 480, pixels.data(), rgb_of, 1, 1, &error));
        EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
        std::fclose(f);
    }
}

// The screen of each graphics mode, its size and its pixels' shape on a 4:3 monitor.
struct ModeCase {
    const char* options;
    int width, height;
    const char* aspect;        // pHYs, pixels per unit across and down
    int aspect_width, aspect_height;   // --png-aspect
};
const ModeCase MODES[] = {
    {"--adapter=cga", 320, 200, "6:5", 320, 240},                  // mode 4
    {"--adapter=cga --monitor=mono", 640, 200, "12:5", 640, 480},  // 6
    {"--adapter=hgc", 720, 348, "45:29", 960, 720},                // 8
    {"--adapter=ega --monitor=color", 640, 200, "12:5", 640, 480}, // 14
    {"--adapter=ega --monitor=mono", 640, 350, "48:35", 640, 480}, // 15
    {"--adapter=ega", 640, 350, "48:35", 640, 480},                // 16
    {"--adapter=mcga --monitor=mono", 640, 480, "1:1", 640, 480},  // 17
    {"--adapter=vga", 640, 480, "1:1", 640, 480},                  // 18
    {"--adapter=ocga", 640, 400, "6:5", 640, 480},                 // 64
};

// Dots on every other pixel of the screen's top left 16 x 16 pixels, each at the first logical
// coordinate that lands on its pixel (single-precision factor of the extent, truncated; the
// vertical extent stops at 319).
std::string checkerboard(int width, int height) {
    auto logical = [](int extent, double span, int pixel) {
        const float factor = static_cast<float>(extent / span);
        int v = 0;
        while (static_cast<int>(static_cast<float>(v * static_cast<double>(factor))) < pixel) v++;
        return v;
    };
    std::string script;
    for (int y = 0; y < 16; y++)
        for (int x = y % 2; x < 16; x += 2)
            script += ".dot " + std::to_string(logical(width - 1, 1000, x)) + " " +
                      std::to_string(logical(std::min(height - 1, 319), 640, y)) + "\n";
    return script;
}

// The checkerboard drawn, in its lit colour and black.
void expect_checkerboard(const Picture& p) {
    const uint32_t lit = p.at(0, 0);
    ASSERT_NE(lit, 0u);
    int wrong = 0;
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++) wrong += p.at(x, y) != ((x + y) % 2 ? 0u : lit);
    ASSERT_EQ(wrong, 0);
}

TEST(PictureFile, PixelShapeOfEachMode) {
    for (const ModeCase& c : MODES) {
        SCOPED_TRACE(c.options);
        RunResult r = run_zyp(std::string("--headless --png=p.png ") + c.options, ".fcircle\n");
        Picture p;
        ASSERT_TRUE(read_png(r.dir + "/p.png", &p));
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
        EXPECT_EQ(png_pixel_aspect(r.dir + "/p.png"), c.aspect);
    }
    // Scaled, the pixels keep their shape; at 4:3 they are square.
    RunResult scaled = run_zyp("--headless --png=p.png --adapter=ega --png-scale=3", "");
    EXPECT_EQ(png_pixel_aspect(scaled.dir + "/p.png"), "48:35");
    RunResult square = run_zyp("--headless --png=p.png --adapter=hgc --png-aspect --png-scale=2", "");
    EXPECT_EQ(png_pixel_aspect(square.dir + "/p.png"), "1:1");
}

// At 4:3 each picture pixel shows the screen pixel under its centre: a one-pixel checkerboard
// keeps its two colours, every screen pixel shown, none blended.
TEST(PictureFile, FourToThreeIsSharp) {
    for (const ModeCase& c : MODES)
        for (int scale : {1, 2}) {
            SCOPED_TRACE(std::string(c.options) + " scale " + std::to_string(scale));
            const std::string script = checkerboard(c.width, c.height);
            RunResult plain = run_zyp(std::string("--headless --png=p.png ") + c.options, script);
            RunResult at43 = run_zyp(std::string("--headless --png=p.png --png-aspect --png-scale=") +
                                         std::to_string(scale) + " " + c.options, script);
            Picture source, p;
            ASSERT_TRUE(read_png(plain.dir + "/p.png", &source));
            ASSERT_TRUE(read_png(at43.dir + "/p.png", &p));
            expect_checkerboard(source);
            ASSERT_EQ(p.width, c.aspect_width * scale);
            ASSERT_EQ(p.height, c.aspect_height * scale);
            std::vector<int> shown_columns(c.width), shown_rows(c.height);
            std::set<uint32_t> board_colours;
            int wrong = 0;
            for (int y = 0; y < p.height; y++)
                for (int x = 0; x < p.width; x++) {
                    const int sx = (2 * x + 1) * c.width / (2 * p.width), sy = (2 * y + 1) * c.height / (2 * p.height);
                    wrong += p.at(x, y) != source.at(sx, sy);
                    shown_columns[sx]++, shown_rows[sy]++;
                    if (sx < 16 && sy < 16) board_colours.insert(p.at(x, y));
                }
            EXPECT_EQ(wrong, 0);
            EXPECT_EQ(std::count(shown_columns.begin(), shown_columns.end(), 0), 0);
            EXPECT_EQ(std::count(shown_rows.begin(), shown_rows.end(), 0), 0);
            EXPECT_EQ(board_colours.size(), 2u);
        }
}

// --png-scale=N: every pixel an N x N block; 1 is the picture as it always was.
TEST(PictureFile, ScaleRepeatsEachPixel) {
    const struct {
        const char* options;
        int scale;
    } cases[] = {{"--adapter=ega", 1}, {"--adapter=ega", 2}, {"--adapter=cga", 8}, {"--adapter=hgc", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.options) + " scale " + std::to_string(c.scale));
        const std::string script = ".fstar\n.color ltred\n.circle 300 200 90\n";
        RunResult plain = run_zyp(std::string("--headless --png=p.png ") + c.options, script);
        RunResult scaled = run_zyp(std::string("--headless --png=p.png --png-scale=") + std::to_string(c.scale) + " " +
                                       c.options, script);
        if (c.scale == 1) {
            EXPECT_EQ(read_file(scaled.dir + "/p.png"), read_file(plain.dir + "/p.png"));
        }
        Picture source, p;
        ASSERT_TRUE(read_png(plain.dir + "/p.png", &source));
        ASSERT_TRUE(read_png(scaled.dir + "/p.png", &p));
        ASSERT_EQ(p.width, source.width * c.scale);
        ASSERT_EQ(p.height, source.height * c.scale);
        int wrong = 0;
        for (int y = 0; y < p.height; y++)
            for (int x = 0; x < p.width; x++) wrong += p.at(x, y) != source.at(x / c.scale, y / c.scale);
        EXPECT_EQ(wrong, 0);
    }
}

struct Sound {
    SF_INFO info{};
    std::vector<int16_t> samples;
};

Sound read_sound(const std::string& path) {
    Sound s;
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &s.info);
    EXPECT_NE(f, nullptr) << sf_strerror(nullptr);
    if (!f) return s;
    s.samples.resize(static_cast<size_t>(s.info.frames));
    EXPECT_EQ(sf_readf_short(f, s.samples.data(), s.info.frames), s.info.frames);
    sf_close(f);
    return s;
}

struct Event { uint32_t ms; double hz; };

void record(const std::string& path, const std::vector<Event>& events, uint32_t end_ms) {
    std::string error;
    ASSERT_TRUE(sound_open(path.c_str(), &error)) << error;
    EXPECT_TRUE(sound_file_is_open());
    for (Event e : events) sound_file_speaker(e.ms, e.hz);
    EXPECT_TRUE(sound_close(end_ms, &error)) << error;
    EXPECT_FALSE(sound_file_is_open());
}

bool all_zero(const std::vector<int16_t>& v, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i)
        if (v[i] != 0) return false;
    return true;
}

TEST(SoundFile, ToneBetweenSilences) {
    std::string path = temp_path("tone.wav");
    record(path, {{100, 1000}, {300, 0}}, 400);
    Sound s = read_sound(path);
    // The canonical WAV, whose header every reader knows.
    EXPECT_EQ(s.info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    EXPECT_EQ(contents(path).compare(0, 4, "RIFF"), 0);
    EXPECT_EQ(std::filesystem::file_size(path), 44u + 17640u * 2);
    EXPECT_EQ(s.info.samplerate, 44100);
    EXPECT_EQ(s.info.channels, 1);
    ASSERT_EQ(s.samples.size(), 17640u);
    EXPECT_TRUE(all_zero(s.samples, 0, 4410));
    EXPECT_TRUE(all_zero(s.samples, 13230, 17640));
    int changes = 0;
    for (size_t i = 4410; i < 13230; ++i) {
        ASSERT_NE(s.samples[i], 0) << i;
        ASSERT_LE(std::abs(s.samples[i]), 16000);
        if (i > 4410 && (s.samples[i] > 0) != (s.samples[i - 1] > 0)) ++changes;
    }
    EXPECT_NEAR(changes, 400, 2);
}

TEST(SoundFile, PhaseCarriesAcrossEvents) {
    // Re-announcing the same pitch at odd times must not disturb the wave.
    std::string plain = temp_path("plain.wav"), broken = temp_path("broken.wav");
    record(plain, {{0, 440}}, 300);
    record(broken, {{0, 440}, {7, 440}, {137, 440}, {138, 440}, {211, 440}}, 300);
    Sound a = read_sound(plain), b = read_sound(broken);
    EXPECT_TRUE(a.samples == b.samples);
}

TEST(SoundFile, InaudiblePitchesAreSilence) {
    // 1193180 Hz is divisor 1: sampled as a square wave it would only alias.
    std::string path = temp_path("high.wav");
    record(path, {{10, 1193180.0}, {50, 25000}, {90, -5}}, 120);
    Sound s = read_sound(path);
    ASSERT_EQ(s.samples.size(), 5292u);
    EXPECT_TRUE(all_zero(s.samples, 0, s.samples.size()));
}

TEST(SoundFile, FrameCountPastThirtyTwoBits) {
    // 100000 ms * 44100 overflows 32 bits.
    std::string path = temp_path("long.au");
    record(path, {{50000, 18.2}, {99000, 0}}, 100000);
    Sound s = read_sound(path);
    EXPECT_EQ(s.info.format & SF_FORMAT_TYPEMASK, SF_FORMAT_AU);
    EXPECT_EQ(s.samples.size(), 4410000u);
    std::remove(path.c_str());
}

TEST(SoundFile, FormatFollowsExtension) {
    struct Case { const char* name; int major; };   // major 0: refused
    for (Case c : {Case{"x.flac", SF_FORMAT_FLAC}, Case{"x.AIFF", SF_FORMAT_AIFF}, Case{"x.aif", SF_FORMAT_AIFF},
                   Case{"x.ogg", SF_FORMAT_OGG}, Case{"x.Wav", SF_FORMAT_WAV}, Case{"x.au", SF_FORMAT_AU},
                   Case{"x.snd", 0}, Case{"noext", 0}, Case{"x.mp3", 0}, Case{"x.wav.txt", 0}, Case{"x.png", 0}}) {
        SCOPED_TRACE(c.name);
        std::string error;
        if (c.major == 0) {
            EXPECT_FALSE(sound_open(temp_path(c.name).c_str(), &error));
            EXPECT_NE(error.find(".wav, .flac, .ogg, .aiff, .aif or .au"), std::string::npos) << error;
            EXPECT_FALSE(std::filesystem::exists(temp_path(c.name)));
            continue;
        }
        SF_INFO probe{};
        probe.samplerate = 44100;
        probe.channels = 1;
        probe.format = c.major | (c.major == SF_FORMAT_OGG ? SF_FORMAT_VORBIS : SF_FORMAT_PCM_16);
        std::string path = temp_path(c.name);
        if (!sf_format_check(&probe)) {
            EXPECT_FALSE(sound_open(path.c_str(), &error));
            continue;
        }
        record(path, {{20, 500}, {60, 0}}, 100);
        Sound s = read_sound(path);
        EXPECT_EQ(s.info.format & SF_FORMAT_TYPEMASK, c.major);
        EXPECT_EQ(s.samples.size(), 4410u);
    }
}

TEST(SoundFile, UncreatablePathFailsAtOpen) {
    std::string error;
    EXPECT_FALSE(sound_open("/nonexistent/dir/x.wav", &error));
    EXPECT_FALSE(sound_file_is_open());
    EXPECT_NE(error.find("/nonexistent/dir/x.wav"), std::string::npos) << error;
}

TEST(SoundFile, FullDiskIsAFailure) {
    std::string error, full = temp_path("full.wav");
    unlink(full.c_str());
    ASSERT_EQ(symlink("/dev/full", full.c_str()), 0);
    // A device is written once, at the end, from a spool: the failure shows at the close.
    ASSERT_TRUE(sound_open(full.c_str(), &error)) << error;
    sound_file_speaker(0, 1000);
    EXPECT_FALSE(sound_close(2000, &error));
    EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
    EXPECT_FALSE(sound_file_is_open());
}

// A format's size fields must not wrap: past the limit the file fails whole, the old one kept.
TEST(SoundFile, FrameLimitIsKeptToTheFrame) {
    std::string dir = fresh_dir("limit"), path = dir + "/x.aiff", error;
    put(path, "the old file\n");
    for (uint32_t end_ms : {100u, 101u}) {   // 4410 frames, then 4454
        SCOPED_TRACE(end_ms);
        ASSERT_TRUE(sound_open(path.c_str(), &error, 4410)) << error;
        sound_file_speaker(0, 700);
        const bool fits = end_ms == 100;
        EXPECT_EQ(sound_close(end_ms, &error), fits) << error;
        if (fits) {
            EXPECT_EQ(read_sound(path).samples.size(), 4410u);
            put(path, "the old file\n");
        } else {
            EXPECT_NE(error.find("AIFF cannot hold more than"), std::string::npos) << error;
            EXPECT_TRUE(contents(path) == "the old file\n");   // byte for byte
        }
        EXPECT_EQ(strays(dir, {"x.aiff"}), std::vector<std::string>{});
    }
    // 32-bit sizes: WAV, AIFF and AU end just short of 4 GiB of data, Ogg has no end.
    for (SoundFormat f : {SOUND_WAV, SOUND_AIFF, SOUND_AU}) {
        EXPECT_LE(sound_file_frame_limit(f) * 2 + 1024, 0xFFFFFFFFull);
        EXPECT_GT(sound_file_frame_limit(f) * 2 + 4096, 0xFFFFFFFFull);
    }
    EXPECT_EQ(sound_file_frame_limit(SOUND_OGG), UINT64_MAX);
    EXPECT_EQ(sound_file_frame_limit(SOUND_FLAC), (uint64_t{1} << 36) - 1);
}

// 13.6 hours of tone: the data would pass 4 GiB, which a WAV header cannot say. The run
// fails and the old file stays. Some 5 s of writing to memory; more under the sanitizers.
TEST(SoundFile, PastFourGiBTheWavFailsWhole) {
#ifdef ZYP_UNDER_SANITIZER
    GTEST_SKIP() << "4 GiB under the sanitizers: slow, and the same code as the small limits";
#endif
    struct statvfs fs {};
    if (statvfs("/dev/shm", &fs) != 0 || uint64_t{fs.f_bavail} * fs.f_frsize < (uint64_t{6} << 30))
        GTEST_SKIP() << "needs 6 GiB free in /dev/shm";
    char pattern[] = "/dev/shm/zyp_big_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern, path = dir + "/big.wav";
    put(path, "the old file\n");
    std::string error;
    ASSERT_TRUE(sound_open(path.c_str(), &error)) << error;
    sound_file_speaker(0, 1000);
    sound_file_speaker(48000000, 0);
    EXPECT_FALSE(sound_close(49000000, &error));
    EXPECT_NE(error.find("WAV cannot hold more than"), std::string::npos) << error;
    EXPECT_TRUE(contents(path) == "the old file\n");
    EXPECT_EQ(strays(dir, {"big.wav"}), std::vector<std::string>{});
    std::filesystem::remove_all(dir);
}

// The writer under every output: the old file is replaced only by a complete new one.
TEST(OutputFile, ReplacesWholeOrNotAtAll) {
    std::string dir = fresh_dir("whole"), path = dir + "/p", error;
    put(path, "old\n");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    OutputFile out;
    ASSERT_TRUE(output_open(&out, path.c_str(), &error)) << error;
    std::fputs("half", output_stream(&out));
    output_abandon(&out);
    EXPECT_EQ(contents(path), "old\n");
    ASSERT_TRUE(output_open(&out, path.c_str(), &error)) << error;
    std::fputs("new\n", output_stream(&out));
    EXPECT_EQ(contents(path), "old\n");   // until the commit
    ASSERT_TRUE(output_commit(&out, &error)) << error;
    EXPECT_EQ(contents(path), "new\n");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);   // the replaced file's mode
    EXPECT_EQ(strays(dir, {"p"}), std::vector<std::string>{});

    // A new file gets what any new file gets; through a link the linked file is replaced.
    mode_t old_mask = umask(027);
    std::string fresh = dir + "/n";
    ASSERT_TRUE(output_open(&out, fresh.c_str(), &error)) << error;
    EXPECT_FALSE(std::filesystem::exists(fresh));
    std::fputs("n", output_stream(&out));
    ASSERT_TRUE(output_commit(&out, &error)) << error;
    umask(old_mask);
    ASSERT_EQ(stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    ASSERT_EQ(symlink("p", (dir + "/link").c_str()), 0);
    ASSERT_TRUE(output_open(&out, (dir + "/link").c_str(), &error)) << error;
    std::fputs("via link\n", output_stream(&out));
    ASSERT_TRUE(output_commit(&out, &error)) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(dir + "/link"));
    EXPECT_EQ(contents(path), "via link\n");
    EXPECT_EQ(strays(dir, {"p", "n", "link"}), std::vector<std::string>{});

    for (std::string bad : {dir, dir + "/no/such/folder/x"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(output_open(&out, bad.c_str(), &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(OutputFile, SameFileByIdentityOrWhereItWouldBe) {
    std::string dir = fresh_dir("same");
    put(dir + "/e", "x");
    std::filesystem::create_directory(dir + "/sub");
    ASSERT_EQ(symlink("e", (dir + "/link").c_str()), 0);
    ASSERT_EQ(symlink("missing", (dir + "/dangling").c_str()), 0);
    struct Case { std::string a, b; bool same; };
    const Case cases[] = {
        {dir + "/a", dir + "/./a", true},          {dir + "/a", dir + "/sub/../a", true},
        {dir + "/a", dir + "/b", false},           {dir + "/e", dir + "//e", true},
        {dir + "/link", dir + "/e", true},         {dir + "/dangling", dir + "/missing", true},
        {dir + "/e", dir + "/a", false},           {"-", "/dev/stdout", true},
        {"/dev/null", "/dev/zero", false},
    };
    for (const Case& c : cases) EXPECT_EQ(output_same_file(c.a.c_str(), c.b.c_str()), c.same) << c.a << " " << c.b;
}

TEST(SoundFile, ResetDiscardsAnOpenFile) {
    std::string error;
    ASSERT_TRUE(sound_open(temp_path("dropped.wav").c_str(), &error)) << error;
    sound_file_speaker(0, 1000);
    sound_file_reset();
    EXPECT_FALSE(sound_file_is_open());
    // A fresh run starts from clock 0 and silence again.
    std::string path = temp_path("after.wav");
    record(path, {}, 10);
    Sound s = read_sound(path);
    ASSERT_EQ(s.samples.size(), 441u);
    EXPECT_TRUE(all_zero(s.samples, 0, s.samples.size()));
}

}  // namespace

namespace {

// The record holds whole lines only: its header starts on a line of its own, a disk that fills
// mid-line leaves the file at its last whole line, and a record that never took its header is
// not left behind.
TEST(Record, WholeLinesOnly) {
    std::string error;
    const std::string glued = temp_path("glued.zyp");
    for (const auto& [before, after] : std::vector<std::pair<std::string, std::string>>{
             {"", "# h\nab\n"}, {".dot", ".dot\n# h\nab\n"}, {".dot\n", ".dot\n# h\nab\n"}}) {
        SCOPED_TRACE(before);
        std::ofstream(glued, std::ios::binary) << before;
        ASSERT_TRUE(record_open(glued.c_str(), "# h\n", &error)) << error;
        record_line("ab", 2);
        record_close();
        EXPECT_EQ(contents(glued), after);
    }

    const std::string disk = temp_path("disk");
    std::filesystem::create_directories(disk);
    if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=8k") != 0) GTEST_SKIP() << "cannot mount a small tmpfs";
    const std::string path = disk + "/typed.zyp";
    ASSERT_TRUE(record_open(path.c_str(), "# header\n", &error)) << error;
    const std::string line(700, 'x');
    for (int i = 0; i < 20 && !record_error(); i++) record_line(line.data(), line.size());
    record_close();
    EXPECT_EQ(record_error(), ENOSPC);
    const std::string kept = contents(path);
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.back(), '\n');
    EXPECT_EQ((kept.size() - 9) % (line.size() + 1), 0u) << kept.size();
    // The disk is full: a new record cannot take its header, and is not made.
    const std::string fresh = disk + "/fresh.zyp";
    EXPECT_FALSE(record_open(fresh.c_str(), "# a header longer than what is left\n", &error));
    EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(fresh));
    umount(disk.c_str());
}

}  // namespace
