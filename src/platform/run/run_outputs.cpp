// run_outputs.cpp: the outputs of a run, each behind the protocol of run_outputs.h.
#include "run/run_outputs.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "dos/pc_input.h"
#include "dos/record.h"
#include "dos/signals.h"
#include "machine/adapters.h"
#include "machine/front_end.h"
#include "machine/machine.h"
#include "machine/speaker.h"
#include "outputs/log_file.h"
#include "outputs/output_file.h"
#include "outputs/picture_file.h"
#include "outputs/sound_device.h"
#include "outputs/sound_file.h"
#include "outputs/terminal.h"
#include "outputs/video.h"
#include "outputs/window.h"

namespace {

// Steps that an entry has no use for.
bool no_start(const RunPlan&, std::string*) { return true; }
OutputEnd no_finish(const RunPlan&, uint32_t, std::string*) { return OUTPUT_DONE; }
bool no_commit(const RunPlan&, std::string*) { return true; }
void no_abandon() {}

// A binary output refused on a terminal, as compressors refuse theirs.
bool not_on_terminal(const std::string& path, const char* what, std::string* message) {
    if (!output_is_terminal(path.c_str())) return true;
    *message = std::string("the ") + what + " is not written to a terminal: redirect standard output or name a file";
    return false;
}

// "cannot write <what> <path>: <error>", the message of every output that failed.
std::string cannot_write(const char* what, const std::string& path, const std::string& error) {
    return std::string("cannot write ") + what + " " + path + ": " + error;
}

// The commit step of an output file: the file finished replaces its target.
bool commit_file(bool (*commit)(std::string*), const char* what, const std::string& path, std::string* message) {
    std::string error;
    if (commit(&error)) return true;
    *message = cannot_write(what, path, error);
    return false;
}

// The prepare step of an output file written by a module: none asked for, or refused on a
// terminal, or created (the module's message names the file).
bool prepare_file(const std::string& path, const char* what, bool (*create)(const char*, std::string*),
                  std::string* message) {
    if (path.empty()) return true;
    if (!not_on_terminal(path, what, message)) return false;
    std::string error;
    if (create(path.c_str(), &error)) return true;
    *message = std::string("cannot create ") + what + " " + error;
    return false;
}

// ---- the front ends: the window or the terminal, with the sound device ----

void (*front_end_stop)() = nullptr;   // the one in use, or null

std::string no_path(const RunPlan&) { return ""; }

// Typed lines come from the front end when standard input alone is read, from a terminal.
bool typed_in_front_end(const PcSettings& s) {
    const bool stdin_only = s.scripts.empty() || (s.scripts.size() == 1 && s.scripts[0] == "-");
    return stdin_only && isatty(0);
}

// Starts the window, or the terminal, for a run that is not headless and draws there. On
// failure: an error when it was asked for by name, else said once and the run is headless.
bool front_end_prepare(RunPlan* plan, bool terminal, std::string* message) {
    const PcSettings& s = *plan->settings;
    if (plan->headless || (s.terminal >= 0) != terminal) return true;
    std::string error;
    const bool console = typed_in_front_end(s);
    if (terminal ? terminal_start(s.terminal, console, &error) : window_start(s.adapter_name.c_str(), console, &error)) {
        front_end_stop = terminal ? terminal_stop : window_stop;
        return true;
    }
    if (terminal ? s.terminal_requested : s.window_requested) {
        *message = std::string(terminal ? "cannot draw in the terminal: " : "cannot open a window: ") + error;
        return false;
    }
    std::fprintf(stderr, "zyp: %s (%s): drawing headless\n", terminal ? "not drawn in the terminal" : "no window",
                 error.c_str());
    plan->headless = true;
    return true;
}

bool window_prepare(RunPlan* plan, std::string* message) { return front_end_prepare(plan, false, message); }
bool terminal_prepare(RunPlan* plan, std::string* message) { return front_end_prepare(plan, true, message); }

bool front_end_begin(const RunPlan& plan, std::string*) {
    if (!front_end_stop) return true;
    if (sound_device_open(plan.settings->speaker_cone)) speaker_add_listener(sound_device_speaker);
    pc_input_set_idle(front_end.poll);
    return true;
}

void front_end_abandon() {
    if (!front_end_stop) return;
    void (*stop)() = front_end_stop;
    front_end_stop = nullptr;
    pc_input_set_idle(nullptr);
    sound_device_close();
    stop();
}

OutputEnd front_end_finish(const RunPlan&, uint32_t, std::string*) {
    front_end_abandon();
    return OUTPUT_DONE;
}

// ---- the picture ----

OutputFile picture_output;

std::string picture_path(const RunPlan& plan) { return plan.picture; }

bool picture_prepare(RunPlan* plan, std::string* message) {
    if (plan->picture.empty()) return true;
    std::string error;
    if (!not_on_terminal(plan->picture, "picture", message)) return false;
    if (output_open(&picture_output, plan->picture.c_str(), &error)) return true;
    *message = "cannot create picture " + plan->picture + ": " + error;
    return false;
}

bool picture_start(const RunPlan& plan, std::string*) {
    picture_file_shape({plan.settings->png_scale, plan.settings->png_aspect});
    return true;
}

OutputEnd picture_finish(const RunPlan& plan, uint32_t, std::string* message) {
    if (plan.picture.empty()) return OUTPUT_DONE;
    const Snapshot* screen = machine_capture();
    if (!screen) {
        output_abandon(&picture_output);
        *message = "no picture written: the run never set a graphics mode";
        return OUTPUT_NOTHING;
    }
    std::string error;
    if (picture_file_encode(&picture_output, *screen, &error)) return OUTPUT_WRITTEN;
    *message = cannot_write("picture", plan.picture, error);
    return OUTPUT_FAILED;
}

bool commit_picture(std::string* error) { return output_commit(&picture_output, error); }

bool picture_commit(const RunPlan& plan, std::string* message) {
    if (!commit_file(commit_picture, "picture", plan.picture, message)) return false;
    if (plan.default_picture && !plan.settings->quiet)
        std::fprintf(stderr, "zyp: picture written to %s\n", plan.picture.c_str());
    return true;
}

void picture_abandon() { output_abandon(&picture_output); }

// ---- the call log ----

std::string log_path(const RunPlan& plan) { return plan.settings->log; }

bool log_prepare(RunPlan* plan, std::string* message) {
    const std::string& path = plan->settings->log;
    std::string error;
    if (path.empty() || log_file_open(path.c_str(), &error)) return true;
    *message = "cannot create call log " + path + ": " + error;
    return false;
}

OutputEnd log_finish(const RunPlan& plan, uint32_t, std::string* message) {
    std::string error;
    if (plan.settings->log.empty()) return OUTPUT_DONE;
    if (log_file_finish(&error)) return OUTPUT_WRITTEN;
    *message = cannot_write("call log", plan.settings->log, error);
    return OUTPUT_FAILED;
}

bool log_commit(const RunPlan& plan, std::string* message) {
    return commit_file(log_file_commit, "call log", plan.settings->log, message);
}

// ---- the sound file ----

std::string sound_path(const RunPlan& plan) { return plan.settings->audio; }

bool sound_prepare(RunPlan* plan, std::string* message) {
    return prepare_file(plan->settings->audio, "sound file", sound_file_create, message);
}

bool sound_start(const RunPlan& plan, std::string* message) {
    if (plan.settings->audio.empty()) return true;
    // A file that can be created but not written (a full disk) fails here; the run goes on
    // for its picture, and the failure decides the exit status.
    std::string error;
    if (sound_file_start(&error, 0, plan.settings->speaker_cone)) {
        speaker_add_listener(sound_file_speaker);
        return true;
    }
    *message = cannot_write("sound file", plan.settings->audio, error);
    return false;
}

OutputEnd sound_finish(const RunPlan& plan, uint32_t end_ms, std::string* message) {
    if (!sound_file_is_open()) return OUTPUT_DONE;   // not asked, or failed at its start
    std::string error;
    if (sound_file_finish(end_ms, &error)) return OUTPUT_WRITTEN;
    *message = cannot_write("sound file", plan.settings->audio, error);
    return OUTPUT_FAILED;
}

bool sound_commit(const RunPlan& plan, std::string* message) {
    return commit_file(sound_file_commit, "sound file", plan.settings->audio, message);
}

// ---- the video ----

std::string video_path(const RunPlan& plan) { return plan.settings->video; }

bool video_prepare(RunPlan* plan, std::string* message) {
    return prepare_file(plan->settings->video, "video", video_create, message);
}

bool video_begin(const RunPlan& plan, std::string* message) {
    const PcSettings& s = *plan.settings;
    if (s.video.empty()) return true;
    VideoSettings video;
    video.fps = s.fps;
    video.width = s.video_width;
    video.height = s.video_height;
    video.cone = s.speaker_cone;
    std::string error;
    if (video_start(video, &error)) {
        speaker_add_listener(video_speaker);
        return true;
    }
    *message = cannot_write("video", s.video, error);
    return false;
}

OutputEnd video_end(const RunPlan& plan, uint32_t end_ms, std::string* message) {
    if (!video_is_open()) return OUTPUT_DONE;
    bool no_frames = false;
    std::string error;
    if (video_finish(end_ms, &no_frames, &error)) return OUTPUT_WRITTEN;
    if (no_frames) {
        *message = "no video written: the run never set a graphics mode";
        return OUTPUT_NOTHING;
    }
    *message = cannot_write("video", plan.settings->video, error);
    return OUTPUT_FAILED;
}

bool video_end_commit(const RunPlan& plan, std::string* message) {
    return commit_file(video_commit, "video", plan.settings->video, message);
}

// Cut short, the process ends: the file goes at once, the encoders with the process.
void video_abandon() {
    if (dos_run_cut_short())
        video_drop();
    else
        video_reset();
}

// ---- the record of typed lines ----

std::string record_path(const RunPlan& plan) { return plan.settings->record; }

bool record_prepare(RunPlan* plan, std::string* message) {
    const PcSettings& s = *plan->settings;
    if (s.record.empty()) return true;
    if (plan->headless || !front_end.console) {
        std::fprintf(stderr, "zyp: nothing recorded in %s: no lines are typed in the window\n", s.record.c_str());
        return true;
    }
    // A comment that names the options that replay it.
    char when[32] = "";
    const time_t now = time(nullptr);
    struct tm utc;
    if (gmtime_r(&now, &utc)) strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S UTC", &utc);
    char memory[24] = "";
    if (s.memory_kb != 256) std::snprintf(memory, sizeof memory, " --memory=%d", s.memory_kb);
    char header[160];
    std::snprintf(header, sizeof header, "# typed at zyp --adapter=%s --monitor=%s%s --encoding=cp437 on %s\n",
                  adapter_name_of(s.adapter), monitor_name_of(s.monitor), memory, when);
    return record_open(s.record.c_str(), header, message);
}

OutputEnd record_finish(const RunPlan& plan, uint32_t, std::string* message) {
    record_close();
    if (const int e = record_error()) {
        *message = cannot_write("record", plan.settings->record, std::strerror(e));
        return OUTPUT_FAILED;
    }
    return OUTPUT_DONE;
}

}  // namespace

// The window and the terminal share the start and the end: one of them is in use at most, and
// the first entry's steps serve it.
const RunOutput WINDOW_OUTPUT{nullptr,          no_path,   window_prepare,   front_end_begin,
                              front_end_finish, no_commit, front_end_abandon};
const RunOutput TERMINAL_OUTPUT{nullptr, no_path, terminal_prepare, no_start, no_finish, no_commit, no_abandon};
const RunOutput PICTURE_OUTPUT{"--png",        picture_path,   picture_prepare, picture_start,
                               picture_finish, picture_commit, picture_abandon};
const RunOutput CALL_LOG_OUTPUT{"--log", log_path, log_prepare, no_start, log_finish, log_commit, log_file_abandon};
const RunOutput SOUND_FILE_OUTPUT{"--audio",    sound_path,   sound_prepare,   sound_start,
                                  sound_finish, sound_commit, sound_file_reset};
const RunOutput VIDEO_OUTPUT{"--video", video_path, video_prepare, video_begin, video_end, video_end_commit, video_abandon};
const RunOutput RECORD_OUTPUT{"--record",    record_path, record_prepare, no_start,
                              record_finish, no_commit,   record_close};
