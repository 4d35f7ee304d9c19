// harness.cpp: running the binary, reading its call log and pictures.
#include "harness.h"

#include <gtest/gtest.h>
#include <png.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "dos/signals.h"
#include "pc_services.h"

namespace fs = std::filesystem;

// The handlers go to ignore before the poll, so that whatever the poll finds recorded is
// discarded. The reset comes last because it also undoes the ignoring.
void drop_signals() {
    for (int n : {DOS_SIGINT, DOS_SIGABRT, DOS_SIGFPE}) dos_signal(n, DOS_SIG_IGN);
    dos_poll_signals();
    dos_signals_reset();
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A line longer than the buffer arrives in pieces that are joined again. If the command cannot be
// started, rc keeps its -1 and the output is empty.
std::string shell_output(const std::string& command, int* status) {
    std::string out;
    int rc = -1;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, p)) out += buffer;
        rc = pclose(p);
    }
    if (status) *status = rc != -1 && WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

RunResult run_zyp(const std::string& options, const std::string& script,
                  const std::vector<std::pair<std::string, std::string>>& files, const char* locale) {
    // Keeps the folders of several runs within one test apart; atomic, so runs started from
    // different threads also get different numbers.
    static std::atomic<int> serial{0};
    RunResult r;
    // One folder per test and run, named after the test so a rerun replaces it.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "run";
    // Names of parameterised tests hold slashes, which would otherwise become nested folders.
    for (char& c : name)
        if (c == '/') c = '_';
    r.dir = (fs::current_path() / "runs" / (name + "-" + std::to_string(serial++))).string();
    fs::remove_all(r.dir);
    fs::create_directories(r.dir);
    // The script serves both as standard input and as a file the options can name. It is written
    // before the extra files, so an entry called in.zyp would replace it.
    write_file(r.dir + "/in.zyp", script);
    for (const auto& [file, text] : files) write_file(r.dir + "/" + file, text);
    std::string opts = options;
    if (opts.find("--log=") == std::string::npos) opts += " --log=log.txt";
    // The options stand outside the quotes so that the shell splits them into words. LC_ALL is set
    // for the program alone, not for the test process.
    std::string command = "cd '" + r.dir + "' && LC_ALL=" + locale + " '" ZYP_BINARY "' " + opts +
                          " < in.zyp > out.txt 2> err.txt";
    int rc = std::system(command.c_str());
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.out = read_file(r.dir + "/out.txt");
    r.err = read_file(r.dir + "/err.txt");
    // Read under the default name: if the options send the log to another name, this stays empty
    // and the test reads that file itself.
    r.log = read_file(r.dir + "/log.txt");
    return r;
}

std::vector<std::string> log_lines(const std::string& log, bool drop_status) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        if (drop_status) {
            auto op = line.find(' ');
            // Only the matching skips the clock reading; the line that is kept still has it.
            std::string rest = op == std::string::npos ? line : line.substr(op + 1);
            if (rest.rfind("_settextposition(", 0) == 0 || rest.rfind("_outtext(", 0) == 0 ||
                rest.rfind("_displaycursor(", 0) == 0)
                continue;
        }
        lines.push_back(line);
    }
    return lines;
}

// One line out for each line in, in the same order: command_calls relies on this to use one index
// for both lists.
std::vector<std::string> without_times(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& l : lines) {
        auto sp = l.find(' ');
        out.push_back(sp == std::string::npos ? l : l.substr(sp + 1));
    }
    return out;
}

bool read_png(const std::string& path, Picture* picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    picture->width = static_cast<int>(image.width);
    picture->height = static_cast<int>(image.height);
    // The format must be set by now, as the size depends on it. With no background passed below,
    // libpng blends transparent pixels onto what the buffer holds, so the zeros make them black.
    picture->rgb.assign(PNG_IMAGE_SIZE(image), 0);
    bool ok = png_image_finish_read(&image, nullptr, picture->rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

bool same_png_pixels(const std::string& a, const std::string& b) {
    Picture pa, pb;
    // The sizes are compared too, since a 2x6 and a 3x4 picture have equally many bytes.
    return read_png(a, &pa) && read_png(b, &pb) && pa.width == pb.width && pa.height == pb.height && pa.rgb == pb.rgb;
}

std::string png_pixel_aspect(const std::string& path) {
    const std::string png = read_file(path);
    if (png.compare(0, 8, "\x89PNG\r\n\x1A\n") != 0) return "unreadable";
    // Big-endian, as PNG stores its numbers: 00 00 01 00 gives 256. The cast keeps bytes from 0x80
    // up from being sign-extended where char is signed.
    auto u32 = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; i++) v = v << 8 | static_cast<uint8_t>(png[at + i]);
        return v;
    };
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum, so 12 bytes plus
    // the data. An IHDR of 13 bytes at 8 puts the next chunk at 33.
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t size = u32(at);
        const std::string type = png.substr(at + 4, 4);
        if (type == "IDAT" || at + 12 + size > png.size()) break;
        if (type == "pHYs" && size == 9) {
            std::string s = std::to_string(u32(at + 8)) + ":" + std::to_string(u32(at + 12));
            if (png[at + 16]) s += ", unit " + std::to_string(static_cast<int>(png[at + 16]));
            return s;
        }
        at += 12 + size;
    }
    return "none";
}

bool write_png(const std::string& path, const Picture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGB;
    bool ok = png_image_write_to_file(&image, path.c_str(), 0, picture.rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

std::vector<std::string> command_calls(const std::string& log, bool times) {
    auto lines = log_lines(log);
    auto plain = without_times(lines);
    size_t begin = 0, end = plain.size();
    for (size_t i = 0; i < plain.size(); i++)
        if (plain[i] == "_settextwindow(0, 0, 23, 79)") {
            begin = i + 1;
            break;
        }
    // Searched from the back because every tone starts with this same call; only the last one
    // belongs to the final silencing.
    for (size_t i = plain.size(); i-- > begin;)
        if (plain[i] == "outp(0x43, 0xB6)") {
            end = i;
            break;
        }
    std::vector<std::string> out;
    for (size_t i = begin; i < end; i++) {
        if (i + STATUS_REPAINT_CALLS <= end && status_repaint_at(plain, i)) {
            // Nine here and one from the loop's own step pass the ten calls of the block.
            i += STATUS_REPAINT_CALLS - 1;
            continue;
        }
        out.push_back(times ? lines[i] : plain[i]);
    }
    return out;
}

// The divisor goes out low byte first: 2711 is 0x0A97, so 0x97 and then 0x0A. The speaker's two
// low bits are set on top of the 0x30 read, then cleared again.
std::vector<std::string> tone_calls(int divisor) {
    char lo[32], hi[32];
    std::snprintf(lo, sizeof lo, "outp(0x42, 0x%02X)", divisor & 0xFF);
    std::snprintf(hi, sizeof hi, "outp(0x42, 0x%02X)", divisor >> 8);
    return {"outp(0x43, 0xB6)", lo, hi, "inp(0x61) = 0x30", "outp(0x61, 0x33)", "outp(0x61, 0x30)"};
}

bool status_repaint_at(const std::vector<std::string>& plain, size_t i) {
    // The length is tested first, which keeps the look-ahead to plain[i + 9] within the list.
    return i + STATUS_REPAINT_CALLS <= plain.size() && plain[i] == "_settextposition(22, 0)" &&
           plain[i + 8] == "_settextposition(23, 5)" && plain[i + 9] == "_displaycursor(1)";
}

std::vector<std::string> status_messages(const std::string& log) {
    const std::vector<std::string> plain = without_times(log_lines(log));
    std::vector<std::string> texts;
    bool started = false;
    for (size_t i = 0; i < plain.size(); i++) {
        if (!status_repaint_at(plain, i)) continue;
        const std::string& text = plain[i + 3];   // _outtext("...")
        // Cuts the 10 characters up to the opening quote and the 2 that close the call:
        // _outtext("abc") has 15, leaving 3. Escapes such as \x82 stay as logged.
        if (started) texts.push_back(text.substr(10, text.size() - 12));
        started = true;
        i += STATUS_REPAINT_CALLS - 1;
    }
    return texts;
}
