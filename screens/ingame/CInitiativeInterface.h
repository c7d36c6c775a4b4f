#pragma once

#include <cstdint>

// The initiative strip of a fight. Until its screen is built it has no widgets: activating,
// showing and updating it only keep its state, nothing is drawn.
class CInitiativeInterface {
public:
    CInitiativeInterface();
    ~CInitiativeInterface();
    CInitiativeInterface(const CInitiativeInterface&) = delete;
    CInitiativeInterface& operator=(const CInitiativeInterface&) = delete;

    static constexpr int PLACES = 13;

    void Activate();
    // Draws place (0-12) with the art of the party colour (any colour that
    // is not a party colour shows the monster art); a place outside the
    // strip is refused with a log line.
    bool Activate(int32_t place, int32_t colour);
    // Lays out the tabs of the places drawn so far.
    void ActivateTabs();
    // Moves the highlight to the next place (after the last: the first), or
    // to the place given.
    void NextTurn();
    void SetTurn(int32_t place);
    void Deactivate();
    void Update();
    void Show(bool show) { shown_ = show; }
    bool IsActive() const { return active_; }
    bool IsShown() const { return shown_; }

    // Places drawn, the number of places the fight announced, the actor of
    // each place (-1 none), the colour each place was drawn with and the
    // highlighted place.
    int32_t placed = 0;
    int32_t expected = 0;
    int32_t actorIds[PLACES] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t colours[PLACES] = {};
    int32_t highlighted = 0;

private:
    bool active_ = false;
    bool shown_ = false;
};
