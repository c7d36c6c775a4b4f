#pragma once

// The installer's fixed texts, by number. The window shows them in place of
// the captions it is built with.
namespace quptexts {

inline constexpr int COUNT = 21;

inline constexpr int INFO_TITLE = 0;
inline constexpr int INFO_SUBTITLE = 1;
// Lines of the information text, in order.
inline constexpr int INFO_FIRST_LINE = 2;
inline constexpr int INFO_LAST_LINE = 10;
inline constexpr int PROGRESS_TITLE = 11;
inline constexpr int BAD_PATCH_DATA = 12;
inline constexpr int FAIL_REGISTRY = 13;
inline constexpr int FAIL_FILE = 14;
inline constexpr int SUCCEED = 15;
inline constexpr int SUCCEED_NOTE = 16;
inline constexpr int OK_BUTTON = 17;
inline constexpr int NEXT_BUTTON = 18;
inline constexpr int CANCEL_BUTTON = 19;
inline constexpr int CAPTION = 20;

// The application's title in the task bar.
inline constexpr const char* APPLICATION_TITLE = "Zarnholt 2 Patch 1.2 Install";

}  // namespace quptexts

// Text by number; empty for a number outside 0..COUNT-1.
const char* GetQUPText(int number);
