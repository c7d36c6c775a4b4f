#include "platform/movie/MovieDecoder.h"

#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "platform/fs/PathResolver.h"
#include "platform/time/Clock.h"

namespace platform {

namespace {

constexpr int MAX_DIMENSION = 4096;

}  // namespace

struct MovieDecoder::State {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    int stream = -1;
    bool flushed = false;
    std::string path;

    ~State() { Release(); }

    void Release() {
        sws_freeContext(scaler);
        scaler = nullptr;
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
        stream = -1;
        flushed = false;
    }
};

MovieDecoder::MovieDecoder() = default;

MovieDecoder::~MovieDecoder() = default;

bool MovieDecoder::OpenStream(std::string_view path) {
    auto state = std::make_unique<State>();
    state->path = std::string(path);
    // The "file:" prefix keeps a name that looks like a URL or a protocol
    // from reaching anything but the local file system.
    av_log_set_level(AV_LOG_ERROR);
    const std::string url = "file:" + state->path;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    const int opened = avformat_open_input(&state->format, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0) return false;
    if (avformat_find_stream_info(state->format, nullptr) < 0) return false;
    const AVCodec* decoder = nullptr;
    state->stream = av_find_best_stream(state->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (state->stream < 0 || decoder == nullptr) return false;
    AVStream* stream = state->format->streams[state->stream];
    state->codec = avcodec_alloc_context3(decoder);
    if (state->codec == nullptr) return false;
    if (avcodec_parameters_to_context(state->codec, stream->codecpar) < 0) return false;
    if (avcodec_open2(state->codec, decoder, nullptr) < 0) return false;
    if (state->codec->width <= 0 || state->codec->height <= 0 || state->codec->width > MAX_DIMENSION ||
        state->codec->height > MAX_DIMENSION) {
        return false;
    }
    state->frame = av_frame_alloc();
    state->packet = av_packet_alloc();
    if (state->frame == nullptr || state->packet == nullptr) return false;

    AVRational rate = stream->avg_frame_rate;
    if (rate.num <= 0 || rate.den <= 0) rate = stream->r_frame_rate;
    if (rate.num > 0 && rate.den > 0) {
        const int64_t duration = 1000LL * rate.den / rate.num;
        frameDurationMs_ = static_cast<uint32_t>(duration < 1 ? 1 : (duration > 1000 ? 1000 : duration));
    } else {
        frameDurationMs_ = 40;
    }
    width_ = static_cast<uint32_t>(state->codec->width);
    height_ = static_cast<uint32_t>(state->codec->height);
    state_ = std::move(state);
    framesRead_ = 0;
    return true;
}

bool MovieDecoder::Open(std::string_view path) {
    Close();
    const std::string resolved = ResolvePath(path);
    if (!OpenStream(resolved)) {
        Close();
        return false;
    }
    // Count the frames by reading the video packets once, then start over.
    uint32_t count = 0;
    while (av_read_frame(state_->format, state_->packet) >= 0) {
        if (state_->packet->stream_index == state_->stream) ++count;
        av_packet_unref(state_->packet);
    }
    if (count == 0 || !OpenStream(resolved)) {
        Close();
        return false;
    }
    frameCount_ = count;
    currentFrame_ = 1;
    decodedFrame_ = 0;
    pixels_.assign(static_cast<size_t>(width_) * height_, 0);
    paused_ = false;
    waiting_ = false;
    return true;
}

void MovieDecoder::Close() {
    state_.reset();
    pixels_.clear();
    width_ = height_ = 0;
    frameCount_ = currentFrame_ = decodedFrame_ = framesRead_ = 0;
    paused_ = false;
    waiting_ = false;
}

bool MovieDecoder::IsOpen() const { return state_ != nullptr; }

bool MovieDecoder::DecodeNext() {
    State& s = *state_;
    for (;;) {
        const int received = avcodec_receive_frame(s.codec, s.frame);
        if (received == 0) break;
        if (received != AVERROR(EAGAIN)) return false;
        if (s.flushed) return false;
        const int read = av_read_frame(s.format, s.packet);
        if (read < 0) {
            avcodec_send_packet(s.codec, nullptr);
            s.flushed = true;
            continue;
        }
        if (s.packet->stream_index == s.stream) {
            const int sent = avcodec_send_packet(s.codec, s.packet);
            av_packet_unref(s.packet);
            if (sent < 0 && sent != AVERROR(EAGAIN)) return false;
        } else {
            av_packet_unref(s.packet);
        }
    }
    ++framesRead_;
    if (s.frame->width != static_cast<int>(width_) || s.frame->height != static_cast<int>(height_)) {
        av_frame_unref(s.frame);
        return false;
    }
    s.scaler = sws_getCachedContext(s.scaler, s.frame->width, s.frame->height,
                                    static_cast<AVPixelFormat>(s.frame->format), s.frame->width, s.frame->height,
                                    AV_PIX_FMT_RGB565LE, SWS_POINT, nullptr, nullptr, nullptr);
    if (s.scaler == nullptr) {
        av_frame_unref(s.frame);
        return false;
    }
    uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(pixels_.data()), nullptr, nullptr, nullptr};
    int pitches[4] = {static_cast<int>(width_ * 2), 0, 0, 0};
    sws_scale(s.scaler, s.frame->data, s.frame->linesize, 0, s.frame->height, planes, pitches);
    av_frame_unref(s.frame);
    return true;
}

bool MovieDecoder::DoFrame() {
    if (!state_) return false;
    if (decodedFrame_ == currentFrame_) return true;
    // Frames are read in order; a skipped frame number is decoded and dropped.
    while (framesRead_ < currentFrame_) {
        if (!DecodeNext()) return false;
    }
    decodedFrame_ = currentFrame_;
    if (!waiting_) {
        frameStart_ = TimeMs();
        waiting_ = true;
    }
    return true;
}

void MovieDecoder::NextFrame() {
    if (!state_) return;
    if (currentFrame_ < frameCount_) ++currentFrame_;
    frameStart_ = paused_ ? pausedAt_ : TimeMs();
    waiting_ = true;
}

bool MovieDecoder::GoToFirstFrame() {
    if (!state_) return false;
    const std::string path = state_->path;
    const std::vector<uint16_t> keep = pixels_;
    if (!OpenStream(path)) {
        Close();
        return false;
    }
    pixels_ = keep;
    currentFrame_ = 1;
    decodedFrame_ = 0;
    waiting_ = false;
    return true;
}

bool MovieDecoder::IsFrameDue() const {
    if (!state_ || paused_) return false;
    if (!waiting_) return true;
    return TimeMs() - frameStart_ >= frameDurationMs_;
}

void MovieDecoder::SetPaused(bool paused) {
    if (paused == paused_) return;
    if (paused) {
        pausedAt_ = TimeMs();
    } else {
        // The time spent paused does not count toward the frame's wait.
        frameStart_ += TimeMs() - pausedAt_;
    }
    paused_ = paused;
}

}  // namespace platform
