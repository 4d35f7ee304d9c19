// pc_runner.cpp: the life of one run of the emulated PC: the table of what it opens, prepared,
// started, run, then finished and committed, or abandoned.
#include "run/pc_runner.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dos/pc_input.h"
#include "dos/pc_services_run.h"
#include "dos/progress.h"
#include "dos/signals.h"
#include "machine/front_end.h"
#include "machine/glyphs.h"
#include "machine/machine.h"
#include "machine/speaker.h"
#include "outputs/output_file.h"
#include "pc_facts.h"
#include "pc_services.h"
#include "run/lsp.h"
#include "run/run_outputs.h"
#include "run/watch.h"

namespace {

const char* const DEFAULT_PICTURE = "zyp.png";

// Whether the run reads standard input: no script, or "-" among them.
bool reads_stdin(const PcSettings& s) {
    return s.scripts.empty() || std::find(s.scripts.begin(), s.scripts.end(), "-") != s.scripts.end();
}

std::string no_path(const RunPlan&) { return ""; }
bool nothing_to_start(const RunPlan&, std::string*) { return true; }
bool nothing_to_commit(const RunPlan&, std::string*) { return true; }

bool watch_prepare(RunPlan* plan, std::string* message) {
    std::string why;
    if (!plan->settings->watch || watch_start(plan->settings->scripts[0], &why)) return true;
    *message = "cannot watch script " + plan->settings->scripts[0] + ": " + why;
    return false;
}

OutputEnd watch_finish(const RunPlan&, uint32_t, std::string*) {
    watch_stop();
    return OUTPUT_DONE;
}

// The watch on the script (run/watch.h).
const RunOutput WATCH{nullptr, no_path, watch_prepare, nothing_to_start, watch_finish, nothing_to_commit, watch_stop};

// ---- the scripts, opened with the outputs ----

int script_fds[MAX_SCRIPTS];   // 0 for "-"
const char* script_names[MAX_SCRIPTS];
size_t scripts_open = 0;

// The script's descriptor, or -1 with errno. A folder opens but is no script (EISDIR); a FIFO
// or a device is read as a stream.
int open_script(const char* path) {
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd >= 0 && fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) close(fd), fd = -1, errno = EISDIR;
    return fd;
}

void scripts_close() {
    for (size_t i = 0; i < scripts_open; i++)
        if (script_fds[i] > 0) close(script_fds[i]);
    if (scripts_open) pc_input_from_fd(0);
    scripts_open = 0;
}

// Opened before the run, so that a missing one costs no run; the glyphs too.
bool scripts_prepare(RunPlan* plan, std::string* message) {
    pc_input_set_encoding(plan->settings->encoding);
    for (const std::string& script : plan->settings->scripts) {
        const int fd = script == "-" ? 0 : open_script(script.c_str());
        if (fd < 0) {
            *message = "cannot read script " + script + ": " + std::strerror(errno);
            return false;
        }
        script_names[scripts_open] = script.c_str();
        script_fds[scripts_open++] = fd;
    }
    if (scripts_open) pc_input_from_fds(script_fds, script_names, scripts_open);
    return glyphs_load(message);
}

// A watched run again from the start, on the script as it is now saved.
void scripts_reopen() {
    close(script_fds[0]);
    script_fds[0] = open_script(script_names[0]);
    if (script_fds[0] >= 0) {
        pc_input_from_fds(script_fds, script_names, 1);
    } else {
        std::fprintf(stderr, "zyp: cannot read script %s: %s\n", script_names[0], std::strerror(errno));
        pc_input_from_memory("", 0);
    }
}

// Input that could not be read is no end of the script: the outputs are kept, the run failed.
OutputEnd scripts_finish(const RunPlan&, uint32_t, std::string* message) {
    OutputEnd end = OUTPUT_DONE;
    if (int e = pc_input_error()) {
        const char* source = pc_input_source_name();
        const bool named = source && std::strcmp(source, "-") != 0;
        *message = std::string("cannot read ") + (named ? "script " : "standard input") + (named ? source : "") + ": " +
                   std::strerror(e);
        end = OUTPUT_FAILED;
    }
    scripts_close();
    return end;
}

const RunOutput SCRIPTS{nullptr, no_path, scripts_prepare, nothing_to_start, scripts_finish, nothing_to_commit,
                        scripts_close};

// ---- the table ----

// What a run opens, in the order it is prepared and started; each entry does nothing when the
// run does not ask for it. A new output is one more entry.
const RunOutput* const OUTPUTS[] = {
    &WINDOW_OUTPUT, &TERMINAL_OUTPUT, &PICTURE_OUTPUT, &CALL_LOG_OUTPUT, &SOUND_FILE_OUTPUT,
    &VIDEO_OUTPUT,  &SCRIPTS,         &RECORD_OUTPUT,  &WATCH,
};

// Refuses, with the usage line, an output that is a script or another output: the run
// would write over its own input, or one output over another. Returns 2 then, else -1.
int refuse_collisions(const RunPlan& plan) {
    const PcSettings& s = *plan.settings;
    std::string paths[std::size(OUTPUTS)];
    for (size_t i = 0; i < std::size(OUTPUTS); i++) {
        if (!OUTPUTS[i]->option) continue;
        const std::string name = OUTPUTS[i] == &PICTURE_OUTPUT && plan.default_picture ? "the picture" : OUTPUTS[i]->option;
        const std::string path = paths[i] = OUTPUTS[i]->path(plan);
        if (path.empty()) continue;
        bool over_script = reads_stdin(s) && output_same_as_fd(path.c_str(), 0);
        for (const std::string& script : s.scripts)
            over_script |= script != "-" && output_same_file(path.c_str(), script.c_str());
        if (over_script) return pc_bad_usage(name + " would write over the script: '" + path + "'");
        for (size_t j = 0; j < i; j++)
            if (!paths[j].empty() && output_same_file(path.c_str(), paths[j].c_str()))
                return pc_bad_usage(std::string(OUTPUTS[j]->option) + " and " + name + " are the same file: '" + path +
                                    "'");
    }
    return -1;
}

void abandon_all() {
    for (size_t i = std::size(OUTPUTS); i-- > 0;) OUTPUTS[i]->abandon();
}

// Prepares every entry; on the first failure says why and abandons them all.
bool prepare_all(RunPlan* plan) {
    std::string message;
    for (const RunOutput* output : OUTPUTS) {
        if (!output->prepare(plan, &message)) {
            if (!dos_run_cut_short()) std::fprintf(stderr, "zyp: %s\n", message.c_str());
            abandon_all();
            return false;
        }
        // The front ends decide whether the run is headless, and so whether there is a
        // default picture; what the run writes is then known, and checked.
        if (output == &TERMINAL_OUTPUT) {
            const PcSettings& s = *plan->settings;
            plan->default_picture = plan->picture.empty() && plan->headless && s.default_picture && s.video.empty() &&
                                    s.audio.empty() && s.log.empty();
            if (plan->default_picture) plan->picture = DEFAULT_PICTURE;
            if (refuse_collisions(*plan) >= 0) {
                abandon_all();
                return false;
            }
        }
    }
    return true;
}

// Starts every entry; 1 when one failed (said), else 0.
int start_all(const RunPlan& plan) {
    int status = 0;
    std::string message;
    for (const RunOutput* output : OUTPUTS)
        if (!output->start(plan, &message)) {
            std::fprintf(stderr, "zyp: %s\n", message.c_str());
            status = 1;
        }
    return status;
}

// Finishes every entry, then commits them all unless the run was cut short meanwhile. Returns
// false when one failed, and sets *nothing when one had nothing to write.
bool outputs_committed = false;   // the commits began

bool finish_all(const RunPlan& plan, bool* nothing) {
    bool ok = true;
    std::string message;
    const uint32_t end_ms = machine_clock();
    bool written[std::size(OUTPUTS)];
    for (size_t i = std::size(OUTPUTS); i-- > 0;) {
        message.clear();
        const OutputEnd end = OUTPUTS[i]->finish(plan, end_ms, &message);
        if (!message.empty() && !dos_run_cut_short()) std::fprintf(stderr, "zyp: %s\n", message.c_str());
        ok &= end != OUTPUT_FAILED;
        *nothing |= end == OUTPUT_NOTHING;
        written[i] = end == OUTPUT_WRITTEN;
        if (!written[i]) OUTPUTS[i]->abandon();
    }
    if (dos_run_cut_short()) return ok;
    outputs_committed = true;
    for (size_t i = 0; i < std::size(OUTPUTS); i++) {
        message.clear();
        if (dos_run_cut_short()) break;   // the rest are abandoned
        if (written[i] && !OUTPUTS[i]->commit(plan, &message)) {
            std::fprintf(stderr, "zyp: %s\n", message.c_str());
            ok = false;
        }
    }
    return ok;
}

// The program on the emulated PC until it ends; again from the start state after every save
// of a watched script. Returns its exit status.
int run_program(const RunPlan& plan, pc_program program, pc_program reset) {
    const PcSettings& s = *plan.settings;
    for (bool rerun = false;; rerun = true) {
        if (rerun) {
            scripts_reopen();
            speaker_port_write(SPEAKER_PORT, SPEAKER_PORT_POWER_ON);   // a tone cut off by the save stops
            if (front_end.input_cursor) front_end.input_cursor(0, 0);   // and a key wait's cursor
            machine_reset(s.adapter, s.monitor, s.memory_kb, plan.headless, PHOSPHORS[s.tint]);
        }
        // The program's start state, each run.
        dos_signals_reset();
        dos_warnings_reset(s.quiet);
        dos_pace_reset(static_cast<uint32_t>(s.pace_ms));
        dos_first_wait_served(rerun);   // a rerun's start pause was served by the run before it
        if (reset) reset();
        if (s.watch) watch_note_run();
        try {
            program();
        } catch (const DosExit& e) {
            return e.status;
        } catch (const WatchRerun&) {
            continue;
        }
        return 0;
    }
}

// Every output abandoned, the run said to be cut short; its exit status.
// committing: the signal came while the finished outputs were put in place (a FIFO's reader
// awaited, say), so those before it were written.
int end_cut_short(int why, bool committing = false) {
    abandon_all();
    speaker_clear_listeners();
    const char* said = committing ? "as its outputs were put in place: some may be written" : "no output file was written";
    if (why == DOS_DISPLAY_LOST) {
        std::fprintf(stderr, "zyp: the display was lost%s%s\n", committing ? " " : ": ", said);
        return 1;
    }
    const char* name = why == SIGTERM ? "SIGTERM" : why == SIGHUP ? "SIGHUP" : "a signal";
    std::fprintf(stderr, "zyp: cut short by %s%s%s\n", name, committing ? " " : ": ", said);
    return 128 + why;
}

// What the run's end says beyond the program's own status: 1 for a failed output or input, or
// standard output; under --strict also for warnings, a signal or an output not made.
int end_status(const PcSettings& s, int status, bool outputs_ok, bool nothing_made) {
    if (s.strict) {
        if (const int signal_number = dos_signal_taken())
            status = 128 + signal_number;
        else if (!status && (dos_warnings_given() || s.settings_warnings || nothing_made))
            status = 1;
    }
    if (!outputs_ok) status = 1;
    // Standard output was part of the run too: the picture is written, the run failed.
    if (int e = dos_stdout_error()) {
        std::fprintf(stderr, "zyp: cannot write standard output: %s\n", std::strerror(e));
        status = 1;
    }
    return status;
}

}  // namespace

int pc_run(const PcSettings& s, pc_program program, pc_program reset) {
    RunPlan plan;
    plan.settings = &s;
    plan.headless = s.headless;
    plan.picture = s.png;
    // A signal from now on is recorded, and acted on where the run can let go of its files.
    dos_cut_short_clear();
    outputs_committed = false;
    dos_signals_install();
    output_stream_reset();
    // A signal that cut short an open (a FIFO's, waiting for its reader) is no bad output.
    if (!prepare_all(&plan)) return dos_run_cut_short() ? end_cut_short(dos_run_cut_short()) : 2;
    std::fputs(s.notes.c_str(), stderr);
    machine_reset(s.adapter, s.monitor, s.memory_kb, plan.headless, PHOSPHORS[s.tint]);
    speaker_clear_listeners();
    const int start_status = start_all(plan);
    dos_stdout_reset(output_to_stdout(plan.picture.c_str()) || output_to_stdout(s.audio.c_str()) ||
                     output_to_stdout(s.log.c_str()) || output_to_stdout(s.video.c_str()));
    int status = 0;
    bool nothing_made = false, outputs_ok = false;
    progress_start(plan.headless && !s.quiet);
    try {
        status = run_program(plan, program, reset);
        progress_end();
        std::fflush(stdout);
        outputs_ok = finish_all(plan, &nothing_made) && !start_status;
    } catch (const DosCutShort& e) {
        progress_end();
        return end_cut_short(e.why);
    }
    speaker_clear_listeners();
    if (dos_run_cut_short()) return end_cut_short(dos_run_cut_short(), outputs_committed);
    return end_status(s, status, outputs_ok, nothing_made);
}

int pc_main(int argc, char** argv, pc_program program, pc_program reset) {
    PcSettings settings;
    int status = pc_parse_settings(argc, argv, &settings);
    if (status == 0 && (std::fflush(stdout) != 0 || std::ferror(stdout))) {
        std::fprintf(stderr, "zyp: cannot write standard output: %s\n", std::strerror(errno));
        return 1;
    }
    if (status >= 0) return status;
    if (settings.lsp) return lsp_serve(settings, program, reset);
    struct stat st;
    if (reads_stdin(settings) && fstat(0, &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fprintf(stderr, "zyp: cannot read standard input: %s\n", std::strerror(EISDIR));
        return 2;
    }
    pc_input_from_fd(0);
    return pc_run(settings, program, reset);
}

int dos_start(int argc, char** argv, void (*program)(), void (*reset)()) {
    return pc_main(argc, argv, program, reset);
}
