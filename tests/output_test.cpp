// output_test.cpp: the picture and sound files a run leaves behind.
#include <gtest/gtest.h>
#include <png.h>
#include <sndfile.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "picture_file.h"
#include "sound_file.h"

namespace {

// The folder is made on the first call and shared by the whole process, so two tests using one
// name would overwrite each other's file. If mkdtemp fails, files go straight into /tmp.
std::string temp_path(const std::string& name) {
    static std::string dir = [] {
        // mkdtemp fills in the X's in place, so this must be a writable array and not a pointer to
        // a literal.
        char pattern[] = "/tmp/zyp_output_XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    return dir + "/" + name;
}

// Builds packed RGB, three bytes a pixel, rows from the top with no padding. Red steps by 40 every
// 8 rows and wraps at a byte: row 56 gives 280, stored as 24.
std::vector<uint8_t> test_picture(int width, int height) {
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            // Mostly flat bands with a few odd pixels, like a drawn screen.
            p[0] = static_cast<uint8_t>(y / 8 * 40);
            p[1] = static_cast<uint8_t>(x % 97 == 0 ? 255 : x / 16);
            p[2] = static_cast<uint8_t>((x * 7 + y * 13) % 251);
        }
    return rgb;
}

TEST(PictureFile, RoundTripsExactly) {
    struct Size { int width, height; };
    for (Size s : {Size{1, 1}, Size{7, 5}, Size{640, 480}, Size{720, 348}}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        std::vector<uint8_t> rgb = test_picture(s.width, s.height);
        std::string path = temp_path("round.png");
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::string error;
        EXPECT_TRUE(picture_write_png(f, s.width, s.height, rgb.data(), &error)) << error;
        // Closing flushes what stdio still buffers; libpng opens the file by name next and would
        // otherwise see a short one.
        ASSERT_EQ(std::fclose(f), 0);

        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << image.message;
        EXPECT_EQ(image.width, static_cast<png_uint_32>(s.width));
        EXPECT_EQ(image.height, static_cast<png_uint_32>(s.height));
        // This must come before the assignment below: until then format says what the file holds,
        // afterwards what the reader wants back.
        EXPECT_EQ(image.format, static_cast<png_uint_32>(PNG_FORMAT_RGB));  // no alpha, no palette
        image.format = PNG_FORMAT_RGB;
        // The size follows from the format just set: 7x5 in RGB takes 105 bytes.
        std::vector<uint8_t> back(PNG_IMAGE_SIZE(image));
        // A row stride of 0 means rows without gaps, the same layout as rgb, so the two vectors
        // compare directly.
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, back.data(), 0, nullptr)) << image.message;
        EXPECT_TRUE(back == rgb);
    }
}

// Indexes packed 1, 2, 4 or 8 to a byte, rows of odd widths padded, colours from the palette.
TEST(PictureFile, IndexedRoundTripsAtEachDepth) {
    uint32_t rgb_of[256];
    // The factor is odd, so modulo 2^24 all 256 entries differ and a wrong index always shows as a
    // wrong colour. Entry 0 is 0x400000, entry 255 is 0x4100FD.
    for (int i = 0; i < 256; i++) rgb_of[i] = static_cast<uint32_t>(i * 0x010203 + 0x400000) & 0xFFFFFF;
    struct Case { int width, height, largest; };
    // The largest index sets the bits needed: 0 and 1 fit in one, 3 in two, 15 in four, 200 takes
    // eight. A row 13 wide at one bit fills two bytes with three bits spare.
    for (Case c : {Case{1, 1, 0}, Case{13, 3, 1}, Case{7, 5, 3}, Case{9, 4, 15}, Case{5, 2, 200}, Case{640, 350, 15}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " up to " + std::to_string(c.largest));
        std::vector<uint8_t> pixels(static_cast<size_t>(c.width) * c.height);
        for (size_t i = 0; i < pixels.size(); i++) pixels[i] = static_cast<uint8_t>((i * 7 + i / 3) % (c.largest + 1));
        // Makes sure the largest index really occurs: in the 5x2 case the formula gets no further
        // than 66, far from 200.
        pixels.back() = static_cast<uint8_t>(c.largest);
        std::string path = temp_path("indexed.png");
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::string error;
        EXPECT_TRUE(picture_write_png_indexed(f, c.width, c.height, pixels.data(), rgb_of, &error)) << error;
        ASSERT_EQ(std::fclose(f), 0);

        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << image.message;
        // Asking for RGB has libpng unpack the indexes and look them up in the file's own palette,
        // so both are tested at once.
        image.format = PNG_FORMAT_RGB;
        std::vector<uint8_t> back(PNG_IMAGE_SIZE(image));
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, back.data(), 0, nullptr)) << image.message;
        ASSERT_EQ(back.size(), pixels.size() * 3);
        // Mismatches are counted and reported once, since 640x350 could otherwise print 224000
        // failures.
        int wrong = 0;
        for (size_t i = 0; i < pixels.size(); i++) {
            const uint32_t c = rgb_of[pixels[i]];
            const uint32_t got = uint32_t{back[3 * i]} << 16 | uint32_t{back[3 * i + 1]} << 8 | back[3 * i + 2];
            wrong += got != c;
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(PictureFile, FullDiskIsAFailure) {
    // Small pictures fail only at the final flush, large ones inside libpng.
    for (int width : {4, 640}) {
        SCOPED_TRACE(width);
        // Linux fails writes to this device with ENOSPC, but stdio buffers, so the error may not
        // appear until a flush.
        std::FILE* f = std::fopen("/dev/full", "wb");
        ASSERT_NE(f, nullptr);
        std::vector<uint8_t> rgb = test_picture(width, 480);
        std::string error;
        EXPECT_FALSE(picture_write_png(f, width, 480, rgb.data(), &error));
        EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
        // The stream still belongs to the caller after a failed write. The result is ignored
        // because closing may fail again on the same full device.
        std::fclose(f);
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
    // ASSERT cannot be used in a function that returns a value, so a failed open gives back no
    // samples; callers check the size before they index.
    if (!f) return s;
    // One sample per frame holds for mono alone; with more channels the read below would run past
    // the end.
    s.samples.resize(static_cast<size_t>(s.info.frames));
    EXPECT_EQ(sf_readf_short(f, s.samples.data(), s.info.frames), s.info.frames);
    sf_close(f);
    return s;
}

struct Event { uint32_t ms; double hz; };

// Plays one whole session: open, pitch changes in time order, close. No handle is passed, so one
// file is open at a time. The last pitch holds until end_ms, which also sets the length. A failed
// ASSERT leaves this function but not the calling test.
void record(const std::string& path, const std::vector<Event>& events, uint32_t end_ms) {
    std::string error;
    ASSERT_TRUE(sound_file_open(path.c_str(), &error)) << error;
    EXPECT_TRUE(sound_file_is_open());
    for (Event e : events) sound_file_speaker(e.ms, e.hz);
    EXPECT_TRUE(sound_file_close(end_ms, &error)) << error;
    EXPECT_FALSE(sound_file_is_open());
}

// Checks from up to but not including to, which must not exceed the size.
bool all_zero(const std::vector<int16_t>& v, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i)
        if (v[i] != 0) return false;
    return true;
}

TEST(SoundFile, ToneBetweenSilences) {
    std::string path = temp_path("tone.wav");
    // At 44100 frames a second, 100 ms is frame 4410, 300 ms is 13230 and 400 ms is 17640; these
    // are the bounds used below.
    record(path, {{100, 1000}, {300, 0}}, 400);
    Sound s = read_sound(path);
    EXPECT_EQ(s.info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    EXPECT_EQ(s.info.samplerate, 44100);
    EXPECT_EQ(s.info.channels, 1);
    ASSERT_EQ(s.samples.size(), 17640u);
    EXPECT_TRUE(all_zero(s.samples, 0, 4410));
    EXPECT_TRUE(all_zero(s.samples, 13230, 17640));
    int changes = 0;
    for (size_t i = 4410; i < 13230; ++i) {
        ASSERT_NE(s.samples[i], 0) << i;
        ASSERT_LE(std::abs(s.samples[i]), 16000);
        // The first tone sample is left out because its neighbour is silence, which would count as
        // a change of sign.
        if (i > 4410 && (s.samples[i] > 0) != (s.samples[i - 1] > 0)) ++changes;
    }
    // 1000 Hz for 200 ms is 200 cycles with two sign changes each; the margin of 2 covers the cut
    // at either end.
    EXPECT_NEAR(changes, 400, 2);
}

TEST(SoundFile, PhaseCarriesAcrossEvents) {
    // Re-announcing the same pitch at odd times must not disturb the wave.
    std::string plain = temp_path("plain.wav"), broken = temp_path("broken.wav");
    record(plain, {{0, 440}}, 300);
    // A 440 Hz cycle lasts about 100.2 frames, so 7 ms falls about 3.08 cycles in; restarting the
    // wave there would shift every later edge.
    record(broken, {{0, 440}, {7, 440}, {137, 440}, {138, 440}, {211, 440}}, 300);
    Sound a = read_sound(plain), b = read_sound(broken);
    EXPECT_TRUE(a.samples == b.samples);
}

TEST(SoundFile, InaudiblePitchesAreSilence) {
    // 1193180 Hz is divisor 1: sampled as a square wave it would only alias.
    std::string path = temp_path("high.wav");
    // 25000 Hz lies above 22050, half the sample rate, and a negative pitch is no tone at all.
    record(path, {{10, 1193180.0}, {50, 25000}, {90, -5}}, 120);
    Sound s = read_sound(path);
    ASSERT_EQ(s.samples.size(), 5292u);
    EXPECT_TRUE(all_zero(s.samples, 0, s.samples.size()));
}

TEST(SoundFile, FrameCountPastThirtyTwoBits) {
    // 100000 ms * 44100 overflows 32 bits.
    std::string path = temp_path("long.au");
    // The product is 4410000000, which divided by 1000 gives 4410000 frames; wrapped to 32 bits it
    // would give just 115032.
    record(path, {{50000, 18.2}, {99000, 0}}, 100000);
    Sound s = read_sound(path);
    EXPECT_EQ(s.info.format & SF_FORMAT_TYPEMASK, SF_FORMAT_AU);
    EXPECT_EQ(s.samples.size(), 4410000u);
    std::remove(path.c_str());
}

TEST(SoundFile, FormatFollowsExtension) {
    struct Case { const char* name; int major; };
    for (Case c : {Case{"x.flac", SF_FORMAT_FLAC}, Case{"x.AIFF", SF_FORMAT_AIFF}, Case{"x.aif", SF_FORMAT_AIFF},
                   Case{"x.ogg", SF_FORMAT_OGG}, Case{"x.snd", SF_FORMAT_WAV}, Case{"noext", SF_FORMAT_WAV}}) {
        SCOPED_TRACE(c.name);
        SF_INFO probe{};
        probe.samplerate = 44100;
        probe.channels = 1;
        // Ogg carries Vorbis here and not 16-bit PCM, so the probe needs a different subtype for
        // it.
        probe.format = c.major | (c.major == SF_FORMAT_OGG ? SF_FORMAT_VORBIS : SF_FORMAT_PCM_16);
        std::string path = temp_path(c.name), error;
        // libsndfile may be built without some encoders; then the open has to fail, and there is
        // no file to read back.
        if (!sf_format_check(&probe)) {
            EXPECT_FALSE(sound_file_open(path.c_str(), &error));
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
    EXPECT_FALSE(sound_file_open("/nonexistent/dir/x.wav", &error));
    EXPECT_FALSE(sound_file_is_open());
    EXPECT_NE(error.find("/nonexistent/dir/x.wav"), std::string::npos) << error;
}

TEST(SoundFile, FullDiskIsAFailure) {
    std::string error;
    // The header may already fail at the open, or buffering may delay the error to the close;
    // either is accepted, but an error text and a closed state must follow.
    if (sound_file_open("/dev/full", &error)) {
        sound_file_speaker(0, 1000);
        EXPECT_FALSE(sound_file_close(2000, &error));
    }
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(sound_file_is_open());
}

TEST(SoundFile, ResetDiscardsAnOpenFile) {
    std::string error;
    ASSERT_TRUE(sound_file_open(temp_path("dropped.wav").c_str(), &error)) << error;
    sound_file_speaker(0, 1000);
    sound_file_reset();
    EXPECT_FALSE(sound_file_is_open());
    // A fresh run starts from clock 0 and silence again.
    std::string path = temp_path("after.wav");
    // With no events, 10 ms must give 441 zero frames: a tone left over from the dropped file
    // would show as non-zero samples, a leftover clock as a wrong count.
    record(path, {}, 10);
    Sound s = read_sound(path);
    ASSERT_EQ(s.samples.size(), 441u);
    EXPECT_TRUE(all_zero(s.samples, 0, s.samples.size()));
}

}  // namespace
