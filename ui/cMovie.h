#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {
class MovieDecoder;
}  // namespace platform

namespace platform::gfx {
struct Rect;
}  // namespace platform::gfx

// Plays one movie file onto the display's back buffer, full screen or into
// a rectangle. The file is looked for under "./Data/Bink/" and then under the
// install source's "Data/Bink/" folder. The owner calls Update once a frame
// and presents the frame itself; the movie has ended when IsPlaying turns
// false. The movie's sound, if it has any, plays on the sound device while
// the movie plays unpaused, at the level of the effects channel as it was
// when the movie was opened, and the pictures keep to the sound as it is
// heard: frames are dropped when the game draws slowly and held while the
// sound lags. Without a started sound system the movie plays silently, its
// pictures on their own clock. Game thread only.
class cMovie {
public:
    // Longest movie name and longest path built from it; longer ones are
    // refused.
    static constexpr int MAX_NAME_LENGTH = 128;
    static constexpr int MAX_PATH_LENGTH = 1024;
    // Longest install-source value read from the settings.
    static constexpr int MAX_INSTALL_SOURCE_LENGTH = 512;

    cMovie();
    ~cMovie();
    cMovie(const cMovie&) = delete;
    cMovie& operator=(const cMovie&) = delete;

    // Opens the movie; it is then open but not playing. With clearScreen the
    // frames go to the display's viewport and both buffers are cleared to
    // black; otherwise into the rectangle (none: all zeros). A name that
    // carries a path separator or "..", or is too long, is refused with a log
    // line. A movie found nowhere stays closed: Play does not start it.
    void Open(const char* name, bool clearScreen, const platform::gfx::Rect* rect, bool skippable, bool keepPlaying,
              bool holdAtEnd);
    // Starts playing, from the first frame again when the last was reached.
    // Presses of Space, Escape and P made earlier no longer count.
    void Play();
    // Once a frame: the skip and pause keys, then the next frame when due.
    void Update();
    bool IsPlaying() const { return playing_ != 0; }
    bool IsOpen() const;
    // Pauses or resumes playback.
    void Pause(bool paused);
    bool IsPaused() const { return paused_ != 0; }
    // Stops playing (and the sound); the file stays open.
    void Stop();
    // Stops and closes the file.
    void Close();

    // The current frame (1-based, 0 when closed) and the frame count.
    uint32_t GetCurrentFrame() const;
    uint32_t GetFrameCount() const;
    // The volume playback would use (0-32767), from the first sound channel.
    int32_t GetVolume() const { return volume_; }

private:
    bool OpenFile(const char* name);
    void DecodeFrame();
    void CopyToBackBuffer();
    // The movie's sound: a fed stream on the sound device, the decoded
    // sound handed to it, and its running kept to playing and unpaused.
    void OpenSound();
    void CloseSound();
    // The sound from the start again, with the pictures.
    void RestartSound();
    void FeedSound();
    void SyncSound();
    // Puts the movie's clock at the sound heard while there is sound to hear.
    void FollowSound();

    std::unique_ptr<platform::MovieDecoder> movie_;
    int32_t left_ = 0;
    int32_t top_ = 0;
    int32_t right_ = 0;
    int32_t bottom_ = 0;
    uint8_t playing_ = 0;
    uint8_t paused_ = 0;
    uint8_t pauseKeyLatch_ = 0;
    uint8_t skippable_ = 0;
    uint8_t keepPlaying_ = 0;
    uint8_t holdAtEnd_ = 0;
    int32_t volume_ = 0;
    // The fed stream of the sound (-1: none), whether it was started and
    // whether it is paused, and the block being handed over.
    int32_t sound_ = -1;
    uint8_t soundStarted_ = 0;
    uint8_t soundPaused_ = 0;
    std::vector<int16_t> soundBlock_;
    // Frames of sound the stream has taken.
    uint64_t soundFed_ = 0;
};

// Plays the movie to its end on the spot, holding the frame loop: each turn
// reads the window's events (so the skip keys reach the movie), updates the
// movie and the sounds and presents the frame. The window's close or quit
// ends the movie at once and stays queued for the main loop; a movie whose
// pictures stop coming for STALL_LIMIT_MS while it is not paused (a broken
// stream) is ended too. The movie is stopped, not closed.
inline constexpr uint32_t STALL_LIMIT_MS = 2000;
void PlayMovieToTheEnd(cMovie& movie);
