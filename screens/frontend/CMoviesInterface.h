#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class cMovie;

// One record of the movie table: the title's text, the file and the
// record's own index.
struct MovieInfo {
    int32_t titleText;
    const char* file;
    int32_t index;
};

// The movie list at (30, 0): the titles of the movies already seen (the
// game object's movie-status words say which), a play and a cancel button.
// A chosen movie plays full screen and skippable inside one update, holding
// the frame loop, while the main menu's music is faded out. Opened from the
// game-options menu, which it dims; cancel reaches that menu directly. Game
// thread only.
class CMoviesInterface {
public:
    static constexpr int32_t ADDRESS_ID = 0;
    static constexpr int32_t MOVIE_COUNT = 15;
    static const std::array<MovieInfo, MOVIE_COUNT> MOVIE_TABLE;

    CMoviesInterface();
    ~CMoviesInterface();
    CMoviesInterface(const CMoviesInterface&) = delete;
    CMoviesInterface& operator=(const CMoviesInterface&) = delete;

    void Activate();
    void Deactivate();
    // The listed entries: each record whose status word is set, in table
    // order.
    void BuildList();
    // Disables the buttons and hides the list (1), or brings them back (0).
    void SetDimmed(bool dimmed);
    // Plays a chosen movie to its end, then the messages and the play
    // button's state.
    void Update();
    void HandleMessages();

    bool IsActive() const { return active_ != 0; }
    int32_t GetEntryCount() const { return entryCount_; }
    // The table index of an entry; -1 outside.
    int32_t GetEntryIndex(int32_t entry) const;
    const std::string& GetEntryTitle(int32_t entry) const;
    int32_t GetPlayButtonId() const { return playId_; }
    int32_t GetCancelButtonId() const { return cancelId_; }
    int32_t GetListId() const { return listId_; }
    const cMovie* GetCurrentMovie() const { return movie_.get(); }

private:
    struct sEntry {
        std::string title;
        int32_t index = -1;
    };
    int32_t SelectedEntry() const;
    void PlayChosen();
    void EndMovie();

    std::unique_ptr<cMovie> movie_;
    int32_t active_ = 0;
    std::array<sEntry, MOVIE_COUNT> entries_{};
    int32_t entryCount_ = 0;
    int32_t backgroundId_ = -1;
    int32_t titleId_ = -1;
    int32_t playId_ = -1;
    int32_t cancelId_ = -1;
    int32_t listId_ = -1;
};
