/*
 * Reads an animation from a stream in two stages and samples its tracks by time. SetStream reads
 * only the header, so names can be looked up early; Load reads the header again and then the key
 * data, and the lookups that need keys go through EnsureLoaded first. Each channel holds either
 * timed keys or one constant, which may be shared with the defaults below. The generation counters
 * tell users that track indices they stored must be bound again. Sampling keeps its place in
 * activeCursor, which the caller sets beforehand and clears afterwards.
 */
#include "scene/animation/Animation.h"

#include "engine/core/DataReader.h"
#include "engine/core/Stream.h"
#include "scene/animation/AnimationCursor.h"
#include "scene/animation/AnimationKeys.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Channels point at these objects instead of copying them, so their addresses must stay valid for
// as long as any animation exists.
const Vec3 Animation::DefaultPosition{0.0f, 0.0f, 0.0f};
const Quat Animation::DefaultRotation{0.0f, 0.0f, 0.0f, 1.0f};
const Vec3 Animation::DefaultScale{1.0f, 1.0f, 1.0f};
const UvPair Animation::DefaultUvOffset{0.0f, 0.0f};
const float Animation::DefaultUvAngle = 0.0f;
const UvPair Animation::DefaultUvScale{1.0f, 1.0f};

namespace {

using namespace animkeys;

// Constants this close to their default share it.
constexpr float DefaultTolerance = 0.00005f;
constexpr uint32_t KeyTimeBytes = 2;
constexpr uint32_t KeyCountBytes = 2;
// The fewest bytes a header entry and a texture layer's three channels can take.
constexpr uint32_t TrackEntryMinBytes = 3;
constexpr uint32_t TextureEntryMinBytes = 4;
// A channel is shortest as a constant: a zero key count followed by one value. Even a single key
// would add its time, so this sum is a true lower bound for a layer.
constexpr uint32_t LayerMinBytes = 3 * KeyCountBytes + UvPairBytes + UvAngleBytes + UvPairBytes;
constexpr uint32_t NodeTrackMinBytes =
    3 * KeyCountBytes + Vec3Bytes + CompressedRotationBytes + Vec3Bytes;
// Sizes the stack buffer ReadChannel reads a constant into. No value width passed to it may be
// larger, or the read would run past the buffer.
constexpr uint32_t LargestValueBytes = Vec3Bytes;

// The limit is inclusive: 0.99996 counts as 1, 1.0001 does not. A NaN fails the comparison and so
// is never replaced by a default.
bool Near(float value, float fallback) {
    return std::fabs(value - fallback) <= DefaultTolerance;
}

// Joins the bytes low byte first, whatever the host's byte order and alignment: FF FF gives -1 and
// 00 80 gives -32768.
int16_t S16At(const uint8_t* bytes) {
    return int16_t(uint16_t(bytes[0] | bytes[1] << 8));
}

// Copying avoids an unaligned read, as key values lie in a plain byte array. The bytes are taken
// in the host's own order.
Vec3 Vec3From(const uint8_t* bytes) {
    Vec3 v;
    std::memcpy(&v, bytes, Vec3Bytes);
    return v;
}

UvPair UvPairFrom(const uint8_t* bytes) {
    return {DecodeUv(S16At(bytes)), DecodeUv(S16At(bytes + 2))};
}

bool IsNear(const Vec3& value, const Vec3& fallback) {
    return Near(value.x, fallback.x) && Near(value.y, fallback.y) && Near(value.z, fallback.z);
}

bool IsNear(const UvPair& value, const UvPair& fallback) {
    return Near(value.u, fallback.u) && Near(value.v, fallback.v);
}

// A channel's key count, then its key times and values, or its constant.
template <typename Value, typename Decode, typename IsDefault>
bool ReadChannel(DataReader& reader, AnimationChannel<Value>& channel, uint32_t valueBytes,
                 const Value& fallback, Decode decode, IsDefault isDefault, uint32_t& maxTimeMs) {
    channel.Release();
    // Set before anything is read, so the channel has a valid constant even when reading fails or
    // when it turns out to hold keys.
    channel.constant = &fallback;
    uint16_t count = 0;
    if (!reader.U16(count)) return false;
    if (count == 0) {
        // A count of 0 does not mean an empty channel: one value follows, and it holds for the
        // whole animation.
        uint8_t bytes[LargestValueBytes];
        if (!reader.Bytes(bytes, valueBytes)) return false;
        const Value value = decode(bytes);
        channel.SetConstant(value, fallback, isDefault(value));
        return true;
    }
    // Checked before the key memory is allocated, so a false count cannot ask for more than the
    // data could fill. 100 keys with 12-byte values need 1400 bytes.
    if (!reader.CanHold(count, KeyTimeBytes + valueBytes, "animation keys")) return false;
    auto keys = std::make_shared<KeyBlock>();
    keys->times.resize(count);
    keys->values.resize(size_t(count) * valueBytes);
    // All times come first and all values after them, not in pairs. The values stay in their
    // encoded form and are decoded when sampled.
    for (uint16_t& time : keys->times)
        if (!reader.U16(time)) return false;
    if (!reader.Bytes(keys->values.data(), uint32_t(keys->values.size()))) return false;
    // Takes the last key as the latest, so it relies on the times being stored in ascending order.
    maxTimeMs = std::max(maxTimeMs, KeyTimeMs(keys->times.back()));
    channel.keyCount = count;
    // The block is handed over only once it is completely read, so a failure above never leaves a
    // channel with half its keys.
    channel.keys = std::move(keys);
    return true;
}

bool ReadVec3Channel(DataReader& reader, AnimationChannel<Vec3>& channel, const Vec3& fallback,
                     uint32_t& maxTimeMs) {
    return ReadChannel(
        reader, channel, Vec3Bytes, fallback, Vec3From,
        [&](const Vec3& value) { return IsNear(value, fallback); }, maxTimeMs);
}

bool ReadUvPairChannel(DataReader& reader, AnimationChannel<UvPair>& channel,
                       const UvPair& fallback, uint32_t& maxTimeMs) {
    return ReadChannel(
        reader, channel, UvPairBytes, fallback, UvPairFrom,
        [&](const UvPair& value) { return IsNear(value, fallback); }, maxTimeMs);
}

bool ReadRotationChannel(DataReader& reader, AnimationTrack& track, uint32_t& maxTimeMs) {
    // The flag from the header selects both the byte width and the decoder. The two must change
    // together, or every channel after this one is read from the wrong place.
    const bool compressed = track.HasCompressedRotations();
    const Quat& identity = Animation::DefaultRotation;
    return ReadChannel(
        reader, track.rotation, compressed ? CompressedRotationBytes : RotationBytes, identity,
        compressed ? DecodeCompressedRotation : DecodeRotation,
        [&](const Quat& q) {
            // Rotations share the default only on an exact match, unlike positions and scales,
            // which allow a tolerance.
            return q.x == identity.x && q.y == identity.y && q.z == identity.z && q.w == identity.w;
        },
        maxTimeMs);
}

bool ReadUvAngleChannel(DataReader& reader, AnimationChannel<float>& channel, uint32_t& maxTimeMs) {
    return ReadChannel(
        reader, channel, UvAngleBytes, Animation::DefaultUvAngle,
        [](const uint8_t* bytes) { return DecodeUv(S16At(bytes)); },
        [](float angle) { return angle == Animation::DefaultUvAngle; }, maxTimeMs);
}

// A signed 16-bit count of the header; a negative one refuses the file.
bool ReadCount(DataReader& reader, int32_t& count, const char* what) {
    uint16_t raw = 0;
    if (!reader.U16(raw)) return false;
    // The sign is recovered from the raw word: 0xFFFF becomes -1 and is refused, while 32767 is
    // the largest count accepted.
    count = int16_t(raw);
    if (count < 0)
        return reader.Fail("%s: negative %s count %d", reader.GetName().c_str(), what, count);
    return true;
}

} // namespace

Animation::Animation() = default;

Animation::~Animation() {
    Unload();
}

// Returns false only for a null source. A header that cannot be read still returns true and leaves
// an animation without tracks. The generations do not change here, as only Load counts a reading.
bool Animation::SetStream(Stream* source) {
    if (!source) return false;
    stream = source;
    DataReader reader(*source, nullptr);
    if (!ReadHeader(reader, false)) MakeEmpty();
    return true;
}

int32_t Animation::Load() {
    if (loaded) return 0;
    // Set before anything can fail, so a bad file is read once: later calls return 0 with the
    // animation empty, until Unload clears the flag.
    loaded = true;
    if (!stream) return -1;
    stream->Open();
    // The header is read again from the start, which also brings the reader to the body that
    // follows it.
    stream->Seek(0);
    uint32_t maxTimeMs = 0;
    bool read;
    {
        // The inner block ends the reader's life before the stream is closed.
        DataReader reader(*stream, nullptr);
        read = ReadHeader(reader, true) && ReadBody(reader, maxTimeMs);
    }
    stream->Close();
    if (!read) {
        MakeEmpty();
        // Users that bound the tracks the header had see them gone.
        ++trackGeneration;
        ++textureTrackGeneration;
        return -1;
    }
    // The length is the latest key time of any channel, node or texture; an animation made only of
    // constants has length 0.
    lengthMs = maxTimeMs;
    return 0;
}

// On failure the tracks may be sized but only partly named, so both callers answer false with
// MakeEmpty. The counting flag is true only when called from Load.
bool Animation::ReadHeader(DataReader& reader, bool counting) {
    if (!reader.U32(headerWord)) return false;
    int32_t count = 0;
    if (!ReadCount(reader, count, "node track")) return false;
    // Tests the count against the remaining data before the vector grows to it.
    if (!reader.CanHold(uint32_t(count), TrackEntryMinBytes, "node tracks")) return false;
    trackCount = count;
    tracks.resize(size_t(count));
    for (AnimationTrack& track : tracks)
        if (!reader.Text(track.name) || !reader.U8(track.flags)) return false;
    // Raised only after all names are in, because users that see the new value look their tracks
    // up again by name.
    if (counting) ++trackGeneration;
    int32_t textureCount = 0;
    if (!ReadCount(reader, textureCount, "texture track")) return false;
    if (!reader.CanHold(uint32_t(textureCount), TextureEntryMinBytes, "texture tracks"))
        return false;
    // Keeps one int32 per texture track as raw bytes, in track order; the material code takes both
    // its track count and its layer counts from here.
    layerCounts.Resize(uint32_t(textureCount) * sizeof(int32_t), true);
    textureTracks.resize(size_t(textureCount));
    // Every layer takes body bytes; the total must fit in the file before any is made.
    uint64_t bodyBytes = uint64_t(trackCount) * NodeTrackMinBytes;
    for (size_t i = 0; i < textureTracks.size(); ++i) {
        int32_t layers = 0;
        if (!reader.Text(textureTracks[i].name) || !ReadCount(reader, layers, "texture layer"))
            return false;
        // The sum needs 64 bits: 32767 tracks of 32767 layers are over a billion layers, and their
        // smallest sizes together exceed 32 bits.
        bodyBytes += uint64_t(layers) * LayerMinBytes;
        if (bodyBytes > reader.Size())
            return reader.Fail("%s: %d texture layers past the end of the data",
                               reader.GetName().c_str(), layers);
        std::memcpy(layerCounts.Data() + i * sizeof(int32_t), &layers, sizeof layers);
        // Comes after the size test, so memory for layers is never requested on the strength of a
        // count the data cannot back.
        textureTracks[i].layers.resize(size_t(layers));
    }
    if (counting) ++textureTrackGeneration;
    return true;
}

bool Animation::ReadBody(DataReader& reader, uint32_t& maxTimeMs) {
    // The body is grouped by channel, not by track: two tracks are stored as both positions, then
    // both rotations, then both scales. These loops cannot be merged without misreading the
    // stream.
    for (AnimationTrack& track : tracks)
        if (!ReadVec3Channel(reader, track.position, DefaultPosition, maxTimeMs)) return false;
    for (AnimationTrack& track : tracks)
        if (!ReadRotationChannel(reader, track, maxTimeMs)) return false;
    for (AnimationTrack& track : tracks)
        if (!ReadVec3Channel(reader, track.scale, DefaultScale, maxTimeMs)) return false;
    // Texture tracks follow one another whole, but inside each one the layers are again grouped by
    // channel: all offsets, all angles, all scales.
    for (TextureTrack& texture : textureTracks) {
        for (TextureLayerTrack& layer : texture.layers)
            if (!ReadUvPairChannel(reader, layer.uvOffset, DefaultUvOffset, maxTimeMs))
                return false;
        for (TextureLayerTrack& layer : texture.layers)
            if (!ReadUvAngleChannel(reader, layer.uvAngle, maxTimeMs)) return false;
        for (TextureLayerTrack& layer : texture.layers)
            if (!ReadUvPairChannel(reader, layer.uvScale, DefaultUvScale, maxTimeMs)) return false;
    }
    return true;
}

// Leaves the generation counters alone; Load raises them itself when tracks that users may have
// bound disappear.
void Animation::MakeEmpty() {
    tracks.clear();
    textureTracks.clear();
    trackCount = 0;
    layerCounts.Resize(0, true);
    lengthMs = 0;
}

// Frees the key data but keeps names, flags and layer counts, so name lookups still work while
// unloaded. The next Load reads the header again and raises the generations, which makes users
// rebind.
void Animation::Unload() {
    if (!loaded) return;
    for (AnimationTrack& track : tracks) {
        track.position.Release();
        track.rotation.Release();
        track.scale.Release();
    }
    for (TextureTrack& texture : textureTracks) {
        for (TextureLayerTrack& layer : texture.layers) {
            layer.uvOffset.Release();
            layer.uvAngle.Release();
            layer.uvScale.Release();
        }
    }
    loaded = false;
}

// Needs only the header and does not trigger a load. With duplicate names, the first track wins.
int32_t Animation::FindTrack(const PooledString& name) const {
    for (size_t i = 0; i < tracks.size(); ++i)
        if (tracks[i].name == name) return int32_t(i);
    return NoTrack;
}

int32_t Animation::FindTextureTrack(const PooledString& name) const {
    for (size_t i = 0; i < textureTracks.size(); ++i)
        if (textureTracks[i].name == name) return int32_t(i);
    return NoTrack;
}

// This cursor is made on first request and stays owned by the animation, so callers must not
// delete it.
AnimationCursor* Animation::GetCursor() {
    if (!ownCursor) ownCursor = std::make_unique<AnimationCursor>();
    return ownCursor.get();
}

// The caller owns the new cursor. Separate cursors let several users keep their own place in one
// animation.
AnimationCursor* Animation::CreateCursor() const {
    return new AnimationCursor();
}

// Gives the sampler the place where it keeps its key position for one kind of channel, or null
// when no cursor is active.
int32_t* Animation::Slot(int32_t index) const {
    return activeCursor ? &activeCursor->keys[index] : nullptr;
}

// The range test must follow the load, because a failed load empties the tracks and an index that
// was valid before then has to give null.
AnimationTrack* Animation::LoadedTrack(int32_t track) {
    EnsureLoaded();
    return track >= 0 && size_t(track) < tracks.size() ? &tracks[size_t(track)] : nullptr;
}

TextureLayerTrack* Animation::LoadedLayer(int32_t track, int32_t layer) {
    EnsureLoaded();
    if (track < 0 || size_t(track) >= textureTracks.size()) return nullptr;
    std::vector<TextureLayerTrack>& layers = textureTracks[size_t(track)].layers;
    return layer >= 0 && size_t(layer) < layers.size() ? &layers[size_t(layer)] : nullptr;
}

// This may load the file. An unknown track answers false, just as a constant channel does, so
// false alone does not prove that the track exists.
bool Animation::HasPositionKeys(int32_t track) {
    const AnimationTrack* found = LoadedTrack(track);
    return found && found->position.keyCount != 0;
}

bool Animation::HasRotationKeys(int32_t track) {
    const AnimationTrack* found = LoadedTrack(track);
    return found && found->rotation.keyCount != 0;
}

bool Animation::HasScaleKeys(int32_t track) {
    const AnimationTrack* found = LoadedTrack(track);
    return found && found->scale.keyCount != 0;
}

bool Animation::HasUvOffsetKeys(int32_t track, int32_t layer) {
    const TextureLayerTrack* found = LoadedLayer(track, layer);
    return found && found->uvOffset.keyCount != 0;
}

bool Animation::HasUvAngleKeys(int32_t track, int32_t layer) {
    const TextureLayerTrack* found = LoadedLayer(track, layer);
    return found && found->uvAngle.keyCount != 0;
}

bool Animation::HasUvScaleKeys(int32_t track, int32_t layer) {
    const TextureLayerTrack* found = LoadedLayer(track, layer);
    return found && found->uvScale.keyCount != 0;
}

// Null means that the track does not exist. For a channel with keys, the pointer leads to the
// default value and not to any key.
const Vec3* Animation::GetConstantPosition(int32_t track) {
    const AnimationTrack* found = LoadedTrack(track);
    return found ? found->position.constant : nullptr;
}

const Quat* Animation::GetConstantRotation(int32_t track) {
    const AnimationTrack* found = LoadedTrack(track);
    return found ? found->rotation.constant : nullptr;
}

const Vec3* Animation::GetConstantScale(int32_t track) {
    const AnimationTrack* found = LoadedTrack(track);
    return found ? found->scale.constant : nullptr;
}

const UvPair* Animation::GetConstantUvOffset(int32_t track, int32_t layer) {
    const TextureLayerTrack* found = LoadedLayer(track, layer);
    return found ? found->uvOffset.constant : nullptr;
}

// Returns a value, not a pointer, so an unknown layer cannot be told from one whose angle is 0.
float Animation::GetConstantUvAngle(int32_t track, int32_t layer) {
    const TextureLayerTrack* found = LoadedLayer(track, layer);
    return found && found->uvAngle.constant ? *found->uvAngle.constant : DefaultUvAngle;
}

const UvPair* Animation::GetConstantUvScale(int32_t track, int32_t layer) {
    const TextureLayerTrack* found = LoadedLayer(track, layer);
    return found ? found->uvScale.constant : nullptr;
}

// An unknown track returns 0 and leaves out untouched, so callers can preset a fallback, as
// ApplyPoseAt does with the rest pose.
int32_t Animation::SamplePosition(Vec3& out, int32_t track, uint32_t timeMs) {
    const AnimationTrack* found = LoadedTrack(track);
    if (!found) return 0;
    SampleVec3(out, found->position, timeMs, Slot(AnimationCursor::PositionSlot));
    return 1;
}

int32_t Animation::SampleRotation(Quat& out, int32_t track, uint32_t timeMs) {
    const AnimationTrack* found = LoadedTrack(track);
    if (!found) return 0;
    // The namespace must be named here: inside the class, a plain SampleRotation would find this
    // member instead of the free function.
    animkeys::SampleRotation(out, found->rotation, found->HasCompressedRotations(), timeMs,
                             Slot(AnimationCursor::RotationSlot));
    return 1;
}

int32_t Animation::SampleScale(Vec3& out, int32_t track, uint32_t timeMs) {
    const AnimationTrack* found = LoadedTrack(track);
    if (!found) return 0;
    SampleVec3(out, found->scale, timeMs, Slot(AnimationCursor::ScaleSlot));
    return 1;
}

int32_t Animation::SampleUvOffset(UvPair& out, int32_t track, int32_t layer, uint32_t timeMs) {
    const TextureLayerTrack* found = LoadedLayer(track, layer);
    if (!found) return 0;
    // Texture channels reuse the node slots: offset takes the position slot, angle the rotation
    // slot and scale the scale slot. One cursor should therefore follow a single track or layer at
    // a time.
    SampleUvPair(out, found->uvOffset, timeMs, Slot(AnimationCursor::PositionSlot));
    return 1;
}

int32_t Animation::SampleUvAngle(float& out, int32_t track, int32_t layer, uint32_t timeMs) {
    const TextureLayerTrack* found = LoadedLayer(track, layer);
    if (!found) return 0;
    animkeys::SampleUvAngle(out, found->uvAngle, timeMs, Slot(AnimationCursor::RotationSlot));
    return 1;
}

int32_t Animation::SampleUvScale(UvPair& out, int32_t track, int32_t layer, uint32_t timeMs) {
    const TextureLayerTrack* found = LoadedLayer(track, layer);
    if (!found) return 0;
    SampleUvPair(out, found->uvScale, timeMs, Slot(AnimationCursor::ScaleSlot));
    return 1;
}

int32_t Animation::SamplePositionRotation(Vec3& position, Quat& rotation, int32_t track,
                                          uint32_t timeMs) {
    // A position that could be sampled proves that the track exists, so the rotation needs no
    // check of its own. Callers need only tell zero from non-zero.
    if (!SamplePosition(position, track, timeMs)) return 0;
    SampleRotation(rotation, track, timeMs);
    return 3;
}
