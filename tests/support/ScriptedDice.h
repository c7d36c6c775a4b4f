#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>

#include "rules/cDiceSource.h"

namespace testsupport {

// A scripted sequence of rules random values, installed as the dice source
// while the object lives (the former source comes back afterwards). Each
// value is a raw draw 0-32767; Face(n) is the draw that makes any die of n
// or more sides show n. Draws past the end of the script return 0 and are
// counted as overruns.
class ScriptedDice : public cDiceSource {
public:
    explicit ScriptedDice(std::initializer_list<int32_t> draws = {});
    ~ScriptedDice() override;
    ScriptedDice(const ScriptedDice&) = delete;
    ScriptedDice& operator=(const ScriptedDice&) = delete;

    static constexpr int32_t Face(int32_t face) { return face - 1; }

    void Add(int32_t draw) { draws_.push_back(draw); }
    int32_t Next() override;
    // Draws taken so far, draws left in the script, draws past its end.
    int Drawn() const { return drawn_; }
    int Remaining() const { return static_cast<int>(draws_.size()); }
    int Overruns() const { return overruns_; }

private:
    std::deque<int32_t> draws_;
    cDiceSource* former_;
    int drawn_ = 0;
    int overruns_ = 0;
};

}  // namespace testsupport
