// video_file.cpp (video module): the run as a video through FFmpeg's libraries, loaded only
// when a run writes one. Frame k stands at t0 + k * 1000 / fps on the run's clock, t0 being
// the first graphics mode set; a run of length L makes ceil(L * fps / 1000) frames, then the
// last screen is held for 2 * fps more, its sound silent.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
}

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cmath>
#include <cstdio>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "dos/progress.h"
#include "dos/signals.h"
#include "machine/machine.h"
#include "machine/monitor_view.h"
#include "outputs/output_file.h"
#include "outputs/speaker_wave.h"
#include "outputs/video.h"
#include "outputs/video_module.h"
#include "zyp_limits.h"

namespace {

constexpr int HELD_SECONDS = 2;
constexpr int H264_KEYFRAME_INTERVAL = 250;   // x264's own default, named for the held frames' repeat
constexpr int IO_BUFFER = 1 << 16;
constexpr int BAR_INDEX = 16;   // the black of the bars, past the mode's sixteen indexes

struct Codecs {
    const char* muxer;
    bool global_header;   // the muxer takes the codecs' headers once (AVFMT_GLOBALHEADER)
    const char* video;
    const char* audio;    // null: no sound
    int audio_rate;
    int64_t audio_bit_rate;
};

Codecs codecs_for(int format) {
    switch (format) {
    case VIDEO_MP4: return {"mp4", true, "libx264", "aac", AUDIO_RATE, 128000};
    case VIDEO_WEBM: return {"webm", true, "libvpx-vp9", "libopus", 48000, 96000};
    case VIDEO_MKV: return {"matroska", true, "libx264", "flac", AUDIO_RATE, 0};
    default: return {"gif", false, "gif", nullptr, 0, 0};
    }
}

// ---- the muxer's library ----
// libavformat and the libraries under it are half of the time FFmpeg takes to load (20 ms of
// 45 on two processors). The module links only the encoders' libraries; the muxer's is loaded
// by the starting thread once the encoders are open, while the first frames are encoded, and
// their packets wait here until the file's header is written.
struct Muxing {
    decltype(&avformat_alloc_output_context2) alloc_output;
    decltype(&avformat_new_stream) new_stream;
    decltype(&avformat_write_header) write_header;
    decltype(&av_interleaved_write_frame) write_frame;
    decltype(&av_write_trailer) write_trailer;
    decltype(&avformat_free_context) free_context;
    decltype(&avio_alloc_context) io_alloc;
    decltype(&avio_context_free) io_free;
    decltype(&avio_flush) io_flush;
};
Muxing lavf;
void* lavf_library = nullptr;

bool load_muxing(std::string* error) {
    if (lavf_library) return true;
    const char* name = "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR);
    void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!library) return *error = dlerror(), false;
    const struct {
        const char* name;
        void** into;
    } symbols[] = {
        {"avformat_alloc_output_context2", reinterpret_cast<void**>(&lavf.alloc_output)},
        {"avformat_new_stream", reinterpret_cast<void**>(&lavf.new_stream)},
        {"avformat_write_header", reinterpret_cast<void**>(&lavf.write_header)},
        {"av_interleaved_write_frame", reinterpret_cast<void**>(&lavf.write_frame)},
        {"av_write_trailer", reinterpret_cast<void**>(&lavf.write_trailer)},
        {"avformat_free_context", reinterpret_cast<void**>(&lavf.free_context)},
        {"avio_alloc_context", reinterpret_cast<void**>(&lavf.io_alloc)},
        {"avio_context_free", reinterpret_cast<void**>(&lavf.io_free)},
        {"avio_flush", reinterpret_cast<void**>(&lavf.io_flush)},
    };
    for (const auto& symbol : symbols)
        if (!(*symbol.into = dlsym(library, symbol.name))) {
            *error = std::string(name) + " lacks " + symbol.name;
            dlclose(library);
            return false;
        }
    lavf_library = library;
    return true;
}

// ---- the file ----

int out_fd = -1;
off_t out_base = 0;    // where the file starts in out_fd (standard output may be past 0)
std::atomic<int> write_errno{0};   // the first failed write's, for the message (the header's on the starting thread)

// Through the program's stream writer: a pipe whose reader stopped does not hold a run that a
// signal ends.
int write_packet(void*, uint8_t* data, int size) {
    if (!output_write_stream(out_fd, data, static_cast<size_t>(size))) {
        int none = 0;
        write_errno.compare_exchange_strong(none, errno ? errno : EIO);
        return AVERROR(write_errno.load());
    }
    return size;
}

int64_t seek_packet(void*, int64_t offset, int whence) {
    whence &= ~AVSEEK_FORCE;
    if (whence == AVSEEK_SIZE) {
        const off_t end = lseek(out_fd, 0, SEEK_END);
        return end < 0 ? AVERROR(errno) : end - out_base;
    }
    if (whence == SEEK_SET) offset += out_base;
    const off_t at = lseek(out_fd, static_cast<off_t>(offset), whence);
    return at < 0 ? AVERROR(errno) : at - out_base;
}

AVFormatContext* mux = nullptr;
AVIOContext* io = nullptr;
AVPacket* packet = nullptr;
bool failed = false;
std::string failure;

// FFmpeg's own lines never reach the terminal (-q could not hide them): the last error it
// gave, which the encoder threads may give too, goes into the message of the failure.
std::mutex ffmpeg_said_lock;
std::string ffmpeg_said;

// What x264 says of each frame it coded (its debug line, which libavcodec passes on whatever the
// log level): its macroblocks by kind.
struct CodedFrame {
    int64_t frame = -1;
    int intra = 0, inter = 0, skipped = 0;
};
const void* x264_context = nullptr;   // the picture's encoder, when it is x264
CodedFrame x264_said;                 // under ffmpeg_said_lock

void ffmpeg_log(void* context, int level, const char* format, va_list args) {
    if (context && context == x264_context && std::strncmp(format, "frame=", 6) == 0) {
        char line[256];
        va_list copy;
        va_copy(copy, args);
        std::vsnprintf(line, sizeof line, format, copy);
        va_end(copy);
        CodedFrame said;
        long long frame = -1;
        if (std::sscanf(line, "frame=%lld QP=%*f NAL=%*d Slice:%*c Poc:%*d I:%d P:%d SKIP:%d", &frame, &said.intra,
                        &said.inter, &said.skipped) != 4)
            frame = -1;
        said.frame = frame;
        const std::lock_guard<std::mutex> hold(ffmpeg_said_lock);
        x264_said = said;
        return;
    }
    if (level > AV_LOG_ERROR) return;
    char line[256];
    int print_prefix = 0;   // without "[gif @ 0x...]"
    av_log_format_line2(context, level, format, args, line, sizeof line, &print_prefix);
    std::string said = line;
    while (!said.empty() && (said.back() == '\n' || said.back() == ' ')) said.pop_back();
    const std::lock_guard<std::mutex> hold(ffmpeg_said_lock);
    ffmpeg_said = said;
}

// A failure's message: the failed write's error, or FFmpeg's code and its last word.
std::string failure_text(const char* what, int code) {
    if (const int e = write_errno.load()) return std::strerror(e);
    char text[AV_ERROR_MAX_STRING_SIZE] = "";
    std::string said = std::string(what) + ": " + av_make_error_string(text, sizeof text, code);
    const std::lock_guard<std::mutex> hold(ffmpeg_said_lock);
    if (!ffmpeg_said.empty()) said += " (" + ffmpeg_said + ")";
    return said;
}

void fail(const char* what, int code) {
    if (failed) return;
    failed = true;
    failure = failure_text(what, code);
}

struct Stream {
    AVStream* stream = nullptr;
    AVCodecContext* codec = nullptr;
    AVCodecParameters* parameters = nullptr;   // the opened codec's, for its stream
    AVFrame* frame = nullptr;
};
Stream picture, sound;

// The muxer, set up on the starting thread while the run's first frames are encoded: until
// then their packets wait in `waiting`. The state passes the muxer to the run's thread.
enum MuxState { MUX_NONE, MUX_STARTING, MUX_READY, MUX_FAILED };
std::atomic<int> mux_state{MUX_NONE};
std::mutex mux_lock;
std::condition_variable mux_done;
std::string mux_error;   // MUX_FAILED's message
Codecs codecs;
bool seekable_output = false;
std::vector<std::pair<Stream*, AVPacket*>> waiting;

// Whether packets may go to the muxer; a muxer that failed fails the video.
bool muxer_open() {
    const int state = mux_state.load(std::memory_order_acquire);
    if (state == MUX_FAILED && !failed) {
        failed = true;
        failure = mux_error;
    }
    return state == MUX_READY;
}

void to_muxer(Stream& s, AVPacket* p) {
    av_packet_rescale_ts(p, s.codec->time_base, s.stream->time_base);
    p->stream_index = s.stream->index;
    const int r = lavf.write_frame(mux, p);
    if (r < 0) fail("writing", r);
}

void write_waiting() {
    for (auto& [s, p] : waiting) {
        if (!failed) to_muxer(*s, p);
        av_packet_free(&p);
    }
    waiting.clear();
}

// Waits for the muxer's start to end, and hands it the packets waiting.
void wait_for_muxer() {
    {
        std::unique_lock<std::mutex> hold(mux_lock);
        mux_done.wait(hold, [] { return mux_state.load() != MUX_STARTING; });
    }
    if (muxer_open()) write_waiting();
}

// ---- the held frames ----
// x264 codes each frame of a picture that stands still again, 1 to 2 ms a frame at 960 x 720,
// for the two seconds held at the end and wherever the screen rests. Once it has coded two such
// frames in a row with every macroblock skipped (each an exact copy of the frame before), it
// sees the same picture and the same reference for every further one and codes it the same
// but for two counts: the frame number in the slice header, and the padding bit it ORs into
// the last bit of its CABAC data (bit frame % 32 of 0x35a4e4f5). The held frames after them are made here from the
// last one x264 gave, the bytes it would have given, as long as no keyframe falls among them.
// A check that fails (another encoder, other headers, several slices) leaves x264 every frame.

// Reads the bits of an unescaped payload, most significant first.
struct BitReader {
    const std::vector<uint8_t>& data;
    size_t at = 0;   // in bits
    bool past_end = false;
    uint32_t bit() {
        if (at >= data.size() * 8) return past_end = true, 0;
        const uint32_t b = data[at / 8] >> (7 - at % 8) & 1;
        at++;
        return b;
    }
    uint32_t bits(int n) {
        uint32_t v = 0;
        while (n-- > 0) v = v << 1 | bit();
        return v;
    }
    uint32_t ue() {   // Exp-Golomb
        int zeros = 0;
        while (!bit() && !past_end)
            if (++zeros > 31) return past_end = true, 0;
        return (uint32_t{1} << zeros) - 1 + bits(zeros);
    }
};

// The payload of a NAL unit without its emulation prevention bytes (00 00 03 -> 00 00).
std::vector<uint8_t> unescaped(const uint8_t* p, size_t n) {
    std::vector<uint8_t> out;
    out.reserve(n);
    int zeros = 0;
    for (size_t i = 0; i < n; i++) {
        if (zeros >= 2 && p[i] == 3) {
            zeros = 0;
            continue;
        }
        out.push_back(p[i]);
        zeros = p[i] == 0 ? zeros + 1 : 0;
    }
    return out;
}

int x264_padding_bit(int64_t frame) { return 0x35a4e4f5u >> (frame & 31) & 1; }

struct HeldRepeat {
    bool on = false;            // the picture's encoder is x264, with headers the repeat reads
    int frame_num_bits = 0;     // the sequence's log2_max_frame_num
    int macroblocks = 0;
    int64_t keyframe = 0;       // the last one
    int64_t picture_since = 0;  // the first frame of the picture in hand
    // The last frame x264 gave with every macroblock skipped: its number, its time stamps, its
    // start code and NAL header, its payload unescaped, where the frame number stands there.
    int64_t last = -1, dts_offset = 0;
    int flags = 0;
    std::vector<uint8_t> prefix, payload;
    size_t frame_num_at = 0;
    int last_bit = -1;    // of its CABAC data, without the padding bit, once seen
    bool ready = false;   // and the one before it too: the frames after it can be made here
};
HeldRepeat held;

// log2_max_frame_num of the sequence header in the encoder's extradata (Annex B), when its
// pictures count in frame numbers alone (picture order count type 2, frames only).
bool frame_num_bits_of(const uint8_t* p, int size, int* bits) {
    for (int i = 0; i + 3 < size; i++) {
        if (p[i] != 0 || p[i + 1] != 0 || p[i + 2] != 1 || (p[i + 3] & 0x1f) != 7) continue;
        int end = i + 4;
        while (end + 2 < size && !(p[end] == 0 && p[end + 1] == 0 && p[end + 2] <= 1)) end++;
        if (end + 2 >= size) end = size;
        const std::vector<uint8_t> sps = unescaped(p + i + 4, static_cast<size_t>(end - i - 4));
        BitReader r{sps};
        const uint32_t profile = r.bits(8);
        r.bits(16);   // constraints, level
        r.ue();       // its number
        if (profile == 100 || profile == 110 || profile == 122 || profile == 244 || profile == 44 || profile == 83 ||
            profile == 86 || profile == 118 || profile == 128 || profile == 138 || profile == 139 || profile == 134 ||
            profile == 135) {
            if (r.ue() == 3) r.bit();   // chroma format
            r.ue(), r.ue(), r.bit();    // bit depths, lossless bypass
            if (r.bit()) return false;  // scaling matrices
        }
        *bits = static_cast<int>(r.ue()) + 4;
        if (r.ue() != 2) return false;   // picture order count type
        r.ue(), r.bit(), r.ue(), r.ue();  // references, gaps, size in macroblocks
        const bool frames_only = r.bit();
        return frames_only && !r.past_end && *bits <= 16;
    }
    return false;
}

// The packet as one slice of a reference frame that is no keyframe, in one piece: its start
// code and header, its payload unescaped and where its frame number stands.
bool slice_of(const AVPacket* p, std::vector<uint8_t>* prefix, std::vector<uint8_t>* payload, size_t* frame_num_at) {
    const uint8_t* d = p->data;
    const size_t n = static_cast<size_t>(p->size);
    size_t start = 0;
    if (n > 4 && d[0] == 0 && d[1] == 0 && d[2] == 0 && d[3] == 1)
        start = 4;
    else if (n > 3 && d[0] == 0 && d[1] == 0 && d[2] == 1)
        start = 3;
    else
        return false;
    const uint8_t header = d[start];
    if ((header & 0x80) || !(header & 0x60) || (header & 0x1f) != 1) return false;
    for (size_t i = start + 1; i + 2 < n; i++)
        if (d[i] == 0 && d[i + 1] == 0 && d[i + 2] <= 2) return false;   // another unit, or zeros after it
    prefix->assign(d, d + start + 1);
    *payload = unescaped(d + start + 1, n - start - 1);
    if (payload->empty() || payload->back() == 0) return false;
    BitReader r{*payload};
    if (r.ue() != 0) return false;   // the whole picture in this slice
    r.ue(), r.ue();                  // its type, its picture parameter set
    *frame_num_at = r.at;
    return !r.past_end && r.at + static_cast<size_t>(held.frame_num_bits) <= payload->size() * 8;
}

uint32_t frame_num_in(const std::vector<uint8_t>& payload, size_t at) {
    BitReader r{payload, at};
    return r.bits(held.frame_num_bits);
}

void set_frame_num(std::vector<uint8_t>* payload, size_t at, uint32_t value) {
    for (int b = 0; b < held.frame_num_bits; b++) {
        const size_t bit = at + static_cast<size_t>(b);
        const uint8_t mask = static_cast<uint8_t>(0x80 >> (bit % 8));
        if (value >> (held.frame_num_bits - 1 - b) & 1)
            (*payload)[bit / 8] |= mask;
        else
            (*payload)[bit / 8] &= static_cast<uint8_t>(~mask);
    }
}

// Whether the slice of frame `frame` is the last one's but for the frame's two counts.
bool same_but_counts(const std::vector<uint8_t>& prefix, std::vector<uint8_t> payload, size_t at, int64_t frame) {
    if (prefix != held.prefix || at != held.frame_num_at || payload.size() != held.payload.size()) return false;
    const uint32_t wrap = uint32_t{1} << held.frame_num_bits;
    if (frame_num_in(payload, at) != (frame_num_in(held.payload, at) + 1) % wrap) return false;
    // The last bit as the coder left it, before the padding bit was ORed in: seen in a frame
    // whose padding bit is 0, this one, the last or one before them in the same row.
    const int a = held.payload.back() & 1, b = payload.back() & 1;
    const int a_pad = x264_padding_bit(held.last), b_pad = x264_padding_bit(frame);
    int last_bit = held.ready ? held.last_bit : -1;
    for (const auto& [bit, pad] : {std::pair{a, a_pad}, std::pair{b, b_pad}})
        if (!pad) {
            if (last_bit >= 0 && last_bit != bit) return false;
            last_bit = bit;
        }
    if (last_bit < 0 || a != (last_bit | a_pad) || b != (last_bit | b_pad)) return false;
    set_frame_num(&payload, at, frame_num_in(held.payload, at));
    payload.back() = static_cast<uint8_t>((payload.back() & ~1) | a);
    if (payload != held.payload) return false;
    held.last_bit = last_bit;
    return true;
}

// Follows the frames x264 gives: the packet in hand, frame number p->pts.
void note_coded(const AVPacket* p) {
    if (!held.on) return;
    if (p->flags & AV_PKT_FLAG_KEY) held.keyframe = p->pts;
    CodedFrame said;
    {
        const std::lock_guard<std::mutex> hold(ffmpeg_said_lock);
        said = x264_said;
    }
    std::vector<uint8_t> prefix, payload;
    size_t at = 0;
    if (said.frame != p->pts || said.intra != 0 || said.inter != 0 || said.skipped != held.macroblocks ||
        p->pts < held.picture_since || !slice_of(p, &prefix, &payload, &at)) {
        held.last = -1;
        held.ready = false;
        return;
    }
    held.ready = held.last == p->pts - 1 && same_but_counts(prefix, payload, at, p->pts);
    held.last = p->pts;
    held.dts_offset = p->dts - p->pts;
    held.flags = p->flags;
    held.prefix = std::move(prefix);
    held.payload = std::move(payload);
    held.frame_num_at = at;
}

// Whether the frames from `from` to `to` (excluded) can be made here: the two last frames
// x264 gave showed the picture in hand.
bool repeat_covers(int64_t from, int64_t to) {
    return held.ready && held.last - 1 >= held.picture_since && from > held.last &&
           to <= held.keyframe + H264_KEYFRAME_INTERVAL;
}

// Frame `frame` as x264 would code it, into the packet in hand.
bool make_repeat(int64_t frame) {
    std::vector<uint8_t> payload = held.payload;
    const uint32_t wrap = uint32_t{1} << held.frame_num_bits;
    const uint32_t frame_num = static_cast<uint32_t>((frame_num_in(payload, held.frame_num_at) + static_cast<uint64_t>(frame - held.last)) % wrap);
    set_frame_num(&payload, held.frame_num_at, frame_num);
    payload.back() = static_cast<uint8_t>((payload.back() & ~1) | held.last_bit | x264_padding_bit(frame));
    std::vector<uint8_t> out = held.prefix;
    out.reserve(out.size() + payload.size() + payload.size() / 2);
    int zeros = 0;
    for (const uint8_t c : payload) {
        if (zeros >= 2 && c <= 3) {
            out.push_back(3);
            zeros = 0;
        }
        out.push_back(c);
        zeros = c == 0 ? zeros + 1 : 0;
    }
    if (av_new_packet(packet, static_cast<int>(out.size())) < 0) return false;
    std::memcpy(packet->data, out.data(), out.size());
    packet->pts = frame;
    packet->dts = frame + held.dts_offset;
    packet->flags = held.flags & ~AV_PKT_FLAG_KEY;
    return true;
}

// The packet in hand, of the stream's encoder, to the muxer, or to wait for it.
void write_coded(Stream& s) {
    // Every picture stands one frame; the encoder leaves the last ones' unsaid, and the MP4
    // index would then cut the held frames short by one.
    if (s.codec->codec_type == AVMEDIA_TYPE_VIDEO) packet->duration = 1;
    if (muxer_open()) {
        write_waiting();
        if (!failed) to_muxer(s, packet);
        return;
    }
    AVPacket* kept = failed ? nullptr : av_packet_alloc();
    if (!kept) {
        av_packet_unref(packet);
        if (!failed) fail("a packet", AVERROR(ENOMEM));
        return;
    }
    av_packet_move_ref(kept, packet);
    waiting.emplace_back(&s, kept);
}

// Hands frame (null: the end) to the stream's encoder and everything it gives to the muxer.
void encode(Stream& s, AVFrame* frame) {
    if (failed) return;
    int r = avcodec_send_frame(s.codec, frame);
    if (r < 0) return fail("encoding", r);
    while ((r = avcodec_receive_packet(s.codec, packet)) >= 0) {
        if (&s == &picture) note_coded(packet);
        write_coded(s);
        if (failed) return;
    }
    if (r != AVERROR(EAGAIN) && r != AVERROR_EOF) fail("encoding", r);
}

// ---- the pictures ----

VideoSettings settings;
int fit_x = 0, fit_y = 0, fit_w = 0, fit_h = 0;
bool bars = false;
bool started = false;   // a graphics mode was set: frames are due
uint32_t t0 = 0;
int64_t frames_made = 0;
uint8_t* indexes = nullptr;    // the whole frame in colour indexes, for the YUV conversion
uint8_t* scaled = nullptr;     // the picture alone, fit_w x fit_h, placed at (fit_x, fit_y)
uint32_t palette[256];         // 0xAARRGGBB; alpha 0 for the entries no pixel uses
// Each index's BT.601 limited-range luma, and its two colour differences in 1/64 steps: a
// colour sample is the mean of its four pixels' (the conversion is linear, so this is the
// colour of their mean). The same as swscale's area filter, to the byte, at a sixth less time
// for a whole run that changes the screen every frame or two.
uint8_t luma[256];
int32_t blue_difference[256], red_difference[256];

void make_yuv_tables() {
    for (int i = 0; i < 256; i++) {
        const double r = palette[i] >> 16 & 0xFF, g = palette[i] >> 8 & 0xFF, b = palette[i] & 0xFF;
        luma[i] = static_cast<uint8_t>(std::lround(16 + (65.481 * r + 128.553 * g + 24.966 * b) / 255));
        blue_difference[i] = static_cast<int32_t>(std::lround(64 * 128 + 64 * (-37.797 * r - 74.203 * g + 112.0 * b) / 255));
        red_difference[i] = static_cast<int32_t>(std::lround(64 * 128 + 64 * (112.0 * r - 93.786 * g - 18.214 * b) / 255));
    }
}

// The w x h indexes (both even) as the frame's three planes.
void indexes_to_yuv(const uint8_t* in, int w, int h, AVFrame* f) {
    for (int y = 0; y < h; y++) {
        const uint8_t* row = in + static_cast<size_t>(y) * w;
        uint8_t* out = f->data[0] + static_cast<ptrdiff_t>(y) * f->linesize[0];
        for (int x = 0; x < w; x++) out[x] = luma[row[x]];
    }
    for (int y = 0; y < h / 2; y++) {
        const uint8_t* a = in + static_cast<size_t>(2 * y) * w;
        const uint8_t* b = a + w;
        uint8_t* u = f->data[1] + static_cast<ptrdiff_t>(y) * f->linesize[1];
        uint8_t* v = f->data[2] + static_cast<ptrdiff_t>(y) * f->linesize[2];
        for (int x = 0; x < w / 2; x++) {
            const uint8_t p = a[2 * x], q = a[2 * x + 1], r = b[2 * x], s = b[2 * x + 1];
            const int32_t bd = blue_difference[p] + blue_difference[q] + blue_difference[r] + blue_difference[s];
            const int32_t rd = red_difference[p] + red_difference[q] + red_difference[r] + red_difference[s];
            u[x] = static_cast<uint8_t>((bd + 128) >> 8);
            v[x] = static_cast<uint8_t>((rd + 128) >> 8);
        }
    }
}

// What the frame in hand shows: a screen with the same serial and colours is the same frame.
bool have_frame = false;
uint64_t shown_serial = 0;
int shown_w = 0, shown_h = 0;
uint32_t shown_rgb[BAR_INDEX];

// Puts the screen as it stands into picture.frame, unless it is the frame already there.
void take_screen() {
    const Snapshot* screen = machine_capture();   // draws the waiting text
    if (!screen) return;
    if (have_frame && machine.screen_serial == shown_serial && screen->width == shown_w && screen->height == shown_h &&
        std::memcmp(screen->rgb_of, shown_rgb, sizeof shown_rgb) == 0)
        return;
    have_frame = true;
    held.picture_since = frames_made;
    shown_serial = machine.screen_serial;
    shown_w = screen->width;
    shown_h = screen->height;
    std::memcpy(shown_rgb, screen->rgb_of, sizeof shown_rgb);
    for (int i = 0; i < BAR_INDEX; i++) palette[i] = 0xFF000000u | shown_rgb[i];

    AVFrame* f = picture.frame;
    int r = av_frame_make_writable(f);   // the encoder may still hold the last one
    if (r < 0) return fail("a frame", r);
    const int w = settings.width, h = settings.height;
    uint8_t* target = picture.codec->pix_fmt == AV_PIX_FMT_PAL8 ? f->data[0] : indexes;
    const int stride = picture.codec->pix_fmt == AV_PIX_FMT_PAL8 ? f->linesize[0] : w;
    monitor_scale(machine_snapshot_pixels(), shown_w, shown_h, scaled, fit_w, fit_h);
    if (bars)
        for (int y = 0; y < h; y++)
            std::memset(target + static_cast<size_t>(y) * stride, BAR_INDEX, static_cast<size_t>(w));
    for (int y = 0; y < fit_h; y++)
        std::memcpy(target + static_cast<size_t>(y + fit_y) * stride + fit_x, scaled + static_cast<size_t>(y) * fit_w,
                    static_cast<size_t>(fit_w));
    if (picture.codec->pix_fmt == AV_PIX_FMT_PAL8) {
        std::memcpy(f->data[1], palette, sizeof palette);
        return;
    }
    make_yuv_tables();
    indexes_to_yuv(indexes, w, h, f);
}

// The next frame: the screen as it stands.
void put_frame() {
    take_screen();
    if (!have_frame) {
        failed = true;   // cannot be once a graphics mode was set; the frame loops end
        failure = "no screen to record";
    }
    if (failed) return;
    picture.frame->pts = frames_made++;
    encode(picture, picture.frame);
}

// Frames standing before clock time ms: ceil((ms - t0) * fps / 1000).
int64_t frames_before(uint32_t ms) {
    return (static_cast<int64_t>(ms - t0) * settings.fps + 999) / 1000;
}

// ---- the sound ----

SpeakerWave wave;
int64_t samples_made = 0;   // rendered since t0
int sound_used = 0;         // samples waiting in sound.frame

void send_sound(int count) {
    AVFrame* f = sound.frame;
    f->nb_samples = count;
    f->pts = samples_made - sound_used;
    encode(sound, f);
}

// count samples of value into the encoder's frames.
void put_samples(int16_t value, uint64_t count) {
    AVCodecContext* c = sound.codec;
    while (count > 0 && !failed) {
        if (sound_used == 0) {
            sound.frame->nb_samples = c->frame_size;
            const int r = av_frame_make_writable(sound.frame);
            if (r < 0) return fail("a sound frame", r);
        }
        const int n = static_cast<int>(std::min<uint64_t>(count, static_cast<uint64_t>(c->frame_size - sound_used)));
        uint8_t* at = sound.frame->data[0];
        switch (c->sample_fmt) {
        case AV_SAMPLE_FMT_FLT:
        case AV_SAMPLE_FMT_FLTP: std::fill_n(reinterpret_cast<float*>(at) + sound_used, n, value / 32768.0f); break;
        case AV_SAMPLE_FMT_S32:
        case AV_SAMPLE_FMT_S32P:
            std::fill_n(reinterpret_cast<int32_t*>(at) + sound_used, n, int32_t{value} * 65536);
            break;
        default: std::fill_n(reinterpret_cast<int16_t*>(at) + sound_used, n, value); break;
        }
        sound_used += n;
        samples_made += n;
        count -= static_cast<uint64_t>(n);
        if (sound_used == c->frame_size) {
            send_sound(sound_used);
            sound_used = 0;
        }
    }
}

// Samples before clock time ms.
int64_t samples_before(uint32_t ms) { return static_cast<int64_t>(ms - t0) * wave.rate() / 1000; }

void sound_to(int64_t end) {
    if (!sound.codec || end <= samples_made) return;
    wave.render(static_cast<uint64_t>(end - samples_made), put_samples);
}

// The sound to the end of frame `frames`, silent after end_ms, and the encoder's last packets.
void end_sound(uint32_t end_ms, int64_t frames) {
    if (!sound.codec) return;
    sound_to(samples_before(end_ms));
    wave.set_tone(0);
    sound_to(frames * wave.rate() / settings.fps);
    if (sound_used > 0 && !failed) {
        // A short last frame where the encoder takes one, else padded with silence.
        if (sound.codec->codec->capabilities & (AV_CODEC_CAP_SMALL_LAST_FRAME | AV_CODEC_CAP_VARIABLE_FRAME_SIZE)) {
            send_sound(sound_used);
            sound_used = 0;
        } else {
            put_samples(0, static_cast<uint64_t>(sound.codec->frame_size - sound_used));
        }
    }
    encode(sound, nullptr);
}

// ---- set-up ----

bool open_codec(Stream& s, const AVCodec* codec, AVDictionary** options, std::string* error) {
    if (codecs.global_header) s.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int r = avcodec_open2(s.codec, codec, options);
    av_dict_free(options);
    s.parameters = avcodec_parameters_alloc();
    if (r >= 0) r = s.parameters ? avcodec_parameters_from_context(s.parameters, s.codec) : AVERROR(ENOMEM);
    if (r < 0) {
        char text[AV_ERROR_MAX_STRING_SIZE];
        *error = std::string("cannot start the ") + codec->name +
                 " encoder: " + av_make_error_string(text, sizeof text, r);
        return false;
    }
    return true;
}

// A context of the encoder named, and that encoder; null with a message.
const AVCodec* new_stream(Stream& s, const char* encoder, std::string* error) {
    const AVCodec* codec = avcodec_find_encoder_by_name(encoder);
    if (!codec) return *error = std::string("this FFmpeg has no ") + encoder + " encoder", nullptr;
    s.codec = avcodec_alloc_context3(codec);
    if (!s.codec) return *error = "out of memory", nullptr;
    return codec;
}

bool open_picture(const Codecs& c, std::string* error) {
    const AVCodec* codec = new_stream(picture, c.video, error);
    if (!codec) return false;
    AVCodecContext* cc = picture.codec;
    cc->width = settings.width;
    cc->height = settings.height;
    cc->time_base = AVRational{1, settings.fps};
    cc->framerate = AVRational{settings.fps, 1};
    cc->sample_aspect_ratio = AVRational{1, 1};
    AVDictionary* options = nullptr;
    if (codec->id == AV_CODEC_ID_GIF) {
        cc->pix_fmt = AV_PIX_FMT_PAL8;
        // Each frame only where it differs from the one before, the rest transparent.
        av_dict_set(&options, "gifflags", "+offsetting+transdiff", 0);
    } else {
        cc->pix_fmt = AV_PIX_FMT_YUV420P;
        cc->color_range = AVCOL_RANGE_MPEG;
        cc->colorspace = AVCOL_SPC_SMPTE170M;
        cc->color_primaries = AVCOL_PRI_BT709;
        cc->color_trc = AVCOL_TRC_IEC61966_2_1;
        if (codec->id == AV_CODEC_ID_H264) {
            // Flat colours and hard edges: the animation tuning keeps them, at a fast preset.
            // One quantiser for every frame, no look-ahead and no B-frames: the screen mostly
            // stands still, and a frame equal to the last one is then all skipped blocks at a
            // third of the preset's cost, for as good a picture of a drawing.
            av_dict_set(&options, "preset", "veryfast", 0);
            av_dict_set(&options, "tune", "animation", 0);
            av_dict_set(&options, "qp", "18", 0);
            // As many frame threads as the encoder would take (half again the processors), but
            // no more than the memory of their frames allows: the pictures are the same.
            const std::size_t per_thread = std::size_t{VIDEO_THREAD_BYTES_PER_PIXEL} * settings.width * settings.height;
            const long threads = static_cast<long>(VIDEO_THREADS_MEMORY / per_thread);
            if (threads < 3 * std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)) / 2)
                av_dict_set(&options, "threads", std::to_string(std::max(1L, threads)).c_str(), 0);
            const std::string params = "aq-mode=0:mbtree=0:rc-lookahead=0:bframes=0:scenecut=0:weightp=0:trellis=0:"
                                       "subme=0:partitions=none:me=dia:keyint=" +
                                       std::to_string(H264_KEYFRAME_INTERVAL);
            av_dict_set(&options, "x264-params", params.c_str(), 0);
        } else {
            av_dict_set(&options, "deadline", "realtime", 0);
            av_dict_set(&options, "cpu-used", "8", 0);
            av_dict_set(&options, "row-mt", "1", 0);
            av_dict_set(&options, "crf", "24", 0);
            av_dict_set(&options, "b", "0", 0);
            av_dict_set(&options, "threads", "0", 0);
        }
    }
    if (codec->id == AV_CODEC_ID_H264 && std::strcmp(codec->name, "libx264") == 0) x264_context = cc;
    if (!open_codec(picture, codec, &options, error)) return false;
    held.on = x264_context && frame_num_bits_of(cc->extradata, cc->extradata_size, &held.frame_num_bits);
    held.macroblocks = ((cc->width + 15) / 16) * ((cc->height + 15) / 16);
    picture.frame = av_frame_alloc();
    if (!picture.frame) return *error = "out of memory", false;
    picture.frame->format = cc->pix_fmt;
    picture.frame->width = cc->width;
    picture.frame->height = cc->height;
    if (av_frame_get_buffer(picture.frame, 0) < 0) return *error = "out of memory", false;
    if (cc->pix_fmt != AV_PIX_FMT_PAL8) {
        indexes = static_cast<uint8_t*>(av_malloc(static_cast<size_t>(cc->width) * cc->height));
        if (!indexes) return *error = "out of memory", false;
    }
    monitor_fit(cc->width, cc->height, &fit_x, &fit_y, &fit_w, &fit_h);
    bars = fit_w != cc->width || fit_h != cc->height;
    scaled = static_cast<uint8_t*>(av_malloc(static_cast<size_t>(fit_w) * fit_h));
    if (!scaled) return *error = "out of memory", false;
    // Entries no pixel uses are transparent: the GIF encoder leaves unchanged pixels so.
    for (uint32_t& p : palette) p = 0;
    palette[BAR_INDEX] = 0xFF000000u;
    return true;
}

bool open_sound(const Codecs& c, std::string* error) {
    const AVCodec* codec = new_stream(sound, c.audio, error);
    if (!codec) return false;
    AVCodecContext* cc = sound.codec;
    cc->sample_rate = c.audio_rate;
    cc->time_base = AVRational{1, c.audio_rate};
    av_channel_layout_default(&cc->ch_layout, 1);
    cc->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    for (const AVSampleFormat* f = codec->sample_fmts; f && *f != AV_SAMPLE_FMT_NONE; f++)
        if (*f == AV_SAMPLE_FMT_S16) cc->sample_fmt = *f;   // the wave's own, where offered
    if (c.audio_bit_rate) cc->bit_rate = c.audio_bit_rate;
    AVDictionary* options = nullptr;
    if (!open_codec(sound, codec, &options, error)) return false;
    if (cc->frame_size <= 0) cc->frame_size = 1024;   // any size will do
    sound.frame = av_frame_alloc();
    if (!sound.frame) return *error = "out of memory", false;
    sound.frame->format = cc->sample_fmt;
    sound.frame->sample_rate = cc->sample_rate;
    sound.frame->nb_samples = cc->frame_size;
    av_channel_layout_copy(&sound.frame->ch_layout, &cc->ch_layout);
    if (av_frame_get_buffer(sound.frame, 0) < 0) return *error = "out of memory", false;
    wave.reset(c.audio_rate, settings.cone);
    return true;
}

void free_stream(Stream& s) {
    av_frame_free(&s.frame);
    avcodec_free_context(&s.codec);
    avcodec_parameters_free(&s.parameters);
    s.stream = nullptr;
}

// Not while the muxer starts (the loader waits for its thread first).
void clear_state() {
    for (auto& kept : waiting) av_packet_free(&kept.second);
    waiting.clear();
    free_stream(picture);
    free_stream(sound);
    if (mux) lavf.free_context(mux);
    mux = nullptr;
    if (io) av_freep(&io->buffer);
    if (io) lavf.io_free(&io);
    mux_state = MUX_NONE;
    mux_error.clear();
    av_packet_free(&packet);
    av_freep(&indexes);
    av_freep(&scaled);
    out_fd = -1;
    write_errno = 0;
    failed = false;
    failure.clear();
    started = have_frame = false;
    frames_made = samples_made = 0;
    held = HeldRepeat{};
    x264_context = nullptr;
    sound_used = 0;
    wave.reset(wave.rate(), settings.cone);
}

}  // namespace

extern "C" void zyp_module_video_reset() { clear_state(); }

// Writes to fd, a fresh file (or a stream, when it cannot seek) the caller completes once this
// is closed: the encoders open; zyp_module_video_mux starts the muxer next.
extern "C" bool zyp_module_video_open(int fd, bool can_seek, int format, const VideoSettings* s, std::string* error) {
    clear_state();
    av_log_set_level(AV_LOG_ERROR);
    av_log_set_callback(ffmpeg_log);
    {
        const std::lock_guard<std::mutex> hold(ffmpeg_said_lock);
        ffmpeg_said.clear();
    }
    settings = *s;
    codecs = codecs_for(format);
    out_fd = fd;
    out_base = can_seek ? lseek(fd, 0, SEEK_CUR) : 0;
    seekable_output = can_seek;
    packet = av_packet_alloc();
    if (!packet || !open_picture(codecs, error) || (codecs.audio && !open_sound(codecs, error))) {
        if (!packet) *error = "out of memory";
        clear_state();
        return false;
    }
    mux_state = MUX_STARTING;
    return true;
}

namespace {

// The muxer with the encoders' streams, and the file's header; false with a message.
bool start_muxer(std::string* error) {
    if (!load_muxing(error)) return false;
    if (lavf.alloc_output(&mux, nullptr, codecs.muxer, nullptr) < 0 || !mux) return *error = "no muxer", false;
    if (static_cast<bool>(mux->oformat->flags & AVFMT_GLOBALHEADER) != codecs.global_header)
        return *error = std::string("the ") + codecs.muxer + " muxer takes the codecs' headers otherwise", false;
    uint8_t* buffer = static_cast<uint8_t*>(av_malloc(IO_BUFFER));
    if (buffer)
        io = lavf.io_alloc(buffer, IO_BUFFER, 1, nullptr, nullptr, write_packet, seekable_output ? seek_packet : nullptr);
    if (!io) {
        av_free(buffer);
        return *error = "out of memory", false;
    }
    io->seekable = seekable_output ? AVIO_SEEKABLE_NORMAL : 0;
    mux->pb = io;
    mux->flags |= AVFMT_FLAG_CUSTOM_IO;
    for (Stream* s : {&picture, &sound}) {
        if (!s->codec) continue;
        s->stream = lavf.new_stream(mux, nullptr);
        if (!s->stream || avcodec_parameters_copy(s->stream->codecpar, s->parameters) < 0)
            return *error = "out of memory", false;
        s->stream->time_base = s->codec->time_base;
    }
    AVDictionary* options = nullptr;
    if (!seekable_output) {
        // No going back for the index: the MP4 in fragments, Matroska as a live stream.
        av_dict_set(&options, "movflags", "+frag_keyframe+empty_moov+default_base_moof", 0);
        av_dict_set(&options, "live", "1", 0);
    }
    const int r = lavf.write_header(mux, &options);
    av_dict_free(&options);
    if (r < 0) return *error = failure_text("the header", r), false;
    return true;
}

}  // namespace

// On the starting thread, after zyp_module_video_open: the muxer and the file's header, while
// the run's frames may already be encoded. Its failure shows at the next packet or the close.
extern "C" void zyp_module_video_mux() {
    if (mux_state.load() != MUX_STARTING) return;
    std::string error;
    const bool ok = start_muxer(&error);
    {
        const std::lock_guard<std::mutex> hold(mux_lock);
        mux_error = error;
        mux_state.store(ok ? MUX_READY : MUX_FAILED, std::memory_order_release);
    }
    mux_done.notify_all();
}

// The clock moved from from_ms to to_ms with the screen as it stands now: every frame before
// to_ms not made yet shows it (in a window both are now).
extern "C" void zyp_module_video_clock(uint32_t from_ms, uint32_t to_ms) {
    if (mux_state.load() == MUX_NONE || failed) return;
    if (!started) {
        if (!machine_in_graphics() && !screen_snapshot.taken) return;
        started = true;
        t0 = from_ms;
    }
    const int64_t due = frames_before(to_ms);
    while (frames_made < due && !failed) {
        put_frame();
        progress_frames(frames_made);
    }
    sound_to(samples_before(to_ms));
}

extern "C" void zyp_module_video_speaker(uint32_t ms, double hz) {
    if (mux_state.load() == MUX_NONE) return;
    if (started) sound_to(samples_before(ms));
    wave.set_tone(hz);
}

extern "C" bool zyp_module_video_close(uint32_t end_ms, bool* no_frames, std::string* error) {
    if (mux_state.load() == MUX_NONE) {
        *error = "no video open";
        return false;
    }
    zyp_module_video_clock(end_ms, end_ms);
    *no_frames = !started;
    if (!started) {
        *error = "the run never set a graphics mode";
        wait_for_muxer();
        clear_state();
        return false;
    }
    // The last screen held, silent: as the display stood when it was restored. The sound's
    // end is encoded once the first held frame is with the encoder, on its threads meanwhile.
    const int64_t total = frames_made + int64_t{HELD_SECONDS} * settings.fps;
    bool sound_ended = false;
    while (frames_made < total && !failed && !dos_run_cut_short()) {
        take_screen();   // first: the screen may have changed since the last frame
        if (repeat_covers(frames_made, total)) break;
        put_frame();
        if (!sound_ended) end_sound(end_ms, total);
        sound_ended = true;
    }
    if (!sound_ended && !dos_run_cut_short()) end_sound(end_ms, total);
    bool picture_flushed = false;
    if (frames_made < total && repeat_covers(frames_made, total)) {
        // The frames still in x264 come out the same way; the rest are made here.
        encode(picture, nullptr);
        picture_flushed = true;
        if (!failed && !(held.ready && held.last == frames_made - 1)) {
            failed = true;
            failure = "the held frames: x264 coded one of them otherwise";
        }
        while (frames_made < total && !failed && !dos_run_cut_short()) {
            if (!make_repeat(frames_made)) {
                failed = true;
                failure = "out of memory";
                break;
            }
            frames_made++;
            write_coded(picture);
        }
    }
    if (dos_run_cut_short()) {
        // The file is abandoned and the process ends: freeing a large encoder takes longer
        // than a signal may wait, so it is left for the next open or the process's end.
        *error = "cut short";
        return false;
    }
    if (!picture_flushed) encode(picture, nullptr);
    wait_for_muxer();
    if (mux_state.load() == MUX_READY) {
        // After a failure too: some muxers (GIF) free what they hold only there.
        const int r = lavf.write_trailer(mux);
        if (r < 0) fail("the trailer", r);
        if (!failed) {
            lavf.io_flush(io);
            if (io->error < 0) fail("writing", io->error);
        }
    }
    // Freed now: left to the process's end, x264's frames and threads take as long to go.
    const bool ok = !failed;
    if (!ok) *error = failure;
    clear_state();
    return ok;
}
