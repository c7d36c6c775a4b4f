/*
 * Tabulates the texture sequences of animated particles as runs of consecutive indices and reads
 * them through a clamped accessor. The numbers are positions in gParticleTextures, so the two
 * tables must change together.
 */
#include "effects/ParticleFrameList.h"

namespace {

// The texture numbers first to last, one apart, counting down when last is
// below first.
constexpr ParticleFrameList Range(int32_t first, int32_t last) {
    // A run may hold at most MAX_FRAMES (20) numbers, since nothing here checks the array's end.
    ParticleFrameList list;
    const int32_t step = last < first ? -1 : 1;
    // The end test follows the append, so first equal to last still gives one frame; Range(35, 26)
    // gives ten, counting down.
    for (int32_t frame = first;; frame += step) {
        list.frames[list.count++] = frame;
        if (frame == last) break;
    }
    return list;
}

// Range(first, last) with its last frame shown once more.
constexpr ParticleFrameList RangeRepeatingLast(int32_t first, int32_t last) {
    ParticleFrameList list = Range(first, last);
    // Needs one free slot after the run: 672 to 690 is 19 frames, and the repeat fills all 20.
    list.frames[list.count++] = last;
    return list;
}

}  // namespace

const ParticleFrameList gParticleFrameLists[PARTICLE_FRAME_LIST_COUNT] = {
    Range(3, 11),
    Range(15, 24),
    Range(35, 26),
    Range(39, 48),
    Range(50, 65),
    Range(78, 93),
    Range(67, 76),
    Range(96, 105),
    Range(109, 118),
    Range(121, 130),
    Range(133, 140),
    Range(142, 149),
    Range(151, 160),
    Range(164, 179),
    Range(180, 189),
    Range(190, 205),
    Range(214, 223),
    Range(225, 240),
    Range(246, 261),
    Range(266, 275),
    Range(276, 285),
    Range(287, 302),
    Range(304, 313),
    Range(315, 324),
    Range(330, 339),
    Range(341, 348),
    Range(350, 360),
    Range(361, 364),
    Range(367, 376),
    Range(377, 386),
    Range(390, 397),
    Range(399, 406),
    Range(409, 418),
    Range(423, 432),
    Range(438, 445),
    Range(449, 458),
    Range(459, 468),
    Range(472, 481),
    Range(482, 489),
    Range(491, 500),
    Range(503, 518),
    Range(520, 529),
    Range(533, 542),
    Range(543, 552),
    Range(553, 562),
    Range(572, 581),
    Range(582, 591),
    Range(593, 608),
    Range(609, 624),
    Range(654, 657),
    RangeRepeatingLast(672, 690),
    Range(692, 708),
};

int32_t ParticleFrameList::At(int i) const {
    // Must come first: with a count of 0 the upper clamp would give index -1.
    if (count <= 0) return 0;
    if (i < 0) i = 0;
    // For the list 3 to 11 (count 9), At(12) reads frames[8], which is 11.
    if (i >= count) i = count - 1;
    return frames[i];
}
