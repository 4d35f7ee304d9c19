// video.h: the run as a video file, frame by frame on the run's clock, with the speaker as its
// sound track; the encoders are loaded only by a run that writes one.
#pragma once

#include <cstdint>
#include <string>

// The formats by the file name's extension (any case); VIDEO_NONE for any other name.
enum VideoFormat { VIDEO_NONE, VIDEO_MP4, VIDEO_WEBM, VIDEO_MKV, VIDEO_GIF };
VideoFormat video_format(const char* path);
// The extensions accepted, for messages.
extern const char* const VIDEO_FILE_EXTENSIONS;

struct VideoSettings {
    int fps = 30;
    int width = 960, height = 720;   // even
    bool cone = false;               // the speaker through the small cone's filter
};

// Prepares the file, written whole or not at all (output_file.h): the start-up check.
bool video_create(const char* path, std::string* error);
// Starts the video in the file prepared: the encoders load and start while the run goes on,
// and a failure there shows at video_finish. From then on the clock's moves make the frames,
// the video listening to the machine's clock (machine_clock_add_listener) headless and on the
// real clock alike, each frame due by then showing the screen as it stands then.
bool video_start(const VideoSettings& settings, std::string* error);
// Whether a video was started and is not closed yet.
bool video_is_open();
// A speaker listener (machine/speaker.h): the sound track.
void video_speaker(uint32_t ms, double hz);
// The frames up to end_ms, the last screen held two seconds after them, the file completed;
// false with a message, the target untouched, on failure. A run that never set a graphics mode
// writes no video: false with *no_frames set. A run cut short (dos/signals.h) stops the held
// frames and fails.
bool video_finish(uint32_t end_ms, bool* no_frames, std::string* error);
// The file finished renamed over the target; false with a message, the target untouched.
bool video_commit(std::string* error);
// Drops any video prepared or open without reporting, so a new run can start afresh.
void video_reset();
// Drops the file at once, leaving the encoders as they stand (freeing a large one takes long):
// for a run cut short, whose process ends; the next video_create resets them.
void video_drop();
