/*
 * Lays an animation description out as the bytes of a binary clip. Each writer method appends one
 * piece to a single buffer, so the order of the calls is the layout of the file and the writer
 * does not check it. Counts go out ahead of the items they count and cannot be filled in later.
 * WriteNabClip makes the calls in order for a whole clip and then takes the buffer.
 */
#include "tools/forge/figure/NabWriter.h"

namespace forge {

void NabWriter::Header(uint32_t major, uint32_t minor) {
    out_.Bytes(NAT_BINARY_MAGIC, NAT_MAGIC_SIZE);
    out_.U32(major);
    out_.U32(minor);
}

void NabWriter::Tag(const char* tag) { out_.Bytes(tag, NAB_TAG_SIZE); }

void NabWriter::BeginAnimation(uint32_t trackCount) {
    Tag(NAB_TAG_ANIMATION);
    out_.U32(trackCount);
}

void NabWriter::BeginTrack(std::string_view bone, uint32_t keyCount) {
    Tag(NAB_TAG_TRACK);
    // The view need not be zero-ended, so the ending byte is written separately.
    out_.Bytes(bone.data(), bone.size());
    out_.U8(0);
    out_.U32(keyCount);
}

void NabWriter::FullKey(float time, const float translation[3], const float angles[3]) {
    Tag(NAB_TAG_FULL_KEY);
    out_.F32(time);
    for (int i = 0; i < 3; ++i) out_.F32(translation[i]);
    for (int i = 0; i < 3; ++i) out_.F32(angles[i]);
}

void NabWriter::TimeKey(float time) {
    Tag(NAB_TAG_TIME_KEY);
    out_.F32(time);
}

void NabWriter::EndTime(float time) {
    Tag(NAB_TAG_END_TIME);
    out_.F32(time);
}

void NabWriter::BeginRootTrack(std::string_view bone, uint32_t keyCount) {
    Tag(NAB_TAG_ROOT_TRACK);
    out_.Bytes(bone.data(), bone.size());
    out_.U8(0);
    out_.U32(keyCount);
}

void NabWriter::RootKey(float time, const float translation[3]) {
    Tag(NAB_TAG_ROOT_KEY);
    out_.F32(time);
    for (int i = 0; i < 3; ++i) out_.F32(translation[i]);
}

void NabWriter::Done() { Tag(NAB_TAG_DONE); }

std::vector<uint8_t> WriteNabClip(const NatAnimationDesc& animation) {
    NabWriter writer;
    writer.Header();
    // A count of zero or more is written as it stands, even when it differs from the number of
    // tracks; -1 with two tracks writes 2.
    const uint32_t trackCount = animation.trackCount >= 0 ? static_cast<uint32_t>(animation.trackCount)
                                                          : static_cast<uint32_t>(animation.tracks.size());
    writer.BeginAnimation(trackCount);
    for (const NatTrackDesc& track : animation.tracks) {
        writer.BeginTrack(track.bone, static_cast<uint32_t>(track.keys.size()));
        for (const NatKeyDesc& key : track.keys) {
            // A full key always holds both parts, so a key with only one flag set also writes the
            // stored values of the other.
            if (key.hasAngles || key.hasTranslation) {
                writer.FullKey(key.time, key.translation, key.angles);
            } else {
                writer.TimeKey(key.time);
            }
        }
        if (track.hasEnd) writer.EndTime(track.endTime);
        writer.Done();
    }
    if (animation.hasRootTrack) {
        const NatTrackDesc& root = animation.rootTrack;
        writer.BeginRootTrack(root.bone, static_cast<uint32_t>(root.keys.size()));
        for (const NatKeyDesc& key : root.keys) writer.RootKey(key.time, key.translation);
        if (root.hasEnd) writer.EndTime(root.endTime);
        writer.Done();
    }
    // Each track has closed itself already; this tag closes the section.
    writer.Done();
    return writer.Take();
}

}  // namespace forge
