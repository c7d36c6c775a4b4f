#pragma once

// The body of the span loops, written once over a set of lanes L that draws
// one, four or eight pixels at a time. Only the files that build the loops
// for one instruction set include it, each with its lanes type in an
// anonymous namespace: nothing built for one instruction set is then shared
// with code built for another.
//
// L provides, with F a lane of floats and I a lane of 32-bit integers (masks
// are all ones or all zeros):
//   kCount;
//   SplatF, SplatI, LaneIndex (0, 1, ...);
//   on F: Add, Sub, Mul, Div, Max(a, b) = a > b ? a : b, Min(a, b) = a < b
//     ? a : b, Greater and Less (masks), Truncate (toward zero; INT32_MIN
//     for NaN and values out of range), Keep(mask, f) (f or +0);
//   on I: ToFloat, Add, Sub, And, Or, AndNot(a, b) = ~a & b, ShiftLeft,
//     ShiftRight (logical), Greater, Equal (signed), Select(mask, a, b),
//     Any(mask), MultiplyHalves(a, b) (the low 16 bits of the product of
//     each 16-bit half of a with the same half of b; for lanes below 65536
//     whose product is below 65536, the product),
//     MultiplyWide(a, b) (a × b for a and b below 65536), MinSmall (for
//     0..32767);
//   Pieces(a, b) (a on the first half of the lanes, b on the second; a
//     alone with one lane), LoadPieces(a, b) and StorePieces(a, b, v) (the
//     16-bit words of the low halves of the first half of the lanes at a,
//     of the second half at b), TexelPairs(texels, offset, left, right)
//     (the words at texels + offset and the words after them);
//   Walker(at0, dx, dy): Start(fx, fy) sets the attributes of a row's first
//     pixel, at0 + dx × fx + dy × fy; Piece<k>() gives the attributes of the
//     next pixels to the lanes of piece k (half of the lanes, all of them
//     with one lane), each pixel's the previous pixel's plus dx; Finish
//     turns them into a lane per attribute.
#include "platform/gfx/detail/SpanLoops.h"

#include <cstddef>
#include <cstring>

namespace platform::gfx::detail {

template <class L>
struct SpanKernel {
    using F = typename L::F;
    using I = typename L::I;
    static constexpr int32_t kLanes = L::kCount;

    struct Channels {
        I b, g, r, a;
    };

    // (x × y + 127) / 255 for x, y up to 255; the division is done as
    // (p + 1 + (p >> 8)) >> 8, which equals p / 255 for every p up to 65152.
    static I Mul8(I x, I y) {
        const I p = L::Add(L::MultiplyHalves(x, y), L::SplatI(127));
        return L::ShiftRight(L::Add(L::Add(p, L::SplatI(1)), L::ShiftRight(p, 8)), 8);
    }

    static I Compare(CompareFunc func, I value, I reference) {
        const I all = L::SplatI(-1);
        switch (func) {
        case CompareFunc::Never: return L::SplatI(0);
        case CompareFunc::Less: return L::Greater(reference, value);
        case CompareFunc::Equal: return L::Equal(value, reference);
        case CompareFunc::LessEqual: return L::AndNot(L::Greater(value, reference), all);
        case CompareFunc::Greater: return L::Greater(value, reference);
        case CompareFunc::NotEqual: return L::AndNot(L::Equal(value, reference), all);
        case CompareFunc::GreaterEqual: return L::AndNot(L::Greater(reference, value), all);
        case CompareFunc::Always: return all;
        }
        return all;
    }

    // floor(f), or 0 when f is NaN or beyond ±1e9.
    static I FloorToInt(F f) {
        const I inRange = L::And(L::Greater(f, L::SplatF(-1.0e9f)), L::Less(f, L::SplatF(1.0e9f)));
        const I truncated = L::Truncate(f);
        return L::And(L::Add(truncated, L::Greater(L::ToFloat(truncated), f)), inRange);
    }

    // f limited to 0..limit and truncated; NaN gives 0.
    static I Limit(F f, float limit) { return L::Truncate(L::Min(L::Max(f, L::SplatF(0.0f)), L::SplatF(limit))); }

    // clamp(z, 0, 1) × 65535 rounded, minus the bias, not below 0.
    static I DepthWord(F z, int32_t bias) {
        const I scaled = L::Truncate(L::Add(L::Mul(z, L::SplatF(65535.0f)), L::SplatF(0.5f)));
        const I word = L::And(L::Select(L::Less(z, L::SplatF(1.0f)), scaled, L::SplatI(65535)),
                              L::Greater(z, L::SplatF(0.0f)));
        const I b = L::SplatI(bias);
        return L::And(L::Sub(word, b), L::Greater(word, b));
    }

    static Channels Split(I argb) {
        const I byte = L::SplatI(0xFF);
        return {L::And(argb, byte), L::And(L::ShiftRight(argb, 8), byte), L::And(L::ShiftRight(argb, 16), byte),
                L::ShiftRight(argb, 24)};
    }

    // Texels (x, y) and (x + 1, y).
    static void Fetch(const SpanContext& c, I x, I y, I& left, I& right) {
        const I offset = L::Add(L::MultiplyWide(L::And(y, L::SplatI(c.maskY)), L::SplatI(c.texelPitch)),
                                L::And(x, L::SplatI(c.maskX)));
        L::TexelPairs(c.texels, offset, left, right);
    }

    // Four texels (0xAARRGGBB) blended with weights wx, wy out of 256, each
    // channel as (top × (256 − wy) + bottom × wy + 32768) / 65536 with top
    // and bottom the row blends. A row blend is at most 255 × 256, so blue
    // and red (green and alpha) blend together in the two 16-bit halves of
    // a lane.
    static Channels Bilinear(I c00, I c10, I c01, I c11, I wx, I wy) {
        const I pairs = L::SplatI(0x00FF00FF), half = L::SplatI(0xFFFF);
        const I wx2 = L::Or(wx, L::ShiftLeft(wx, 16)), ix2 = L::Sub(L::SplatI(0x01000100), wx2);
        auto blend = [&](I a, I b) { return L::Add(L::MultiplyHalves(a, ix2), L::MultiplyHalves(b, wx2)); };
        const I topBr = blend(L::And(c00, pairs), L::And(c10, pairs));
        const I topGa = blend(L::And(L::ShiftRight(c00, 8), pairs), L::And(L::ShiftRight(c10, 8), pairs));
        const I bottomBr = blend(L::And(c01, pairs), L::And(c11, pairs));
        const I bottomGa = blend(L::And(L::ShiftRight(c01, 8), pairs), L::And(L::ShiftRight(c11, 8), pairs));
        const I iy = L::Sub(L::SplatI(256), wy);
        auto column = [&](I top, I bottom) {
            return L::ShiftRight(L::Add(L::Add(L::MultiplyWide(top, iy), L::MultiplyWide(bottom, wy)), L::SplatI(32768)), 16);
        };
        return {column(L::And(topBr, half), L::And(bottomBr, half)), column(L::And(topGa, half), L::And(bottomGa, half)),
                column(L::ShiftRight(topBr, 16), L::ShiftRight(bottomBr, 16)),
                column(L::ShiftRight(topGa, 16), L::ShiftRight(bottomGa, 16))};
    }

    static I Combined(Combine combine, I t, I d) {
        switch (combine) {
        case Combine::Texture: return t;
        case Combine::Diffuse: return d;
        case Combine::TextureTexture: return Mul8(t, t);
        case Combine::TextureDiffuse: return Mul8(t, d);
        case Combine::DiffuseDiffuse: return Mul8(d, d);
        }
        return d;
    }

    // One blend factor for one channel; s and d are the source and
    // destination channel, sa and da their alphas.
    static I Factor(BlendFactor f, I s, I sa, I d, I da) {
        const I full = L::SplatI(255);
        switch (f) {
        case BlendFactor::Zero: return L::SplatI(0);
        case BlendFactor::One: return full;
        case BlendFactor::SourceColor: return s;
        case BlendFactor::InverseSourceColor: return L::Sub(full, s);
        case BlendFactor::SourceAlpha: return sa;
        case BlendFactor::InverseSourceAlpha: return L::Sub(full, sa);
        case BlendFactor::DestAlpha: return da;
        case BlendFactor::InverseDestAlpha: return L::Sub(full, da);
        case BlendFactor::DestColor: return d;
        case BlendFactor::InverseDestColor: return L::Sub(full, d);
        }
        return full;
    }

    static I Mix(const SpanContext& c, I s, I sa, I d) {
        const I da = L::SplatI(255);  // 5-6-5 pixels are opaque
        return L::MinSmall(L::Add(Mul8(s, Factor(c.sourceBlend, s, sa, d, da)), Mul8(d, Factor(c.destBlend, s, sa, d, da))),
                           L::SplatI(255));
    }

    // A field of `bits` bits widened to 8 as Expand5 and Expand6 do:
    // (x × multiplier) >> shift.
    static I Widen(I field, int32_t multiplier, int32_t shift) {
        return L::ShiftRight(L::MultiplyHalves(field, L::SplatI(multiplier)), shift);
    }

    // A block is made of kPieces pieces of at most kPiece pixels, each from
    // one row: the end of one row and the start of the next can share a
    // block, so that the short rows of small triangles fill it.
    static constexpr int32_t kPieces = kLanes > 1 ? 2 : 1;
    static constexpr int32_t kPiece = kLanes / kPieces;

    // Pixels x..x+count-1 of a row, on lanes k × kPiece onwards for piece k.
    struct Piece {
        int32_t y, x, count;
        bool rowStart;  // x is the row's first pixel
    };

    // The pieces of a block; `whole` when it has all kPieces and each one's
    // kPiece words lie inside its row.
    struct Block {
        Piece pieces[kPieces];
        int32_t count;
        bool whole;
    };

    // Where a block's words of a buffer of rows (target or depth) are read
    // and written: in the rows themselves for a whole block (lanes past a
    // piece's pixels are written back unchanged), else through a buffer.
    struct BlockWords {
        uint16_t* at[kPieces];
        uint16_t buffer[kPieces][kPiece];
    };

    static I Load(BlockWords& w, uint16_t* rows, int32_t pitch, int32_t rowWidth, const Block& b) {
        for (int32_t k = 0; k < kPieces; ++k) {
            w.at[k] = rows + static_cast<ptrdiff_t>(b.pieces[k].y) * pitch + b.pieces[k].x;
        }
        if (b.whole) return L::LoadPieces(w.at[0], w.at[kPieces - 1]);
        for (int32_t k = 0; k < kPieces; ++k) {
            std::memset(w.buffer[k], 0, sizeof w.buffer[k]);
            if (k < b.count) std::memcpy(w.buffer[k], w.at[k], static_cast<size_t>(InRow(b.pieces[k], rowWidth)) * 2);
        }
        return L::LoadPieces(w.buffer[0], w.buffer[kPieces - 1]);
    }

    static void Store(BlockWords& w, int32_t rowWidth, const Block& b, I words) {
        if (b.whole) {
            L::StorePieces(w.at[0], w.at[kPieces - 1], words);
            return;
        }
        L::StorePieces(w.buffer[0], w.buffer[kPieces - 1], words);
        for (int32_t k = 0; k < b.count; ++k)
            std::memcpy(w.at[k], w.buffer[k], static_cast<size_t>(InRow(b.pieces[k], rowWidth)) * 2);
    }

    // Words of a piece's window inside its row.
    static int32_t InRow(const Piece& p, int32_t rowWidth) { return rowWidth - p.x < kPiece ? rowWidth - p.x : kPiece; }

    template <SpanFilter Filter, SpanBlend Blend>
    static void Draw(const SpanContext& c, const SpanTriangle& t) {
        // Copies, so that the compiler need not read them again after each
        // store of pixels.
        const SpanContext context = c;
        const SpanTriangle triangle = t;
        // The rows' pixels and depth words are fetched into the cache
        // together, rather than each waiting for its own.
        for (int32_t i = 0; i < triangle.rowCount; ++i) {
            const SpanRowBounds& row = triangle.rows[i];
            uint16_t* const target = triangle.target + static_cast<ptrdiff_t>(row.y) * triangle.targetPitch;
            __builtin_prefetch(target + row.left, 1);
            __builtin_prefetch(target + row.right, 1);
            if (context.depthTest) {
                uint16_t* const depth = triangle.depth + static_cast<ptrdiff_t>(row.y) * triangle.depthPitch;
                __builtin_prefetch(depth + row.left, 1);
                __builtin_prefetch(depth + row.right, 1);
            }
        }
        typename L::Walker walker(triangle.at0, triangle.dx, triangle.dy);
        int32_t r = 0, x = triangle.rows[0].left;
        auto next = [&](Piece& piece) {
            const SpanRowBounds& row = triangle.rows[r];
            const int32_t count = row.right - x + 1 < kPiece ? row.right - x + 1 : kPiece;
            piece = {row.y, x, count, x == row.left};
            x += count;
            if (x > row.right && ++r < triangle.rowCount) x = triangle.rows[r].left;
            if (piece.rowStart) {
                walker.Start(static_cast<float>(static_cast<double>(piece.x) - triangle.x0),
                             static_cast<float>(static_cast<double>(piece.y) - triangle.y0));
            }
        };
        while (r < triangle.rowCount) {
            Block block;
            next(block.pieces[0]);
            walker.template Piece<0>();
            block.count = 1;
            if (kPieces > 1 && r < triangle.rowCount) {
                next(block.pieces[kPieces - 1]);
                walker.template Piece<kPieces - 1>();
                block.count = 2;
            } else {
                block.pieces[kPieces - 1] = block.pieces[0];
            }
            block.whole = block.count == kPieces;
            for (int32_t k = 0; k < kPieces; ++k) block.whole = block.whole && block.pieces[k].x + kPiece <= context.rowWidth;
            F at[SPAN_ATTRIBUTES];
            walker.Finish(at);
            DrawBlock<Filter, Blend>(context, triangle, block, at);
        }
    }

    template <SpanFilter Filter, SpanBlend Blend>
    static void DrawBlock(const SpanContext& context, const SpanTriangle& t, const Block& block, const F* at) {
        const I lanes = L::LaneIndex();
        const I full = L::SplatI(255);
        const F zero = L::SplatF(0.0f);
        // Lane i of piece k is a pixel when i < k × kPiece + the piece's count.
        I mask = L::Greater(L::Pieces(block.pieces[0].count, block.count > 1 ? kPiece + block.pieces[kPieces - 1].count : 0),
                            lanes);
        I word = L::SplatI(0), stored = L::SplatI(0);
        BlockWords depth;
        if (context.depthTest) {
            word = DepthWord(at[SPAN_Z], context.depthBias);
            stored = Load(depth, t.depth, t.depthPitch, context.rowWidth, block);
            mask = L::And(mask, Compare(context.depthFunc, word, stored));
            if (!L::Any(mask)) return;
        }
        const Channels diffuse{Limit(at[SPAN_B], 255.0f), Limit(at[SPAN_G], 255.0f), Limit(at[SPAN_R], 255.0f),
                               Limit(at[SPAN_A], 255.0f)};
        Channels texel{full, full, full, full};  // no texture reads as opaque white
        if constexpr (Filter != SpanFilter::None) {
            F u = at[SPAN_U], v = at[SPAN_V];
            if (t.perspective) {
                const F w = at[SPAN_W];
                const F inverse = L::Keep(L::Greater(w, zero), L::Div(L::SplatF(1.0f), w));
                u = L::Mul(u, inverse);
                v = L::Mul(v, inverse);
            }
            const F width = L::SplatF(context.width), height = L::SplatF(context.height);
            if constexpr (Filter == SpanFilter::Point) {
                I texels, unused;
                Fetch(context, FloorToInt(L::Mul(u, width)), FloorToInt(L::Mul(v, height)), texels, unused);
                texel = Split(texels);
            } else {
                const F half = L::SplatF(0.5f), scale = L::SplatF(256.0f);
                const F fu = L::Sub(L::Mul(u, width), half), fv = L::Sub(L::Mul(v, height), half);
                const I x0 = FloorToInt(fu), y0 = FloorToInt(fv);
                const I wx = Limit(L::Mul(L::Sub(fu, L::ToFloat(x0)), scale), 256.0f);
                const I wy = Limit(L::Mul(L::Sub(fv, L::ToFloat(y0)), scale), 256.0f);
                I c00, c10, c01, c11;
                Fetch(context, x0, y0, c00, c10);
                Fetch(context, x0, L::Add(y0, L::SplatI(1)), c01, c11);
                texel = Bilinear(c00, c10, c01, c11, wx, wy);
            }
        }
        Channels color{Combined(context.colorCombine, texel.b, diffuse.b), Combined(context.colorCombine, texel.g, diffuse.g),
                       Combined(context.colorCombine, texel.r, diffuse.r), Combined(context.alphaCombine, texel.a, diffuse.a)};
        if (context.alphaTest) {
            mask = L::And(mask, Compare(context.alphaFunc, color.a, L::SplatI(context.alphaRef)));
            if (!L::Any(mask)) return;
        }

        BlockWords target;
        const I old = Load(target, t.target, t.targetPitch, context.rowWidth, block);
        if constexpr (Blend != SpanBlend::Off) {
            const I pr = Widen(L::ShiftRight(old, 11), 33, 2);
            const I pg = Widen(L::And(L::ShiftRight(old, 5), L::SplatI(0x3F)), 65, 4);
            const I pb = Widen(L::And(old, L::SplatI(0x1F)), 33, 2);
            if constexpr (Blend == SpanBlend::SourceAlpha) {
                const I inverse = L::Sub(full, color.a);
                color.r = L::MinSmall(L::Add(Mul8(color.r, color.a), Mul8(pr, inverse)), full);
                color.g = L::MinSmall(L::Add(Mul8(color.g, color.a), Mul8(pg, inverse)), full);
                color.b = L::MinSmall(L::Add(Mul8(color.b, color.a), Mul8(pb, inverse)), full);
            } else {
                color.r = Mix(context, color.r, color.a, pr);
                color.g = Mix(context, color.g, color.a, pg);
                color.b = Mix(context, color.b, color.a, pb);
            }
        }
        const I pixel = L::Or(L::Or(L::ShiftLeft(L::ShiftRight(color.r, 3), 11), L::ShiftLeft(L::ShiftRight(color.g, 2), 5)),
                              L::ShiftRight(color.b, 3));
        Store(target, context.rowWidth, block, L::Select(mask, pixel, old));
        if (context.depthWrite) Store(depth, context.rowWidth, block, L::Select(mask, word, stored));
    }

    static SpanLoop Find(SpanFilter filter, SpanBlend blend) {
        static constexpr SpanLoop table[3][3] = {
            {&Draw<SpanFilter::None, SpanBlend::Off>, &Draw<SpanFilter::None, SpanBlend::SourceAlpha>,
             &Draw<SpanFilter::None, SpanBlend::General>},
            {&Draw<SpanFilter::Point, SpanBlend::Off>, &Draw<SpanFilter::Point, SpanBlend::SourceAlpha>,
             &Draw<SpanFilter::Point, SpanBlend::General>},
            {&Draw<SpanFilter::Linear, SpanBlend::Off>, &Draw<SpanFilter::Linear, SpanBlend::SourceAlpha>,
             &Draw<SpanFilter::Linear, SpanBlend::General>},
        };
        return table[static_cast<int>(filter)][static_cast<int>(blend)];
    }
};

}  // namespace platform::gfx::detail
