#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace platform {

// One movie file decoded frame by frame into 16-bit 5-6-5 pixels (red in the
// top bits). Any container and codec the decoding library reads will do.
//
// Frames are numbered from 1 to FrameCount(). After Open the current frame
// is 1 and nothing is decoded yet; DoFrame decodes the current frame,
// NextFrame makes the following one current. The decoder keeps the movie's
// own pace: IsFrameDue says whether the next frame's time has come on the
// platform clock, and pausing stops that clock. The movie's sound, when
// wanted, is decoded a little ahead of the frame on screen and converted to
// the sound device's mix format (audio::OUTPUT_RATE frames per second,
// 16-bit stereo) for the caller to queue on a fed stream. Game thread only.
class MovieDecoder {
public:
    MovieDecoder();
    ~MovieDecoder();
    MovieDecoder(const MovieDecoder&) = delete;
    MovieDecoder& operator=(const MovieDecoder&) = delete;

    // Opens the file (resolved like every data path) and counts its frames.
    // False, with nothing open, when the file is missing, unreadable, has no
    // video stream or no frame, or is larger than 4096 x 4096.
    bool Open(std::string_view path);
    void Close();
    bool IsOpen() const;

    uint32_t Width() const { return width_; }
    uint32_t Height() const { return height_; }
    uint32_t FrameCount() const { return frameCount_; }
    // The current frame, 1-based.
    uint32_t CurrentFrame() const { return currentFrame_; }
    // Milliseconds each frame stays on screen (at least 1).
    uint32_t FrameDurationMs() const { return frameDurationMs_; }

    // Decodes the current frame into Pixels(); a frame already decoded is
    // kept. False when the stream ends early or cannot be decoded (the last
    // good picture stays).
    bool DoFrame();
    // Makes the next frame current (never past the last one) and restarts
    // the wait for it.
    void NextFrame();
    // Makes frame 1 current again, reading the file from its start.
    bool GoToFirstFrame();
    // True when the current frame may be shown: the first frame at once, the
    // others a frame's duration after the previous one, never while paused.
    bool IsFrameDue() const;
    void SetPaused(bool paused);
    bool IsPaused() const { return paused_; }

    // Width x Height pixels, rows top-down, pitch Width() * 2 bytes; black
    // before the first decode.
    const std::vector<uint16_t>& Pixels() const { return pixels_; }

    // True when the movie has sound that can be decoded (a file whose
    // sound cannot be is played silently after one log line).
    bool HasSound() const;
    // Sound is decoded only while wanted (not after Open); either way what
    // was decoded and not read is dropped.
    void SetSoundWanted(bool wanted);
    // Replaces `samples` with the sound decoded since the last read,
    // interleaved stereo frames, decoding until it reaches half a second
    // past the frame on screen. Empty without sound, when not wanted, or
    // when nothing new is due. The sound decoded before the movie goes back
    // to its first frame is still read after it.
    void ReadSound(std::vector<int16_t>& samples);

private:
    struct State;

    bool OpenStream(std::string_view path);
    bool DecodeNext();
    // Reads the next packet of the file: video packets wait in a queue,
    // sound packets are decoded into sound_ when wanted. False at the end
    // of the file.
    bool ReadPacket();

    std::unique_ptr<State> state_;
    std::vector<uint16_t> pixels_;
    uint32_t width_ = 0;
    uint32_t height_ = 0;
    uint32_t frameCount_ = 0;
    uint32_t currentFrame_ = 0;
    // Number of the frame held in pixels_, 0 when none.
    uint32_t decodedFrame_ = 0;
    // Frames taken from the stream since it was (re)opened.
    uint32_t framesRead_ = 0;
    uint32_t frameDurationMs_ = 40;
    // Decoded sound not yet read, and the frames of sound decoded since the
    // stream was (re)opened.
    std::vector<int16_t> sound_;
    uint64_t soundDecoded_ = 0;
    bool soundWanted_ = false;
    uint32_t frameStart_ = 0;
    uint32_t pausedAt_ = 0;
    bool paused_ = false;
    bool waiting_ = false;
};

}  // namespace platform
