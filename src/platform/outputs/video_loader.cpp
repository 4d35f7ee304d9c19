// video_loader.cpp: the video's name and output, and its encoder, loaded with FFmpeg's
// libraries only when a run writes a video; the clock's moves handed to it.
#include "outputs/video.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstring>

#include "machine/front_end.h"
#include "machine/machine.h"
#include "outputs/output_file.h"
#include "run/module.h"

namespace {

void* module = nullptr;
bool (*open_video)(int, bool, int, const VideoSettings*, std::string*) = nullptr;
bool (*is_open)() = nullptr;
void (*clock_moved)(uint32_t, uint32_t) = nullptr;
void (*speaker)(uint32_t, double) = nullptr;
bool (*close_video)(uint32_t, bool*, std::string*) = nullptr;
void (*reset)() = nullptr;

OutputFile output;
VideoFormat format = VIDEO_NONE;

bool load(std::string* error) {
    if (!module)
        module = module_load_symbols("zyp_video",
                                     {{"zyp_module_video_open", &open_video},
                                      {"zyp_module_video_is_open", &is_open},
                                      {"zyp_module_video_clock", &clock_moved},
                                      {"zyp_module_video_speaker", &speaker},
                                      {"zyp_module_video_close", &close_video},
                                      {"zyp_module_video_reset", &reset}},
                                     error);
    return module != nullptr;
}

bool ends_with(const char* s, const char* suffix) {
    size_t n = std::strlen(s), k = std::strlen(suffix);
    if (n < k) return false;
    for (size_t i = 0; i < k; ++i)
        if (std::tolower(static_cast<unsigned char>(s[n - k + i])) != suffix[i]) return false;
    return true;
}

// In a window the clock is real and never moves through machine_clock_advance: the frames due
// are made at the front end's hooks, which the run calls at every line, wait and mode change.
FrontEnd window_hooks;   // the window's own, called after the frames
bool hooked = false;

void catch_up() {
    const uint32_t now = machine_clock();
    clock_moved(now, now);
}
void on_poll() {
    catch_up();
    window_hooks.poll();
}
FrontEndEvent on_next_event(bool timed, uint32_t deadline_ms) {
    catch_up();
    FrontEndEvent e = window_hooks.next_event(timed, deadline_ms);
    catch_up();
    return e;
}
void on_mode_changed() {
    catch_up();
    window_hooks.mode_changed();
}

void hook_window() {
    window_hooks = front_end;
    if (front_end.poll) front_end.poll = on_poll;
    if (front_end.next_event) front_end.next_event = on_next_event;
    if (front_end.mode_changed) front_end.mode_changed = on_mode_changed;
    hooked = true;
}

void unhook() {
    machine_clock_watcher = nullptr;
    if (!hooked) return;
    if (front_end.poll == on_poll) front_end.poll = window_hooks.poll;
    if (front_end.next_event == on_next_event) front_end.next_event = window_hooks.next_event;
    if (front_end.mode_changed == on_mode_changed) front_end.mode_changed = window_hooks.mode_changed;
    hooked = false;
}

// Whether the muxer may go back to write its index: a file of its own, not appended to. A
// pipe, a terminal or a FIFO gets a stream that needs no seek.
bool seekable(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && !(flags & O_APPEND) && lseek(fd, 0, SEEK_CUR) >= 0;
}

}  // namespace

const char* const VIDEO_FILE_EXTENSIONS = ".mp4, .webm, .mkv or .gif";

VideoFormat video_format(const char* path) {
    if (std::strcmp(path, "-") == 0) return VIDEO_MP4;   // standard output
    if (ends_with(path, ".mp4")) return VIDEO_MP4;
    if (ends_with(path, ".webm")) return VIDEO_WEBM;
    if (ends_with(path, ".mkv")) return VIDEO_MKV;
    if (ends_with(path, ".gif")) return VIDEO_GIF;
    return VIDEO_NONE;
}

bool video_create(const char* path, std::string* error) {
    video_reset();
    format = video_format(path);
    if (format == VIDEO_NONE) {
        *error = std::string(path) + ": the name must end in " + VIDEO_FILE_EXTENSIONS;
        return false;
    }
    // Live into a FIFO or standard output, so a player can follow the run.
    if (!output_open(&output, path, error, true)) {
        *error = std::string(path) + ": " + *error;
        return false;
    }
    return true;
}

bool video_start(const VideoSettings& settings, std::string* error) {
    if (output.fd < 0) {
        *error = "no video prepared";
        return false;
    }
    if (!load(error) || !open_video(output.fd, seekable(output.fd), format, &settings, error)) {
        output_abandon(&output);
        return false;
    }
    machine_clock_watcher = clock_moved;
    if (!machine.headless) hook_window();
    return true;
}

bool video_is_open() { return module && is_open(); }

void video_speaker(uint32_t ms, double hz) {
    if (module) speaker(ms, hz);
}

bool video_close(uint32_t end_ms, bool* no_frames, std::string* error) {
    unhook();
    *no_frames = false;
    if (!video_is_open()) {
        *error = "no video open";
        output_abandon(&output);
        return false;
    }
    if (!close_video(end_ms, no_frames, error)) {
        output_abandon(&output);
        return false;
    }
    return output_commit(&output, error);
}

void video_reset() {
    unhook();
    if (module) reset();
    output_abandon(&output);
}
