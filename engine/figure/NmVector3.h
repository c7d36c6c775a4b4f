#pragma once

// Three floats: a key translation, a root position or a root motion.
struct NmVector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};
