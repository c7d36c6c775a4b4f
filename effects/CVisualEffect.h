#pragma once

// A running visual effect, started from one of the effect definitions. The
// definitions are not built yet: the table is empty.
class CVisualEffect {
public:
    static constexpr int DEFINITION_COUNT = 308;

    // Builds the effect definitions; true (an empty table until they exist).
    static bool InitVisualEffectData();
    static void FreeVisualEffectData();
    // Number of definitions built.
    static int GetDefinitionCount();
};
