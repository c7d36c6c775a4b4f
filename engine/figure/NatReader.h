#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/figure/NatData.h"

class ByteReader;

// Reads one figure file image and builds the data trees of the sections its
// caller asks for (a mask of NAT_SECTION_... bits). It keeps no cache and
// draws nothing: the figure cache detaches the trees it needs.
//
// Every failure is a false result and an error text in the form
// "NAT Error(file <name>, line <n>): <what>"; the reader never logs (its
// callers log the text). After a failure the reader holds no trees and every
// read flag is clear. Sections the image lacks leave their flags clear and the
// read still succeeds; a section name the reader does not know ends the image.
//
// The name used in error texts and the angle switch are process-wide: reads
// run on the game thread one at a time.
class NatReader {
public:
    NatReader();
    ~NatReader();
    NatReader(const NatReader&) = delete;
    NatReader& operator=(const NatReader&) = delete;

    // Frees what an earlier read left attached, restarts the line count,
    // keeps the path for error texts, opens the path through the data-file
    // layer and reads its whole image.
    bool Open(const char* path, uint32_t sections);
    // Reads one image from the start of the bytes (a clip bank hands in the
    // bytes from a clip's offset to the end of the bank; reading stops after
    // the image). The file name and line count stay as they were.
    bool Read(std::span<const uint8_t> image, uint32_t sections);
    // A read with no image at all (a clip the bank does not hold): false with
    // "Unable to open file", nothing held.
    bool Read(std::nullptr_t, uint32_t sections);
    const char* GetErrorText() const { return errorText_.c_str(); }
    uint32_t GetLineNumber() const { return lineNumber_; }

    // When on, every angle read from a file is turned from degrees into
    // radians. Off at start; the figure cache turns it on.
    static void SetAnglesInDegrees(bool on);
    static bool AnglesInDegrees();

    // Results, valid after a successful read.
    bool IsBinary() const { return binary_; }
    bool IsHierarchyRead() const { return hierarchyRead_; }
    const NatBone* GetRootBone() const { return rootBone_.get(); }
    // Hands the bone tree to the caller; the reader then holds none.
    std::unique_ptr<NatBone> DetachRootBone() { return std::move(rootBone_); }
    bool IsPhysiqueRead() const { return physiqueRead_; }
    // The arrays may be moved out by the caller (that is how they are detached).
    std::vector<NatPhysiqueMesh>& PhysiqueMeshes() { return physiqueMeshes_; }
    bool AreSegmentsRead() const { return segmentsRead_; }
    std::vector<NatSegment>& Segments() { return segments_; }
    bool IsAnimationRead() const { return animationRead_; }
    std::vector<NatTrack>& Tracks() { return tracks_; }
    NatTranslationTrack& TranslationTrack() { return translationTrack_; }
    std::vector<NatKeyListEntry>& KeyList() { return keyList_; }

private:
    void FreeAll();
    bool ReadImage(uint32_t sections);

    // Error texts.
    bool Fail(const char* what);
    bool FailExpected(const char* expected);
    void SetNoError();

    // Text form.
    int GetChar();
    bool NextToken();
    bool ExpectToken(const char* expected);
    bool ReadInt(int32_t& value);
    bool ReadFloat(float& value);
    bool ReadFloats(float* values, int count);
    bool ReadAngles(float angles[3]);
    bool ReadCount(int32_t& count, int32_t limit, const char* overLimit);
    bool SkipTextSection();
    uint32_t NextTextSection();
    bool ReadTextHeader();
    bool ReadHierarchy();
    bool ReadBone(std::unique_ptr<NatBone>& bone, int depth, int& boneCount);
    bool ReadPhysique();
    bool ReadPhysiqueMesh(NatPhysiqueMesh& mesh);
    bool ReadSegments();
    bool ReadSegment(NatSegment& segment);
    bool ReadTexCoords(std::vector<FigureTexCoord>& texCoords);
    bool ReadCommands(std::vector<NatCommand>& commands, size_t vertexCount, size_t texCoordCount,
                      int32_t cornerLimit);
    bool ReadCorners(NatCornerList& corners, size_t vertexCount, size_t texCoordCount, int32_t cornerLimit);
    bool ReadAnimation();
    bool ReadKeyList();
    bool ReadTrack(std::vector<NatTrack>& tracks, size_t& filled);
    bool ReadTranslationTrack();

    // Binary form.
    bool ReadBinaryHeader(ByteReader& in);
    uint32_t NextBinarySection(ByteReader& in);
    bool ReadBinaryAnimation(ByteReader& in);
    bool ReadBinaryName(ByteReader& in, uint32_t& boneId);
    bool ReadBinaryTrack(ByteReader& in, NatTrack& track);
    bool ReadBinaryTranslationTrack(ByteReader& in);

    // A finished track: all its keys present, a positive duration.
    bool CheckKeys(const std::vector<float>& times, size_t keysRead);

    std::unique_ptr<NatBone> rootBone_;
    bool hierarchyRead_ = false;
    std::vector<NatPhysiqueMesh> physiqueMeshes_;
    bool physiqueRead_ = false;
    std::vector<NatSegment> segments_;
    bool segmentsRead_ = false;
    NatTranslationTrack translationTrack_;
    std::vector<NatTrack> tracks_;
    std::vector<NatKeyListEntry> keyList_;
    bool animationRead_ = false;
    bool binary_ = false;

    std::span<const uint8_t> image_;
    size_t position_ = 0;
    uint32_t lineNumber_ = 1;
    std::string token_;
    std::string errorText_;
};
