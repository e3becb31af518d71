#pragma once
// A level clip: authored motion at a frame rate, with position, rotation and scale key tracks
// and tracks of entity-property values keyed by the path of the property they drive. Entities
// bind to a clip by id and evaluate it at a time in milliseconds; movies start several bindings
// at once. Every time is frame * 1000 / frameRate, truncated.
#include "world/ClipTrack.h"
#include "world/LevelRecord.h"
#include "world/ObjectPath.h"

#include <cstdint>
#include <unordered_map>

class LevelClip : public LevelRecord {
public:
    using PropertyTrackMap = std::unordered_map<ObjectPath, PropertyTrack, ObjectPathHash>;

    LevelClip() = default;
    ~LevelClip() override { Clear(); }

    // The clip record after its header; false (logged) when it is cut short, its frame rate is
    // 0, a count is larger than the bytes left or a path names no string.
    bool Read(DataReader& in) override;
    // Drops every key and property track.
    void Clear();

    // Milliseconds from the clip start of a frame, and the frame at a time; 0 while the clip has
    // no frame rate. Worked out in 64 bits and held at the largest u32, so that no time or frame
    // of a long clip or a high rate wraps round to a small one.
    uint32_t FrameToMs(uint32_t frame) const {
        return frameRate ? Saturate(uint64_t(frame) * 1000u / frameRate) : 0;
    }
    uint32_t MsToFrame(uint32_t ms) const { return Saturate(uint64_t(ms) * frameRate / 1000u); }
    // The track that drives the property at path, or null.
    const PropertyTrack* FindPropertyTrack(const ObjectPath& path) const;
    PropertyTrack* FindPropertyTrack(const ObjectPath& path);

    uint32_t frameRate = 0;
    uint32_t frameCount = 0;
    uint32_t durationMs = 0;
    VectorTrack positionTrack;
    RotationTrack rotationTrack;
    VectorTrack scaleTrack; // read and kept; playing a clip never changes the scale
    PropertyTrackMap propertyTracks;

private:
    static uint32_t Saturate(uint64_t value) {
        return value > UINT32_MAX ? UINT32_MAX : uint32_t(value);
    }
};
