/*
 * Reads a clip from its record and finds its property tracks by path. Read empties the clip, takes
 * the header, rate and length, and then fills the position, rotation, scale and property tracks in
 * the order the file stores them. The length has to be known before the tracks, because each one
 * takes a copy of it. A failed read stops at once and may leave the clip partly filled.
 */
#include "world/LevelClip.h"

#include "engine/core/DataReader.h"
#include "world/EntityProperty.h"

namespace {

// Bytes of one key in the file: the least a count may stand for.
constexpr uint32_t PositionKeySize = 20;
// A frame number of 4 bytes, a quaternion of 16 and a mode of 4 make 24; a scale key has no mode,
// so 4 + 12 = 16.
constexpr uint32_t RotationKeySize = 24;
constexpr uint32_t ScaleKeySize = 16;
constexpr uint32_t PropertyTrackSize = 8;
constexpr uint32_t PropertyKeySize = 12;

bool ReadVectorKeys(DataReader& in, const LevelClip& clip, VectorTrack& track, bool withMode,
                    const char* what) {
    uint32_t count = 0;
    if (!in.U32(count) || !in.CanHold(count, withMode ? PositionKeySize : ScaleKeySize, what))
        return false;
    // The count has passed CanHold by now, so a damaged one cannot ask for more keys than the
    // bytes left could fill.
    track.keys.assign(count, VectorKey{});
    track.durationMs = clip.durationMs;
    for (VectorKey& key : track.keys) {
        uint32_t frame = 0;
        if (!in.U32(frame) || !in.ReadVec3(key.value)) return false;
        key.timeMs = clip.FrameToMs(frame);
        if (withMode && !in.U32(key.mode)) return false;
    }
    return true;
}

bool ReadRotationKeys(DataReader& in, const LevelClip& clip, RotationTrack& track) {
    uint32_t count = 0;
    if (!in.U32(count) || !in.CanHold(count, RotationKeySize, "rotation keys")) return false;
    track.keys.assign(count, RotationKey{});
    track.durationMs = clip.durationMs;
    for (RotationKey& key : track.keys) {
        uint32_t frame = 0;
        if (!in.U32(frame) || !in.ReadVec4(key.value) || !in.U32(key.mode)) return false;
        key.timeMs = clip.FrameToMs(frame);
    }
    return true;
}

} // namespace

bool LevelClip::Read(DataReader& in) {
    Clear();
    if (!ReadHeader(in)) return false;
    if (!in.U32(frameRate) || !in.U32(frameCount)) return false;
    // Every time of the clip divides by the rate.
    if (frameRate == 0) return in.Fail("clip %d has a frame rate of 0", id);
    // 90 frames at a rate of 30 give 3000 ms; frame 1 falls at 33 ms, the fraction dropped.
    durationMs = FrameToMs(frameCount);

    if (!ReadVectorKeys(in, *this, positionTrack, true, "position keys") ||
        !ReadRotationKeys(in, *this, rotationTrack) ||
        !ReadVectorKeys(in, *this, scaleTrack, false, "scale keys"))
        return false;

    uint32_t trackCount = 0;
    if (!in.U32(trackCount) || !in.CanHold(trackCount, PropertyTrackSize, "property tracks"))
        return false;
    for (uint32_t t = 0; t < trackCount; ++t) {
        const PooledString* pathText = nullptr;
        uint32_t keyCount = 0;
        if (!in.String(pathText) || !in.U32(keyCount) ||
            !in.CanHold(keyCount, PropertyKeySize, "property keys"))
            return false;
        // A path given twice keeps one track: the later keys replace the earlier ones.
        PropertyTrack& track = propertyTracks[ObjectPath(pathText->c_str())];
        // For a repeated path the track may already hold keys: resize cuts five to three, say, and
        // the loop then overwrites the time, mode and value of each one kept.
        track.keys.resize(keyCount);
        track.durationMs = durationMs;
        for (PropertyKey& key : track.keys) {
            uint32_t frame = 0;
            if (!in.U32(frame) || !in.U32(key.mode)) return false;
            key.timeMs = FrameToMs(frame);
            key.value = std::make_shared<EntityProperty>();
            if (!key.value->ReadValuesOnly(in)) return false;
        }
    }
    return true;
}

void LevelClip::Clear() {
    positionTrack.keys.clear();
    rotationTrack.keys.clear();
    scaleTrack.keys.clear();
    propertyTracks.clear();
}

// The pointer leads into the map and holds until the entry is erased, as Clear does; adding other
// tracks does not move it.
const PropertyTrack* LevelClip::FindPropertyTrack(const ObjectPath& path) const {
    auto found = propertyTracks.find(path);
    return found != propertyTracks.end() ? &found->second : nullptr;
}

PropertyTrack* LevelClip::FindPropertyTrack(const ObjectPath& path) {
    auto found = propertyTracks.find(path);
    return found != propertyTracks.end() ? &found->second : nullptr;
}
