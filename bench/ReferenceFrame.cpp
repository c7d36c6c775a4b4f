/*
 * Fills one ReferenceScene in memory from fixed formulas and a fixed random seed, so each call
 * returns the same content. Backdrop, textures and projection come first, then the spheres in
 * world space and last the sprites, which are already in screen space and do not go through the
 * projection. The parts do not depend on each other, except that the random draws of the sprites
 * form one sequence whose order decides their look.
 */
#include "ReferenceFrame.h"

#include <cmath>

namespace bench {

ReferenceScene BuildReferenceScene() {
    ReferenceScene scene;
    scene.backdrop.resize(FRAME_WIDTH * FRAME_HEIGHT);
    scene.backdropDepth.resize(FRAME_WIDTH * FRAME_HEIGHT);
    for (uint32_t y = 0; y < FRAME_HEIGHT; ++y) {
        for (uint32_t x = 0; x < FRAME_WIDTH; ++x) {
            // From x = 256 on, x >> 3 no longer fits in five bits; the cast drops the excess, so
            // that term repeats every 256 pixels.
            scene.backdrop[y * FRAME_WIDTH + x] = static_cast<uint16_t>(((x >> 3) << 11) | ((y >> 2) << 5) | ((x + y) & 31));
            // Scenery depth: far at the top, nearer toward the bottom.
            scene.backdropDepth[y * FRAME_WIDTH + x] = static_cast<uint16_t>(65535 - y * 2 - (x & 7));
        }
    }
    scene.meshTexture.resize(TEXTURE_SIZE * TEXTURE_SIZE);
    // The top bit is set in each texel, which makes it opaque. The colour bits repeat every 32
    // texels: x = 5, y = 3 gives 0x8000 | 6 << 10 | 5 << 5 | 3 = 0x98A3.
    for (uint32_t y = 0; y < TEXTURE_SIZE; ++y)
        for (uint32_t x = 0; x < TEXTURE_SIZE; ++x)
            scene.meshTexture[y * TEXTURE_SIZE + x] =
                static_cast<uint16_t>(0x8000 | (((x ^ y) & 31) << 10) | ((x & 31) << 5) | (y & 31));
    scene.particleTexture.resize(PARTICLE_TEXTURE_SIZE * PARTICLE_TEXTURE_SIZE);
    for (uint32_t y = 0; y < PARTICLE_TEXTURE_SIZE; ++y) {
        for (uint32_t x = 0; x < PARTICLE_TEXTURE_SIZE; ++x) {
            // 15.5 is the middle of texels 0 to 31. Alpha falls with the distance from it: texel
            // (15, 15) has d = 0.044 and alpha 14, while the corner (0, 0) has d = 1.37 and alpha
            // 0.
            const float dx = x - 15.5f, dy = y - 15.5f;
            const float d = std::sqrt(dx * dx + dy * dy) / 16.0f;
            const uint32_t alpha = d >= 1.0f ? 0 : static_cast<uint32_t>((1.0f - d) * 15.0f);
            scene.particleTexture[y * PARTICLE_TEXTURE_SIZE + x] = static_cast<uint16_t>((alpha << 12) | 0x0FC8);
        }
    }

    // Perspective: 60 degree field of view, near 10, far 5000.
    const float fov = 1.0471976f, nearZ = 10.0f, farZ = 5000.0f;
    const float c = 1.0f / std::tan(fov / 2), q = farZ / (farZ - nearZ);
    // The last column copies view z into w. After the division by w, z = 10 gives depth 0 and z =
    // 5000 gives depth 1.
    float p[4][4] = {{c * FRAME_HEIGHT / FRAME_WIDTH, 0, 0, 0}, {0, c, 0, 0}, {0, 0, q, 1}, {0, 0, -q * nearZ, 0}};
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k) scene.projection[r][k] = p[r][k];

    // Meshes: lit spheres of 10 × 10 quads (200 triangles) in a 10 × 10 grid
    // filling the view at depth 600 to 700.
    constexpr int kSegments = 10;
    for (uint32_t m = 0; m < MESH_COUNT; ++m) {
        Mesh mesh;
        const float cx = (static_cast<float>(m % 10) - 4.5f) * 62.0f;
        const float cy = (static_cast<float>(m / 10) - 4.5f) * 46.0f;
        const float cz = 600.0f + (m % 7) * 15.0f;
        const float radius = 30.0f;
        // Both loops include kSegments, giving 11 x 11 = 121 vertices. The last column repeats the
        // positions of the first because it needs u = 1 where the first has u = 0.
        for (int i = 0; i <= kSegments; ++i) {
            const float theta = 3.14159265f * i / kSegments;
            for (int j = 0; j <= kSegments; ++j) {
                const float phi = 2.0f * 3.14159265f * j / kSegments;
                const float nx = std::sin(theta) * std::cos(phi), ny = std::cos(theta), nz = std::sin(theta) * std::sin(phi);
                // Colour from a light above and in front, as the game lights on the processor.
                const float light = std::fmax(0.3f, 0.6f * ny - 0.8f * nz);
                // The light direction (0, 0.6, -0.8) has length 1, so level runs from 76 to 255.
                // The cap keeps it within the eight bits each colour channel has.
                const uint32_t level = static_cast<uint32_t>(std::fmin(1.0f, light) * 255.0f);
                mesh.vertices.push_back({cx + radius * nx, cy + radius * ny, cz + radius * nz,
                                         0xFF000000u | (level << 16) | (level << 8) | level,
                                         static_cast<float>(j) / kSegments, static_cast<float>(i) / kSegments});
            }
        }
        for (int i = 0; i < kSegments; ++i) {
            for (int j = 0; j < kSegments; ++j) {
                // A row holds 11 vertices: i = 2, j = 3 gives a = 25, b = 26, d = 36, e = 37, and
                // the triangles 25, 26, 36 and 26, 37, 36.
                const auto a = static_cast<uint16_t>(i * (kSegments + 1) + j);
                const auto b = static_cast<uint16_t>(a + 1), d = static_cast<uint16_t>(a + kSegments + 1);
                const auto e = static_cast<uint16_t>(d + 1);
                mesh.indices.insert(mesh.indices.end(), {a, b, d, b, e, d});
            }
        }
        scene.meshes.push_back(std::move(mesh));
    }

    // Particles: 16 × 16 pixel sprites spread over the screen.
    uint32_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 214013u + 2531011u;
        return (seed >> 16) & 0x7FFF;
    };
    for (uint32_t i = 0; i < PARTICLE_COUNT; ++i) {
        // Each draw has its own statement, which fixes the order of the sequence; as arguments of
        // one call they could be evaluated in any order. x is at most 783, so the right edge at x
        // + 16 stays within the frame.
        const float x = static_cast<float>(next() % (FRAME_WIDTH - 16));
        const float y = static_cast<float>(next() % (FRAME_HEIGHT - 16));
        // Depth lies between 0.2 and 0.695, nearer than the backdrop, whose smallest word is about
        // 0.98 of the full range.
        const float z = 0.2f + static_cast<float>(next() % 100) / 200.0f;
        const uint32_t color = 0xC0000000u | ((next() & 0xFF) << 16) | 0x8040;
        scene.particles.push_back({x, y, z, 1.0f, color, 0, 0});
        scene.particles.push_back({x + 16, y, z, 1.0f, color, 1, 0});
        scene.particles.push_back({x, y + 16, z, 1.0f, color, 0, 1});
        scene.particles.push_back({x + 16, y + 16, z, 1.0f, color, 1, 1});
    }
    return scene;
}

}  // namespace bench
