// sound_file.h: records everything the PC speaker plays into a sound file (44100 Hz, 16-bit,
// mono): a square wave at the speaker's frequency while it sounds, silence otherwise; or that
// wave as the small speaker's cone plays it (speaker_wave.h).
#pragma once

#include <cstdint>
#include <string>

// The formats by the file name's extension (any case); SOUND_NONE for any other name.
enum SoundFormat { SOUND_NONE, SOUND_WAV, SOUND_FLAC, SOUND_OGG, SOUND_AIFF, SOUND_AU };
SoundFormat sound_file_format(const char* path);
// The extensions accepted, for messages: ".wav, .flac, .ogg, .aiff, .aif or .au".
extern const char* const SOUND_FILE_EXTENSIONS;
// The most frames a format's size fields describe truthfully: WAV, AIFF and AU have 32-bit
// sizes, and a run past them fails rather than write a header that lies.
uint64_t sound_file_frame_limit(SoundFormat format);

// Prepares the file, written whole or not at all (output_file.h): the start-up check.
bool sound_file_create(const char* path, std::string* error);
// Starts recording into the file prepared; frame_limit 0 is the format's own; cone: the small
// speaker's sound, not the ideal square wave.
bool sound_file_start(std::string* error, uint64_t frame_limit = 0, bool cone = false);
bool sound_file_is_open();
// The speaker changed at clock time ms (milliseconds since start, never decreasing): from
// now on it sounds at frequency_hz, or is silent when frequency_hz is 0.
void sound_file_speaker(uint32_t ms, double frequency_hz);
// Writes out everything up to end_ms into the file prepared; false with a message on failure,
// the target then untouched.
bool sound_file_finish(uint32_t end_ms, std::string* error);
// Replaces the target by the file finished; false with a message, the target untouched.
bool sound_file_commit(std::string* error);
// Drops any file prepared or open without reporting, so a new run can start afresh.
void sound_file_reset();
