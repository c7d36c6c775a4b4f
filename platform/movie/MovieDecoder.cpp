/*
 * Plays a movie file through FFmpeg, giving pictures as RGB565 pixels and sound as 16-bit stereo
 * samples at the device's rate. ReadPacket is the one reader for both: it queues video packets and
 * decodes sound at once into sound_, and whichever side runs short calls it. A clock that the
 * first DoFrame starts, and FollowSound shifts, picks the current frame; DoFrame decodes in order
 * up to that frame, and ReadSound keeps the sound ahead of the clock. ReadPacket and DecodeNext
 * need an open movie, which their callers check.
 */
#include "platform/movie/MovieDecoder.h"

#include <algorithm>
#include <deque>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "platform/audio/AudioDevice.h"
#include "platform/debug/DebugOutput.h"
#include "platform/fs/PathResolver.h"
#include "platform/time/PictureClock.h"

namespace platform {

namespace {

// Bounds the pixel buffer: 4096 by 4096 at two bytes a pixel is 32 MiB.
constexpr int MAX_DIMENSION = 4096;
// Sound is decoded this far ahead of the frame on screen, so the device
// never runs dry between two updates.
constexpr uint64_t SOUND_LEAD_MS = 500;
// Video packets read past while looking for sound; a file whose sound lies
// further away than this plays it late.
constexpr size_t MAX_QUEUED_PACKETS = 512;
// Decoded sound not yet read; more is dropped.
constexpr size_t MAX_PENDING_SOUND_FRAMES = audio::OUTPUT_RATE * 10;

static_assert(audio::OUTPUT_CHANNELS == 2, "movie sound is converted to stereo");

}  // namespace

// Owns the FFmpeg objects of one open file. Its destructor frees them, so OpenStream can return at
// any failed step without cleaning up.
struct MovieDecoder::State {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    int stream = -1;
    // The null packet that ends the video has been sent; the decoder only gives out frames it
    // still holds.
    bool flushed = false;
    // The file has no more packets.
    bool ended = false;
    // Video packets read while looking for sound, oldest first.
    std::deque<AVPacket*> videoPackets;
    // The sound stream and its decoder; soundBroken when the file has sound
    // that cannot be decoded.
    int soundStream = -1;
    bool soundBroken = false;
    AVCodecContext* soundCodec = nullptr;
    AVFrame* soundFrame = nullptr;
    // The converter to the device's format, and the input format it takes.
    SwrContext* resampler = nullptr;
    // The layout as the block carried it, before unnamed channels are given places, so that the
    // next block compares equal.
    AVChannelLayout resamplerLayout{};
    int resamplerFormat = -1;
    int resamplerRate = 0;
    std::string path;

    ~State() { Release(); }

    // Works on a half-opened state too: the FFmpeg calls accept null, and those given the address
    // of a pointer also reset it.
    void Release() {
        for (AVPacket*& queued : videoPackets) av_packet_free(&queued);
        videoPackets.clear();
        swr_free(&resampler);
        av_channel_layout_uninit(&resamplerLayout);
        av_frame_free(&soundFrame);
        avcodec_free_context(&soundCodec);
        soundStream = -1;
        sws_freeContext(scaler);
        // sws_freeContext takes the pointer by value, so it is cleared by hand.
        scaler = nullptr;
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
        stream = -1;
        flushed = false;
        ended = false;
    }

    // Opens the decoder of the best sound stream beside the video, if any.
    void OpenSound() {
        const AVCodec* decoder = nullptr;
        const int found = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, stream, &decoder, 0);
        // Tells sound without a usable decoder from a file with no sound at all; only the first
        // deserves a warning.
        soundBroken = found == AVERROR_DECODER_NOT_FOUND;
        if (found < 0) return;
        soundCodec = decoder != nullptr ? avcodec_alloc_context3(decoder) : nullptr;
        soundFrame = av_frame_alloc();
        if (soundCodec == nullptr || soundFrame == nullptr ||
            avcodec_parameters_to_context(soundCodec, format->streams[found]->codecpar) < 0 ||
            avcodec_open2(soundCodec, decoder, nullptr) < 0) {
            // With soundCodec null again, HasSound reports none, and soundStream stays -1, so the
            // sound packets are passed over.
            avcodec_free_context(&soundCodec);
            av_frame_free(&soundFrame);
            soundBroken = true;
            return;
        }
        soundStream = found;
    }

    // Decodes a sound packet (null: the end of the sound) and appends the
    // frames to `pending`, never past MAX_PENDING_SOUND_FRAMES; returns the
    // frames decoded, kept or not.
    uint64_t DecodeSound(const AVPacket* sound, std::vector<int16_t>& pending) {
        // A packet the decoder refuses is skipped; the sound goes on with the next.
        if (avcodec_send_packet(soundCodec, sound) < 0) return 0;
        uint64_t made = 0;
        // One packet may give no block or several, so the decoder is emptied before the next
        // packet.
        while (avcodec_receive_frame(soundCodec, soundFrame) == 0) {
            if (PrepareResampler(*soundFrame)) made += Convert(soundFrame, pending);
            av_frame_unref(soundFrame);
        }
        // At the end, what the converter still holds back.
        if (sound == nullptr && resampler != nullptr) made += Convert(nullptr, pending);
        // Dropped frames count as well, because ReadSound uses the total as the position reached
        // in the sound.
        return made;
    }

    // A converter for the block's format: the one in use while the format
    // stays, a new one for the first block or when it changes.
    bool PrepareResampler(const AVFrame& block) {
        if (resampler != nullptr && block.format == resamplerFormat && block.sample_rate == resamplerRate &&
            av_channel_layout_compare(&block.ch_layout, &resamplerLayout) == 0) {
            return true;
        }
        swr_free(&resampler);
        av_channel_layout_uninit(&resamplerLayout);
        if (block.sample_rate <= 0 || block.ch_layout.nb_channels <= 0) return false;
        if (av_channel_layout_copy(&resamplerLayout, &block.ch_layout) < 0) return false;
        // Channels without named places are taken in the usual order for
        // their count.
        AVChannelLayout input{};
        if (block.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
            av_channel_layout_default(&input, block.ch_layout.nb_channels);
        } else if (av_channel_layout_copy(&input, &block.ch_layout) < 0) {
            return false;
        }
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        const bool made =
            swr_alloc_set_opts2(&resampler, &stereo, AV_SAMPLE_FMT_S16, static_cast<int>(audio::OUTPUT_RATE), &input,
                                static_cast<AVSampleFormat>(block.format), block.sample_rate, 0, nullptr) >= 0 &&
            swr_init(resampler) >= 0;
        // The converter has its own copy of the layout by now, so this one goes whether or not the
        // setup worked.
        av_channel_layout_uninit(&input);
        if (!made) {
            swr_free(&resampler);
            return false;
        }
        // Recorded only on success. After a failure resampler is null, so the next block tries
        // again whatever these hold.
        resamplerFormat = block.format;
        resamplerRate = block.sample_rate;
        return true;
    }

    // Converts a decoded block (null: what the converter holds back).
    uint64_t Convert(const AVFrame* block, std::vector<int16_t>& pending) {
        const int inputFrames = block != nullptr ? block->nb_samples : 0;
        // An upper bound that includes samples the converter holds from earlier blocks; the buffer
        // grows to it and is cut to the true size below.
        const int room = swr_get_out_samples(resampler, inputFrames);
        if (room <= 0) return 0;
        const size_t start = pending.size();
        pending.resize(start + static_cast<size_t>(room) * audio::OUTPUT_CHANNELS);
        // Taken after the resize, which may have moved the storage.
        uint8_t* output = reinterpret_cast<uint8_t*>(pending.data() + start);
        const int converted =
            swr_convert(resampler, &output, room,
                        block != nullptr ? const_cast<const uint8_t**>(block->extended_data) : nullptr, inputFrames);
        const size_t made = converted > 0 ? static_cast<size_t>(converted) : 0;
        // Sound nobody reads is not kept without end.
        const size_t waiting = start / audio::OUTPUT_CHANNELS;
        // With room for 100 more frames and 1024 made, 100 are kept and 1024 are returned.
        const size_t kept =
            waiting < MAX_PENDING_SOUND_FRAMES ? std::min(made, MAX_PENDING_SOUND_FRAMES - waiting) : 0;
        pending.resize(start + kept * audio::OUTPUT_CHANNELS);
        return made;
    }
};

MovieDecoder::MovieDecoder() = default;

// Defined here because destroying state_ needs the complete State.
MovieDecoder::~MovieDecoder() = default;

// Builds the new state aside and touches the members only after the last step that can fail, so a
// failure leaves the object as it was. Open uses it twice, GoToFirstFrame once for each rewind.
bool MovieDecoder::OpenStream(std::string_view path) {
    auto state = std::make_unique<State>();
    state->path = std::string(path);
    // The "file:" prefix keeps a name that looks like a URL or a protocol
    // from reaching anything but the local file system.
    av_log_set_level(AV_LOG_ERROR);
    const std::string url = "file:" + state->path;
    AVDictionary* options = nullptr;
    // Extends the limit to whatever else the container makes the demuxer open.
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    const int opened = avformat_open_input(&state->format, url.c_str(), nullptr, &options);
    // Entries the call did not use are left in the dictionary, so it is freed on success and
    // failure alike.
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
    // The average rate can be unknown (zero); the stream's base rate is the second choice.
    if (rate.num <= 0 || rate.den <= 0) rate = stream->r_frame_rate;
    if (rate.num > 0 && rate.den > 0) {
        // 25/1 gives 40 ms, and 30000/1001 gives 33 ms, the fraction being cut off. The limits 1
        // .. 1000 also keep the value from being 0, by which DoFrame would divide.
        const int64_t duration = 1000LL * rate.den / rate.num;
        frameDurationMs_ = static_cast<uint32_t>(duration < 1 ? 1 : (duration > 1000 ? 1000 : duration));
    } else {
        frameDurationMs_ = 40;
    }
    width_ = static_cast<uint32_t>(state->codec->width);
    height_ = static_cast<uint32_t>(state->codec->height);
    state->OpenSound();
    // Replacing the old state closes its file and frees its queued packets, so the counters below
    // start from 0 with the new one.
    state_ = std::move(state);
    framesRead_ = 0;
    soundDecoded_ = 0;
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
        // Each video packet counts as one frame; nothing is decoded in this pass.
        if (state_->packet->stream_index == state_->stream) ++count;
        av_packet_unref(state_->packet);
    }
    // The counting pass used up the packets, so a second opening puts a fresh reader in place.
    if (count == 0 || !OpenStream(resolved)) {
        Close();
        return false;
    }
    // Warned about here rather than in OpenStream, which would repeat it at every opening and
    // rewind.
    if (state_->soundBroken) {
        WriteLogLine("MovieDecoder : (WARNING) : the sound of " + resolved +
                         " cannot be decoded; the movie plays silently\n");
    }
    frameCount_ = count;
    // Frame numbers start at 1, so a decodedFrame_ of 0 means that no frame has been decoded yet.
    currentFrame_ = 1;
    decodedFrame_ = 0;
    // Zero is black in RGB565, which shows until the first frame is decoded.
    pixels_.assign(static_cast<size_t>(width_) * height_, 0);
    paused_ = false;
    ResetClock();
    return true;
}

void MovieDecoder::Close() {
    state_.reset();
    pixels_.clear();
    sound_.clear();
    width_ = height_ = 0;
    frameCount_ = currentFrame_ = decodedFrame_ = framesRead_ = 0;
    soundDecoded_ = 0;
    // Open calls Close first, so SetSoundWanted has to be called after Open to take effect.
    soundWanted_ = false;
    paused_ = false;
    ResetClock();
}

// Leaves paused_ alone; the clock starts again at the next DoFrame.
void MovieDecoder::ResetClock() {
    clockRunning_ = false;
    wallMs_ = 0;
    wallAt_ = 0;
    soundOffsetMs_ = 0;
}

uint64_t MovieDecoder::WallMs() const {
    if (!clockRunning_) return 0;
    // wallMs_ holds the time up to the last pause or resume. The difference is cut to 32 bits, so
    // it holds when a 32-bit count wraps: from 4294967290 to 10 is 16 ms.
    return wallMs_ + (paused_ ? 0 : static_cast<uint32_t>(PictureTimeMs() - wallAt_));
}

uint64_t MovieDecoder::ClockMs() const {
    const int64_t clock = static_cast<int64_t>(WallMs()) + soundOffsetMs_;
    // A negative offset may exceed the time run so far; the clock then stays at 0.
    return clock > 0 ? static_cast<uint64_t>(clock) : 0;
}

void MovieDecoder::FollowSound(uint64_t heardMs) {
    if (!clockRunning_) return;
    // Replaces the earlier offset instead of adding to it. With 2000 ms on the wall clock and 1900
    // ms heard, it is -100 and ClockMs gives 1900, provided the lag limit allows it. Sound running
    // ahead has no limit.
    const int64_t offset = static_cast<int64_t>(heardMs) - static_cast<int64_t>(WallMs());
    soundOffsetMs_ = std::max(offset, -MAX_SOUND_LAG_MS);
}

bool MovieDecoder::IsOpen() const { return state_ != nullptr; }

bool MovieDecoder::HasSound() const { return state_ != nullptr && state_->soundCodec != nullptr; }

void MovieDecoder::SetSoundWanted(bool wanted) {
    soundWanted_ = wanted;
    // Samples decoded under the previous setting are not handed out later.
    sound_.clear();
}

void MovieDecoder::ReadSound(std::vector<int16_t>& samples) {
    samples.clear();
    if (!HasSound() || !soundWanted_) return;
    // Counted in sample frames: at a rate of 44100, a clock of 1000 ms would give 1500 * 44100 /
    // 1000 = 66150.
    const uint64_t target = (ClockMs() + SOUND_LEAD_MS) * audio::OUTPUT_RATE / 1000;
    // Stops when enough sound is decoded, when the video queue is full or when the file ends.
    while (soundDecoded_ < target && state_->videoPackets.size() < MAX_QUEUED_PACKETS && ReadPacket()) {
    }
    // samples was emptied above, so the swap hands over the sound without a copy and leaves sound_
    // empty.
    samples.swap(sound_);
}

// Samples still waiting in sound_ keep this false after the end of the file, until ReadSound has
// handed them out.
bool MovieDecoder::IsSoundOver() const { return state_ != nullptr && state_->ended && sound_.empty(); }

bool MovieDecoder::ReadPacket() {
    State& s = *state_;
    if (s.ended) return false;
    if (av_read_frame(s.format, s.packet) < 0) {
        // A read error counts as the end too. Setting this first lets the sound decoder be drained
        // just once.
        s.ended = true;
        if (s.soundCodec != nullptr && soundWanted_) soundDecoded_ += s.DecodeSound(nullptr, sound_);
        return false;
    }
    if (s.packet->stream_index == s.stream) {
        AVPacket* queued = av_packet_alloc();
        if (queued != nullptr) {
            // Moves the data without copying and leaves s.packet blank, so the unref below has
            // nothing to free.
            av_packet_move_ref(queued, s.packet);
            s.videoPackets.push_back(queued);
        }
    } else if (s.packet->stream_index == s.soundStream && soundWanted_) {
        soundDecoded_ += s.DecodeSound(s.packet, sound_);
    }
    av_packet_unref(s.packet);
    return true;
}

bool MovieDecoder::DecodeNext(bool show) {
    State& s = *state_;
    for (;;) {
        // The decoder is asked first and fed only when it answers EAGAIN, since one packet need
        // not give one frame at once.
        const int received = avcodec_receive_frame(s.codec, s.frame);
        if (received == 0) break;
        if (received != AVERROR(EAGAIN)) return false;
        if (s.flushed) return false;
        // Sound packets met on the way to the next video packet are decoded into sound_ when sound
        // is wanted.
        while (s.videoPackets.empty() && ReadPacket()) {
        }
        if (s.videoPackets.empty()) {
            // The null packet makes the decoder give out the frames it delayed; the loop then
            // collects them until it reports the end.
            avcodec_send_packet(s.codec, nullptr);
            s.flushed = true;
            continue;
        }
        AVPacket* packet = s.videoPackets.front();
        s.videoPackets.pop_front();
        const int sent = avcodec_send_packet(s.codec, packet);
        av_packet_free(&packet);
        if (sent < 0 && sent != AVERROR(EAGAIN)) return false;
    }
    // Counted even when the frame is refused or dropped below, so framesRead_ stays the decoder's
    // position.
    ++framesRead_;
    // pixels_ is sized for the opening dimensions, so a larger frame would be written past its
    // end.
    if (s.frame->width != static_cast<int>(width_) || s.frame->height != static_cast<int>(height_)) {
        av_frame_unref(s.frame);
        return false;
    }
    if (!show) {
        av_frame_unref(s.frame);
        return true;
    }
    // The same scaler is returned while size and pixel format stay, and a new one replaces it when
    // they change.
    s.scaler = sws_getCachedContext(s.scaler, s.frame->width, s.frame->height,
                                    static_cast<AVPixelFormat>(s.frame->format), s.frame->width, s.frame->height,
                                    AV_PIX_FMT_RGB565LE, SWS_POINT, nullptr, nullptr, nullptr);
    if (s.scaler == nullptr) {
        av_frame_unref(s.frame);
        return false;
    }
    uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(pixels_.data()), nullptr, nullptr, nullptr};
    // RGB565 takes two bytes a pixel, and the rows lie without gaps.
    int pitches[4] = {static_cast<int>(width_ * 2), 0, 0, 0};
    sws_scale(s.scaler, s.frame->data, s.frame->linesize, 0, s.frame->height, planes, pitches);
    av_frame_unref(s.frame);
    return true;
}

bool MovieDecoder::DoFrame() {
    if (!state_) return false;
    // The clock starts at the first frame asked for, so time spent between Open and this call does
    // not skip frames.
    if (!clockRunning_) {
        clockRunning_ = true;
        wallMs_ = 0;
        wallAt_ = PictureTimeMs();
    }
    // At 40 ms a frame, 0 to 39 ms is frame 1, 40 ms begins frame 2 and 100 ms falls in frame 3.
    const uint64_t reached = ClockMs() / frameDurationMs_ + 1;
    // Moves forward only, as the decoder cannot go back; a clock set back by FollowSound just
    // holds the frame. Past the end the last frame stays.
    if (reached > currentFrame_) currentFrame_ = static_cast<uint32_t>(std::min<uint64_t>(reached, frameCount_));
    if (decodedFrame_ == currentFrame_) return true;
    // Frames are read in order; a skipped frame number is decoded and dropped.
    while (framesRead_ < currentFrame_) {
        // Only the wanted frame is converted to pixels; those before it still have to be decoded
        // because later ones may build on them.
        if (!DecodeNext(framesRead_ + 1 == currentFrame_)) return false;
    }
    decodedFrame_ = currentFrame_;
    return true;
}

void MovieDecoder::NextFrame() {
    // Only the number moves; the next DoFrame decodes the picture. At the last frame it stays.
    if (state_ && currentFrame_ < frameCount_) ++currentFrame_;
}

bool MovieDecoder::GoToFirstFrame() {
    if (!state_) return false;
    const std::string path = state_->path;
    const std::vector<uint16_t> keep = pixels_;
    // Rewinds by opening the file again instead of seeking; frameCount_ from Open is kept.
    if (!OpenStream(path)) {
        Close();
        return false;
    }
    pixels_ = keep;
    currentFrame_ = 1;
    // Makes the next DoFrame decode frame 1 even if it was the last one shown.
    decodedFrame_ = 0;
    ResetClock();
    return true;
}

bool MovieDecoder::IsFrameDue() const {
    if (!state_ || paused_) return false;
    // Due at once, because only DoFrame starts the clock; a caller waiting for this would
    // otherwise wait forever.
    if (!clockRunning_) return true;
    // Frame 3 at 40 ms a frame is due from 80 ms on.
    return ClockMs() >= static_cast<uint64_t>(currentFrame_ - 1) * frameDurationMs_;
}

void MovieDecoder::SetPaused(bool paused) {
    if (paused == paused_) return;
    // The time spent paused does not count on the clock.
    wallMs_ = WallMs();
    // WallMs had to run first, while wallAt_ and paused_ still held their old values. Paused at
    // 500 ms and resumed 3000 ms later, the clock goes on from 500.
    wallAt_ = PictureTimeMs();
    paused_ = paused;
}

}  // namespace platform
