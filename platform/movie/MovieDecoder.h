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
// is 1 and nothing is decoded yet; DoFrame decodes the frame due, NextFrame
// makes the following one current. The movie keeps its own clock, which
// starts with the first decode and stands while paused. On its own the clock
// runs on the picture clock (PictureClock.h); while the caller reports the sound heard
// (FollowSound) it keeps to the sound, so the pictures follow what is heard:
// frames are dropped when the caller comes late and held while the sound
// lags. The movie's sound, when wanted, is decoded a little ahead of the
// clock and converted to the sound device's mix format (audio::OUTPUT_RATE
// frames per second, 16-bit stereo) for the caller to queue on a fed stream.
// Game thread only.
class MovieDecoder {
public:
    // Farthest the clock falls behind the picture clock's count of playing
    // time while it follows a sound that has stalled.
    static constexpr int64_t MAX_SOUND_LAG_MS = 1000;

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

    // Decodes the frame due into Pixels(): the current one, or a later one
    // that the clock has reached (the frames in between are decoded and
    // dropped, and it becomes current); a frame already decoded is kept. The
    // first decode starts the clock. False when the stream ends early or
    // cannot be decoded (the last good picture stays).
    bool DoFrame();
    // Makes the next frame current (never past the last one).
    void NextFrame();
    // Makes frame 1 current again, reading the file from its start; the
    // clock starts over with the next decode.
    bool GoToFirstFrame();
    // True when the current frame may be shown: the first frame at once,
    // frame n once the clock has reached n - 1 frame durations; never while
    // paused.
    bool IsFrameDue() const;
    // Milliseconds of the movie played by its clock.
    uint64_t ClockMs() const;
    // Puts the clock at the sound heard (milliseconds from the movie's
    // start), but never more than MAX_SOUND_LAG_MS behind the platform
    // clock's count, so a sound that stalls cannot hold the pictures for
    // good. From there the clock runs on the picture clock until the next
    // call. Nothing before the first decode.
    void FollowSound(uint64_t heardMs);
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
    // past the clock. Empty without sound, when not wanted, or when nothing
    // new is due. The sound decoded before the movie goes back to its first
    // frame is still read after it.
    void ReadSound(std::vector<int16_t>& samples);
    // True when the file holds no more sound and all that was decoded has
    // been read.
    bool IsSoundOver() const;

private:
    struct State;

    bool OpenStream(std::string_view path);
    // Decodes the next frame of the stream; only a frame to show is
    // converted into pixels_.
    bool DecodeNext(bool show);
    // The picture clock's count of playing time since the first decode.
    uint64_t WallMs() const;
    void ResetClock();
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
    // The clock: whether it runs, the picture clock's count of playing
    // time up to wallAt_, and how far the sound heard puts the movie ahead
    // of (or behind) that count.
    bool clockRunning_ = false;
    uint64_t wallMs_ = 0;
    uint32_t wallAt_ = 0;
    int64_t soundOffsetMs_ = 0;
    bool paused_ = false;
};

}  // namespace platform
