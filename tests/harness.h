// harness.h: runs the zyp program on a script and collects what it produced.
#pragma once

// Defined in the AddressSanitizer build, where tests of memory and speed say nothing.
#if defined(__SANITIZE_ADDRESS__)
#define ZYP_UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZYP_UNDER_SANITIZER 1
#endif
#endif

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct RunResult {
    int status = -1;
    std::string out, err, log;
    std::string dir;   // the run's folder: picture.png, sound.wav, ...
};

// Runs the built binary in a fresh folder with the script on standard input. Options may
// name files in that folder by relative paths; --log=log.txt is added unless options has one.
// files are written there first, each a name and its text. The run has the C locale unless
// locale names another (the character set the warnings are written in).
RunResult run_zyp(const std::string& options, const std::string& script,
                  const std::vector<std::pair<std::string, std::string>>& files = {}, const char* locale = "C");

// Drops every recorded signal unacted on and puts each handler back to the default, so the
// next in-process read starts clean.
void drop_signals();

// The call log's lines; with drop_status, the status-row repaints (text position, text and
// cursor calls) are left out, so a test sees the drawing calls alone.
std::vector<std::string> log_lines(const std::string& log, bool drop_status = false);
// The lines without their leading clock reading.
std::vector<std::string> without_times(const std::vector<std::string>& lines);

// The calls made by a script's commands: after the start-up, before the final silencing of
// the speaker, without the status repaints (whole repaint blocks only, so the calls of
// ".text" stay). With times, each line keeps its clock reading.
std::vector<std::string> command_calls(const std::string& log, bool times = false);

// What the program's calls look like in the log, without clock readings. Inline, so that test
// tables made at start-up find them made.
inline const std::string SOLID_MASK = "_setfillmask([FF FF FF FF FF FF FF FF])";   // before every shape
// A tone's six calls: the timer loaded with divisor, the speaker on, then off.
std::vector<std::string> tone_calls(int divisor);
inline const std::vector<std::string> ERROR_SIGNAL = [] {   // 440 Hz, then 256 Hz
    std::vector<std::string> v = tone_calls(2711), low = tone_calls(4660);
    v.insert(v.end(), low.begin(), low.end());
    return v;
}();
// Whether plain[i] starts a status repaint: ten calls from the message row's position to the
// cursor; the message row's text is plain[i + 3].
constexpr size_t STATUS_REPAINT_CALLS = 10;
bool status_repaint_at(const std::vector<std::string>& plain, size_t i);
// The message row's text in every status repaint after the first (the empty row of start-up).
std::vector<std::string> status_messages(const std::string& log);

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    uint32_t at(int x, int y) const {
        const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
};
bool read_png(const std::string& path, Picture* picture);
// Whether two PNG files both read and show the same pixels.
bool same_png_pixels(const std::string& a, const std::string& b);
// The pHYs chunk of a PNG file as "across:down" (", unit N" added when the unit is not 0);
// "none" without one before the image data, "unreadable" when the file is no PNG.
std::string png_pixel_aspect(const std::string& path);
bool write_png(const std::string& path, const Picture& picture);

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& text);
// What a shell command printed on standard output, without trailing newlines and blanks;
// with status, its exit status (-1 if it did not exit).
std::string shell_output(const std::string& command, int* status = nullptr);
