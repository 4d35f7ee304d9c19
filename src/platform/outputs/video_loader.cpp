// video_loader.cpp: the video's name and output, and its encoder, loaded with FFmpeg's
// libraries only when a run writes a video.
#include "outputs/video.h"

#include <cctype>
#include <cstring>

namespace {

bool ends_with(const char* s, const char* suffix) {
    size_t n = std::strlen(s), k = std::strlen(suffix);
    if (n < k) return false;
    for (size_t i = 0; i < k; ++i)
        if (std::tolower(static_cast<unsigned char>(s[n - k + i])) != suffix[i]) return false;
    return true;
}

}  // namespace

const char* const VIDEO_FILE_EXTENSIONS = ".mp4, .webm, .mkv or .gif";

VideoFormat video_format(const char* path) {
    if (std::strcmp(path, "-") == 0) return VIDEO_MP4;   // standard output: a fragmented MP4
    if (ends_with(path, ".mp4")) return VIDEO_MP4;
    if (ends_with(path, ".webm")) return VIDEO_WEBM;
    if (ends_with(path, ".mkv")) return VIDEO_MKV;
    if (ends_with(path, ".gif")) return VIDEO_GIF;
    return VIDEO_NONE;
}
