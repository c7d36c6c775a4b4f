#pragma once

#include <cstdint>
#include <string>

// The developer's console of the play screen: one typed line reads or sets
// the state that conversations and markers test (a dialogue variable, a
// conversation value, an encounter's or an interactive item's game flag) or
// puts a piece of equipment into the party's inventory. Every accepted line
// is carried out, then the console asks the game object to close it.
class CDebugVRXInterface {
public:
    static constexpr int32_t OWN_TYPE = 33;

    // Opens at once.
    CDebugVRXInterface();
    ~CDebugVRXInterface();
    CDebugVRXInterface(const CDebugVRXInterface&) = delete;
    CDebugVRXInterface& operator=(const CDebugVRXInterface&) = delete;

    void Activate();
    void Deactivate();
    // Every frame of play while the console exists.
    void Update();
    void HandleMessages();
    // Carries out one command line; the text shown for it (empty for a line
    // that does nothing).
    static std::string RunCommand(const char* line);
    bool IsActive() const { return active != 0; }

    int32_t ownId = 0;
    int32_t ownType = OWN_TYPE;
    uint8_t active = 0;
    int32_t x = 161;
    int32_t y = 203;
    int32_t backgroundId = -1;
    int32_t promptId = -1;
    int32_t editBoxId = -1;
    int32_t editOffsetX = 200;
    int32_t editOffsetY = 75;
    int32_t acceptId = -1;
    int32_t cancelId = -1;
};
