#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The host's lists of refused machines by IP text: the ban list, read from
// the kick file when the host starts and written back when it shuts down,
// and the kick list of the players kicked during this run, which is not
// kept. No text is on either list twice; comparisons are exact.
class cKickList {
public:
    static constexpr size_t MAX_TEXT = 16;
    static constexpr char FILE_NAME[] = "kicklist.kck";

    // False when the text is empty, longer than MAX_TEXT - 1 characters or
    // already on either list; else appended.
    bool AddToBanList(std::string_view ip);
    bool AddToKickList(std::string_view ip);
    bool IsKicked(std::string_view ip) const;

    // Fills the ban list from the file, one IP text a line (a carriage
    // return before the line feed is dropped). A line of any length is read
    // whole; an empty, overlong or duplicate line is skipped with a log line
    // and the reading goes on. Nothing when the file cannot be opened.
    void ReadFile(const char* path = FILE_NAME);
    // Rewrites the file from the ban list, one text and "\n" each. False
    // when it cannot be written.
    bool WriteFile(const char* path = FILE_NAME) const;

    const std::vector<std::string>& GetBanList() const { return banList_; }
    const std::vector<std::string>& GetKickList() const { return kickList_; }

private:
    bool Admits(std::string_view ip) const;

    std::vector<std::string> banList_;
    std::vector<std::string> kickList_;
};
