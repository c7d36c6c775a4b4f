/*
 * Renders recorded draw calls as stable text that a test can compare with an expected string. For
 * each draw it writes a header line with the states, then walks the vertices field by field as the
 * layout flags direct, and ends with the indices if there are any. Nothing is drawn or changed
 * here.
 */
#include "tests/support/DrawTrace.h"

#include <cstdio>

namespace testsupport {

namespace {

namespace gfx = platform::gfx;

const char* PrimitiveName(gfx::PrimitiveType type) {
    switch (type) {
    case gfx::PrimitiveType::PointList: return "points";
    case gfx::PrimitiveType::LineList: return "lines";
    case gfx::PrimitiveType::LineStrip: return "line-strip";
    case gfx::PrimitiveType::TriangleList: return "triangles";
    case gfx::PrimitiveType::TriangleStrip: return "triangle-strip";
    case gfx::PrimitiveType::TriangleFan: return "triangle-fan";
    }
    return "?";
}

// A state the draw holds no value for prints as "-", which keeps it distinct from one set to 0.
std::string State(const RecordingDevice::Draw& draw, gfx::RenderState state) {
    auto it = draw.states.find(state);
    return it != draw.states.end() ? std::to_string(it->second) : "-";
}

void Append(std::string& out, const char* format, double value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    out += text;
}

}  // namespace

std::string DrawTrace(const RecordingDevice& device,
                      const std::map<const platform::gfx::Surface*, std::string>& textureNames) {
    std::string out;
    for (const RecordingDevice::Draw& draw : device.draws) {
        char header[64];
        std::snprintf(header, sizeof header, "%s 0x%03x v%u i%zu", PrimitiveName(draw.type), draw.layout,
                      draw.vertexCount, draw.indices.size());
        out += header;
        auto name = textureNames.find(draw.texture);
        out += " tex=";
        // The null test comes first, so a draw without a texture reads "none" even if the map has
        // a null key.
        out += draw.texture == nullptr ? "none" : name != textureNames.end() ? name->second : "?";
        out += " z=" + State(draw, gfx::RenderState::DepthEnable) + "/" + State(draw, gfx::RenderState::DepthWrite);
        out += " blend=" + State(draw, gfx::RenderState::BlendEnable) + ":" +
               State(draw, gfx::RenderState::SourceBlend) + "/" + State(draw, gfx::RenderState::DestBlend);
        out += " atest=" + State(draw, gfx::RenderState::AlphaTestEnable) + ":" +
               State(draw, gfx::RenderState::AlphaRef);
        out += " cull=" + State(draw, gfx::RenderState::Cull) + "\n";
        const bool screen = (draw.layout & gfx::VERTEX_XYZRHW) != 0;
        for (uint32_t v = 0; v < draw.vertexCount; ++v) {
            // Index of the next field in the vertex. It must advance past fields that are not
            // printed too, or later ones would be read from the wrong place. With position,
            // normal, diffuse and one texture pair, the position takes 0 to 2, the normal 3 to 5,
            // the colour 6 and the coordinates 7 and 8.
            int f = 0;
            out += " ";
            // Screen-space vertices hold a fourth position value, the reciprocal of w.
            for (int k = 0; k < (screen ? 4 : 3); ++k) Append(out, " %.2f", draw.Float(v, f++));
            if (draw.layout & gfx::VERTEX_NORMAL) f += 3;
            if (draw.layout & gfx::VERTEX_DIFFUSE) {
                char colour[16];
                std::snprintf(colour, sizeof colour, " #%08x", draw.Word(v, f++));
                out += colour;
            }
            if (draw.layout & gfx::VERTEX_SPECULAR) ++f;
            if (draw.layout & gfx::VERTEX_TEX1) {
                // Separate statements fix the order in which f advances, so u is read before v.
                Append(out, " uv %.2f", draw.Float(v, f++));
                Append(out, " %.2f", draw.Float(v, f++));
            }
            out += "\n";
        }
        if (!draw.indices.empty()) {
            out += "  indices";
            for (uint16_t index : draw.indices) out += " " + std::to_string(index);
            out += "\n";
        }
    }
    return out;
}

}  // namespace testsupport
