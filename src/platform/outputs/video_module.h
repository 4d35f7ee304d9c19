// video_module.h: the entry points of the video module, one declaration for the loader that
// looks them up and the module that defines them: a definition of another type fails to compile.
#pragma once

#include <cstdint>
#include <string>

#include "outputs/video.h"

extern "C" {
void zyp_module_video_reset();
// Starts encoding to fd in format (a VideoFormat); can_seek: fd is a file, not a stream.
bool zyp_module_video_open(int fd, bool can_seek, int format, const VideoSettings* settings, std::string* error);
// After a successful open, on the same thread while the run's thread may already make frames:
// the muxer and the file's header (its library loads only here). A failure shows later.
void zyp_module_video_mux();
// The clock moved from from_ms to to_ms: the frames of that time.
void zyp_module_video_clock(uint32_t from_ms, uint32_t to_ms);
void zyp_module_video_speaker(uint32_t ms, double frequency_hz);
// The frames up to end_ms, the last held, and the file completed; no_frames when the run
// never set a graphics mode.
bool zyp_module_video_close(uint32_t end_ms, bool* no_frames, std::string* error);
}
