#pragma once

#include <string>
#include <vector>

#include "core/cMessageObserver.h"

class cMessageManager;
struct sGameMessage;

namespace testsupport {

// The transcript of the messages posted to a queue while it lives, one line
// per message, for golden comparisons:
// "<code> <sender type>:<sender id> -> <recipient type>:<recipient id>
// [p1 .. p9] +<delay> net|local".
class MessageLog : public cMessageObserver {
public:
    explicit MessageLog(cMessageManager& queue);
    ~MessageLog() override;
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    void OnMessagePosted(const sGameMessage& message, bool network) override;
    // A line of the scenario's own (a step, a note) between the messages.
    void Note(const std::string& text) { lines_.push_back("# " + text); }

    const std::vector<std::string>& Lines() const { return lines_; }
    // Every line with its line end.
    std::string Text() const;
    void Clear() { lines_.clear(); }

    // One message as a transcript line.
    static std::string Format(const sGameMessage& message, bool network);

private:
    cMessageManager& queue_;
    std::vector<std::string> lines_;
};

}  // namespace testsupport
