/*
 * Lets tests see what rendering code asks for without a graphics card. The state setters store
 * into public maps and the getters read them back; both draw calls go through Record, which copies
 * the geometry together with the states, texture and world matrix in force at that moment. A test
 * lets the code draw, then inspects draws and stateLog. The calls that return a Result report
 * RESULT_OK, and the recorded data piles up until the test clears it.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "platform/gfx/RenderDevice.h"

namespace testsupport {

// A 3D device that draws nothing and records what its callers ask of it: the
// render and stage states (and every render-state call in order), the
// texture and world matrix set at each draw, and a copy of every draw's
// vertices and indices.
class RecordingDevice : public platform::gfx::RenderDevice {
public:
    using Result = platform::gfx::Result;
    struct Draw {
        platform::gfx::PrimitiveType type;
        uint32_t layout;
        std::vector<uint8_t> vertices;
        uint32_t vertexCount;
        std::vector<uint16_t> indices;
        // Borrowed from the last SetTexture: the device neither owns the surface nor keeps it
        // alive.
        platform::gfx::Surface* texture;
        // A copy taken at the draw, so later SetRenderState calls do not change it. A state that
        // was never set is absent rather than 0.
        std::map<platform::gfx::RenderState, uint32_t> states;
        platform::gfx::Matrix4x4 world;

        // Float f of vertex v (the layout's stride).
        float Float(uint32_t v, int f) const {
            float value;
            // The value is copied out because a byte buffer gives no promise of alignment for a
            // float. With a stride of 32, float 2 of vertex 3 starts at byte 3 * 32 + 8 = 104.
            std::memcpy(&value, vertices.data() + v * platform::gfx::VertexStride(layout) + 4 * f, 4);
            return value;
        }
        // Reads the same four bytes as Float does, for fields that hold an integer or bits.
        uint32_t Word(uint32_t v, int f) const {
            uint32_t value;
            std::memcpy(&value, vertices.data() + v * platform::gfx::VertexStride(layout) + 4 * f, 4);
            return value;
        }
    };

    RecordingDevice() {
        viewport.width = 800;
        viewport.height = 600;
    }

    Result BeginScene() override { return platform::gfx::RESULT_OK; }
    Result EndScene() override { return platform::gfx::RESULT_OK; }
    Result SetRenderState(platform::gfx::RenderState state, uint32_t value) override {
        states[state] = value;
        stateLog.emplace_back(state, value);
        return platform::gfx::RESULT_OK;
    }
    Result GetRenderState(platform::gfx::RenderState state, uint32_t& value) const override {
        auto it = states.find(state);
        // A state that was never set reads as 0 and the call still succeeds.
        value = it != states.end() ? it->second : 0;
        return platform::gfx::RESULT_OK;
    }
    Result SetTextureStageState(uint32_t, platform::gfx::TextureStageState state, uint32_t value) override {
        // The stage number is not kept, so a state has one value shared by all stages and the last
        // write wins.
        stageStates[state] = value;
        return platform::gfx::RESULT_OK;
    }
    Result GetTextureStageState(uint32_t, platform::gfx::TextureStageState state, uint32_t& value) const override {
        auto it = stageStates.find(state);
        value = it != stageStates.end() ? it->second : 0;
        return platform::gfx::RESULT_OK;
    }
    Result SetTexture(uint32_t, platform::gfx::Surface* surface) override {
        texture = surface;
        return platform::gfx::RESULT_OK;
    }
    Result SetTransform(platform::gfx::TransformKind kind, const platform::gfx::Matrix4x4& matrix) override {
        transforms[kind] = matrix;
        return platform::gfx::RESULT_OK;
    }
    Result GetTransform(platform::gfx::TransformKind kind, platform::gfx::Matrix4x4& matrix) const override {
        auto it = transforms.find(kind);
        matrix = it != transforms.end() ? it->second : platform::gfx::Matrix4x4{};
        return platform::gfx::RESULT_OK;
    }
    Result SetViewport(const platform::gfx::ViewportDesc& desc) override {
        viewport = desc;
        return platform::gfx::RESULT_OK;
    }
    Result GetViewport(platform::gfx::ViewportDesc& desc) const override {
        desc = viewport;
        return platform::gfx::RESULT_OK;
    }
    Result Clear(uint32_t, const platform::gfx::Rect*, uint32_t, uint32_t, float) override {
        return platform::gfx::RESULT_OK;
    }
    Result DrawPrimitive(platform::gfx::PrimitiveType type, uint32_t layout, const void* data, uint32_t count,
                         uint32_t) override {
        Record(type, layout, data, count, nullptr, 0);
        return platform::gfx::RESULT_OK;
    }
    Result DrawIndexedPrimitive(platform::gfx::PrimitiveType type, uint32_t layout, const void* data, uint32_t count,
                                const uint16_t* indices, uint32_t indexCount, uint32_t) override {
        Record(type, layout, data, count, indices, indexCount);
        return platform::gfx::RESULT_OK;
    }
    std::vector<platform::gfx::PixelFormat> EnumerateTextureFormats() const override { return {}; }
    platform::gfx::Surface* RenderTarget() const override { return nullptr; }

    std::map<platform::gfx::RenderState, uint32_t> states;
    // Keeps the repeats that states folds together: setting a state to 1, then 0, then 1 leaves
    // three entries here and one there.
    std::vector<std::pair<platform::gfx::RenderState, uint32_t>> stateLog;
    std::map<platform::gfx::TextureStageState, uint32_t> stageStates;
    std::map<platform::gfx::TransformKind, platform::gfx::Matrix4x4> transforms;
    platform::gfx::ViewportDesc viewport;
    platform::gfx::Surface* texture = nullptr;
    std::vector<Draw> draws;

private:
    void Record(platform::gfx::PrimitiveType type, uint32_t layout, const void* data, uint32_t count,
                const uint16_t* indices, uint32_t indexCount) {
        platform::gfx::Matrix4x4 world;
        GetTransform(platform::gfx::TransformKind::World, world);
        // Filled by position, so this list must follow the order of Draw's fields.
        Draw draw{type, layout, {}, count, {}, texture, states, world};
        const auto* bytes = static_cast<const uint8_t*>(data);
        // data must hold count vertices of the layout's stride: 4 vertices of 32 bytes copy 128
        // bytes. The copy lets the caller reuse its buffer once the draw has returned.
        draw.vertices.assign(bytes, bytes + count * platform::gfx::VertexStride(layout));
        // DrawPrimitive passes null here, so its draws have an empty index list.
        if (indices != nullptr) {
            draw.indices.assign(indices, indices + indexCount);
        }
        draws.push_back(std::move(draw));
    }
};

}  // namespace testsupport
