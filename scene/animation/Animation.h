#pragma once
// A keyframe animation read from an animation file. SetStream reads the header (track names and
// flags, texture tracks and their layer counts); Load reads the keys and constants of every
// channel. A file that breaks its own counts or ends early is refused with a log line and leaves
// an empty animation: no tracks, length 0.
#include "engine/core/Resource.h"
#include "scene/animation/AnimationSource.h"
#include "scene/animation/AnimationTrack.h"

#include <memory>
#include <vector>

class DataReader;

class Animation : public Resource, public AnimationSource {
public:
    // The constants of channels without keys that equal them point here.
    static const Vec3 DefaultPosition;
    static const Quat DefaultRotation;
    static const Vec3 DefaultScale;
    static const UvPair DefaultUvOffset;
    static const float DefaultUvAngle;
    static const UvPair DefaultUvScale;

    Animation();
    ~Animation() override;

    bool SetStream(Stream* source) override;
    int32_t Load() override;
    void Unload() override;
    bool IsLoaded() const { return loaded; }

    AnimationTrack& GetTrack(int32_t index) override { return tracks[size_t(index)]; }
    int32_t FindTrack(const PooledString& name) const override;
    TextureTrack& GetTextureTrack(int32_t index) override { return textureTracks[size_t(index)]; }
    int32_t FindTextureTrack(const PooledString& name) const override;
    int32_t GetTextureTrackCount() const { return int32_t(textureTracks.size()); }
    AnimationCursor* GetCursor() override;
    AnimationCursor* CreateCursor() const override;

    bool HasPositionKeys(int32_t track) override;
    bool HasRotationKeys(int32_t track) override;
    bool HasScaleKeys(int32_t track) override;
    bool HasUvOffsetKeys(int32_t track, int32_t layer) override;
    bool HasUvAngleKeys(int32_t track, int32_t layer) override;
    bool HasUvScaleKeys(int32_t track, int32_t layer) override;
    const Vec3* GetConstantPosition(int32_t track) override;
    const Quat* GetConstantRotation(int32_t track) override;
    const Vec3* GetConstantScale(int32_t track) override;
    const UvPair* GetConstantUvOffset(int32_t track, int32_t layer) override;
    float GetConstantUvAngle(int32_t track, int32_t layer) override;
    const UvPair* GetConstantUvScale(int32_t track, int32_t layer) override;

    int32_t SamplePosition(Vec3& out, int32_t track, uint32_t timeMs) override;
    int32_t SampleRotation(Quat& out, int32_t track, uint32_t timeMs) override;
    int32_t SampleScale(Vec3& out, int32_t track, uint32_t timeMs) override;
    int32_t SampleUvOffset(UvPair& out, int32_t track, int32_t layer, uint32_t timeMs) override;
    int32_t SampleUvAngle(float& out, int32_t track, int32_t layer, uint32_t timeMs) override;
    int32_t SampleUvScale(UvPair& out, int32_t track, int32_t layer, uint32_t timeMs) override;
    int32_t SamplePositionRotation(Vec3& position, Quat& rotation, int32_t track,
                                   uint32_t timeMs) override;

    std::vector<AnimationTrack> tracks;
    std::vector<TextureTrack> textureTracks;

private:
    void EnsureLoaded() {
        if (!loaded) Load();
    }
    int32_t* Slot(int32_t index) const;
    // The track or layer once the keys are loaded; null when the index names none (a reload
    // that fails leaves the animation empty under users that bound its tracks).
    AnimationTrack* LoadedTrack(int32_t track);
    TextureLayerTrack* LoadedLayer(int32_t track, int32_t layer);
    // The header; with counting set it also raises the generations, as a load does.
    bool ReadHeader(DataReader& reader, bool counting);
    bool ReadBody(DataReader& reader, uint32_t& maxTimeMs);
    // Forgets every track after a refused file.
    void MakeEmpty();

    std::unique_ptr<AnimationCursor> ownCursor;
    bool loaded = false;
};
