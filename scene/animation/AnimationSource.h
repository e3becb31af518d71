#pragma once
// What players of animations see of one: its node and texture tracks found by name, whether a
// channel is keyed, its constants and its values at a time. The data members are the header's
// and the generations by which users that bound tracks to nodes notice a reload.
#include "engine/core/ByteBuffer.h"
#include "engine/core/PooledString.h"
#include "engine/core/Quat.h"
#include "scene/animation/AnimationChannel.h"

#include <cstdint>
#include <vector>

class AnimationCursor;
struct AnimationTrack;
struct TextureTrack;

class AnimationSource {
public:
    static constexpr int32_t NoTrack = -1;
    // The finest step the track tables are sampled at.
    static constexpr uint32_t MinimumTableStepMs = 10;

    virtual ~AnimationSource() = default;

    virtual AnimationTrack& GetTrack(int32_t index) = 0;
    virtual int32_t FindTrack(const PooledString& name) const = 0;
    virtual TextureTrack& GetTextureTrack(int32_t index) = 0;
    virtual int32_t FindTextureTrack(const PooledString& name) const = 0;
    virtual AnimationCursor* GetCursor() = 0;
    virtual AnimationCursor* CreateCursor() const = 0;

    virtual bool HasPositionKeys(int32_t track) = 0;
    virtual bool HasRotationKeys(int32_t track) = 0;
    virtual bool HasScaleKeys(int32_t track) = 0;
    virtual bool HasUvOffsetKeys(int32_t track, int32_t layer) = 0;
    virtual bool HasUvAngleKeys(int32_t track, int32_t layer) = 0;
    virtual bool HasUvScaleKeys(int32_t track, int32_t layer) = 0;
    virtual const Vec3* GetConstantPosition(int32_t track) = 0;
    virtual const Quat* GetConstantRotation(int32_t track) = 0;
    virtual const Vec3* GetConstantScale(int32_t track) = 0;
    virtual const UvPair* GetConstantUvOffset(int32_t track, int32_t layer) = 0;
    virtual float GetConstantUvAngle(int32_t track, int32_t layer) = 0;
    virtual const UvPair* GetConstantUvScale(int32_t track, int32_t layer) = 0;

    virtual int32_t SamplePosition(Vec3& out, int32_t track, uint32_t timeMs) = 0;
    virtual int32_t SampleRotation(Quat& out, int32_t track, uint32_t timeMs) = 0;
    virtual int32_t SampleScale(Vec3& out, int32_t track, uint32_t timeMs) = 0;
    virtual int32_t SampleUvOffset(UvPair& out, int32_t track, int32_t layer, uint32_t timeMs) = 0;
    virtual int32_t SampleUvAngle(float& out, int32_t track, int32_t layer, uint32_t timeMs) = 0;
    virtual int32_t SampleUvScale(UvPair& out, int32_t track, int32_t layer, uint32_t timeMs) = 0;
    // Both values; returns 3.
    virtual int32_t SamplePositionRotation(Vec3& position, Quat& rotation, int32_t track,
                                           uint32_t timeMs) = 0;

    // One track at from, from + step, ... below to (0: the length), appended to out; 0 when the
    // step is under 10 ms or the range is empty, 1 otherwise.
    int32_t SamplePositions(std::vector<Vec3>& out, int32_t track, uint32_t fromMs, uint32_t toMs,
                            uint32_t stepMs);
    int32_t SampleRotations(std::vector<Quat>& out, int32_t track, uint32_t fromMs, uint32_t toMs,
                            uint32_t stepMs);

    uint32_t headerWord = 0;
    uint32_t lengthMs = 0;
    int32_t trackCount = 0;
    // One int32 per texture track: its layer count.
    ByteBuffer layerCounts;
    int32_t trackGeneration = 0;
    int32_t textureTrackGeneration = 0;
    // The cursor sampling caches key indices in; set by the caller, null for none.
    AnimationCursor* activeCursor = nullptr;

private:
    template <typename Value, typename Sampler>
    int32_t SampleTable(std::vector<Value>& out, uint32_t fromMs, uint32_t toMs, uint32_t stepMs,
                        Sampler sample);
};
