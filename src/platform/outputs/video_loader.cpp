// video_loader.cpp: the video's name and output, and its encoder, loaded with FFmpeg's
// libraries only when a run writes a video; the clock's moves handed to it.
#include "outputs/video.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "machine/machine.h"
#include "outputs/output_file.h"
#include "outputs/module.h"
#include "outputs/video_module.h"

namespace {

void* module = nullptr;
decltype(&zyp_module_video_open) open_video = nullptr;
decltype(&zyp_module_video_mux) start_muxer = nullptr;
decltype(&zyp_module_video_clock) clock_moved = nullptr;
decltype(&zyp_module_video_speaker) speaker = nullptr;
decltype(&zyp_module_video_close) close_video = nullptr;
decltype(&zyp_module_video_reset) reset = nullptr;

OutputFile output;
VideoFormat format = VIDEO_NONE;

bool load(std::string* error) {
    if (!module)
        module = module_load_symbols("zyp_video",
                                     {{"zyp_module_video_open", &open_video},
                                      {"zyp_module_video_mux", &start_muxer},
                                      {"zyp_module_video_clock", &clock_moved},
                                      {"zyp_module_video_speaker", &speaker},
                                      {"zyp_module_video_close", &close_video},
                                      {"zyp_module_video_reset", &reset}},
                                     error);
    return module != nullptr;
}

// FFmpeg's libraries and the hundred under them take longer to load than many a whole run
// (60 ms): they load, and the encoders start, on a thread of their own while the run goes on.
// Nothing is asked of them before a graphics mode is set; from then on each call first waits
// for the encoders' start to be over. The thread goes on to load the muxer and write the
// file's header while the first frames are encoded (the module keeps their packets until then).
pthread_t starter;
bool starting = false;        // the thread was started and is not joined yet
bool asked = false;           // a start was asked for, and the video is not closed yet
std::mutex start_lock;
std::condition_variable start_over;
bool encoders_started = false;   // under start_lock: the thread's first part is over
bool start_ok = false;
std::string start_error;
VideoSettings start_settings;
bool start_seekable = false;
bool start_seen = false;      // the run's thread saw the encoders' start over
bool tone_waiting = false;    // the speaker changed before the start was over
uint32_t tone_ms = 0;
double tone_hz = 0;

void* start_in_background(void*) {
    std::string error;
    const bool ok = load(&error) && open_video(output.fd, start_seekable, format, &start_settings, &error);
    {
        const std::lock_guard<std::mutex> hold(start_lock);
        start_ok = ok;
        start_error = error;
        encoders_started = true;
    }
    start_over.notify_all();
    if (ok) start_muxer();
    return nullptr;
}

// Whether the video is open, once its encoders' start is over.
bool ready() {
    if (starting && !start_seen) {
        {
            std::unique_lock<std::mutex> hold(start_lock);
            start_over.wait(hold, [] { return encoders_started; });
        }
        start_seen = true;
        if (start_ok && tone_waiting) speaker(tone_ms, tone_hz);
        tone_waiting = false;
    }
    return start_ok;
}

// The thread's whole work over, the muxer's start included: before the module is reset.
void settle() {
    ready();
    if (starting) pthread_join(starter, nullptr);
    starting = false;
}

bool frames_due() { return machine_in_graphics() || screen_snapshot.taken; }

void on_clock(uint32_t from_ms, uint32_t to_ms) {
    if (frames_due() && ready()) clock_moved(from_ms, to_ms);
}

void unhook() { machine_clock_remove_listener(on_clock); }

// Whether the muxer may go back to write its index: a file of its own, not appended to. A
// pipe, a terminal or a FIFO gets a stream that needs no seek.
bool seekable(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && !(flags & O_APPEND) && lseek(fd, 0, SEEK_CUR) >= 0;
}

}  // namespace

const char* const VIDEO_FILE_EXTENSIONS = ".mp4, .webm, .mkv or .gif";

VideoFormat video_format(const char* path) {
    if (std::strcmp(path, "-") == 0) return VIDEO_MP4;   // standard output: a fragmented MP4
    if (output_has_extension(path, ".mp4")) return VIDEO_MP4;
    if (output_has_extension(path, ".webm")) return VIDEO_WEBM;
    if (output_has_extension(path, ".mkv")) return VIDEO_MKV;
    if (output_has_extension(path, ".gif")) return VIDEO_GIF;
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
    start_settings = settings;
    start_seekable = seekable(output.fd);
    start_ok = encoders_started = false;
    start_seen = tone_waiting = false;
    start_error.clear();
    // The thread takes no signals: they stay the run's, delivered where it waits.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    starting = pthread_create(&starter, nullptr, start_in_background, nullptr) == 0;
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (!starting) start_in_background(nullptr);
    asked = true;
    machine_clock_add_listener(on_clock);
    return true;
}

bool video_is_open() { return asked; }

void video_speaker(uint32_t ms, double hz) {
    if (!asked) return;
    if (starting && !start_seen && !frames_due()) {
        tone_waiting = true, tone_ms = ms, tone_hz = hz;
        return;
    }
    if (ready()) speaker(ms, hz);
}

bool video_finish(uint32_t end_ms, bool* no_frames, std::string* error) {
    unhook();
    *no_frames = false;
    const bool was_asked = asked;
    asked = false;
    const bool open = was_asked && ready();
    start_ok = false;   // nothing more reaches the module, whatever still calls the hooks
    if (!open) {
        settle();
        *error = was_asked ? start_error : "no video open";
        if (module) reset();
        output_abandon(&output);
        return false;
    }
    const bool closed = close_video(end_ms, no_frames, error);
    settle();   // the close waited for the muxer: at once
    if (!closed) {
        if (output_stream_given_up()) *error = output_error_text(EPIPE);
        output_abandon(&output);
        return false;
    }
    return true;
}

bool video_commit(std::string* error) { return output_commit(&output, error); }

void video_reset() {
    unhook();
    settle();
    asked = start_ok = false;
    if (module) reset();
    output_abandon(&output);
}

void video_drop() {
    unhook();
    settle();   // a start still at work writes to the file: only at the run's beginning
    asked = start_ok = false;   // nothing more reaches the module; the next video_create resets it
    output_abandon(&output);
}
