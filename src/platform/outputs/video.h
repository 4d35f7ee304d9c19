// video.h: the run as a video file, frame by frame on the run's clock, with the speaker as its
// sound track; the encoders are loaded only by a run that writes one.
#pragma once

// The formats by the file name's extension (any case); VIDEO_NONE for any other name.
enum VideoFormat { VIDEO_NONE, VIDEO_MP4, VIDEO_WEBM, VIDEO_MKV, VIDEO_GIF };
VideoFormat video_format(const char* path);
// The extensions accepted, for messages.
extern const char* const VIDEO_FILE_EXTENSIONS;
