#include "tools/lib/AnimationWriter.h"

#include "tools/lib/StreamWriter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr float UvSteps = 4096.0f;
constexpr float FullScale = 32767.0f;
constexpr float HalfScale = 16383.0f;
constexpr uint32_t MsPerUnit = 8;
constexpr uint16_t HoldBit = 0x8000;
constexpr uint16_t TimeMask = 0x7FFF;
constexpr size_t MaxKeys = 0xFFFF;
constexpr size_t MaxHeaderCount = 0x7FFF;

int16_t Quantise(float value, float scale) {
    const float scaled = std::round(std::clamp(value, -1.0f, 1.0f) * scale);
    return int16_t(scaled);
}

void WriteWords(const int16_t* words, int count, uint8_t* out) {
    for (int i = 0; i < count; ++i) {
        out[2 * i] = uint8_t(uint16_t(words[i]));
        out[2 * i + 1] = uint8_t(uint16_t(words[i]) >> 8);
    }
}

void PutVec3(StreamWriter& out, const Vec3& v) {
    out.F32(v.x);
    out.F32(v.y);
    out.F32(v.z);
}

void PutUv(StreamWriter& out, const UvValue& v) {
    out.S16(EncodeUv(v.u));
    out.S16(EncodeUv(v.v));
}

template <typename Value, typename Put>
void PutChannel(StreamWriter& out, const AnimationChannelDescription<Value>& channel, Put put) {
    if (channel.times.size() != channel.values.size())
        throw std::invalid_argument("animation channel with times and values of different counts");
    if (channel.times.size() > MaxKeys) throw std::invalid_argument("animation channel too long");
    out.U16(uint16_t(channel.times.size()));
    if (channel.times.empty()) {
        put(channel.constant);
        return;
    }
    for (uint16_t time : channel.times) out.U16(time);
    for (const Value& value : channel.values) put(value);
}

void CheckCount(size_t count, const char* what) {
    if (count > MaxHeaderCount) throw std::invalid_argument(std::string("too many ") + what);
}

} // namespace

uint16_t AnimationKeyTime(uint32_t ms, bool hold) {
    return uint16_t(((ms / MsPerUnit) & TimeMask) | (hold ? HoldBit : 0));
}

void EncodeCompressedRotation(const Quat& q, uint8_t out[6]) {
    const int16_t x = Quantise(q.x, HalfScale);
    const int16_t words[3] = {int16_t(uint16_t(x) << 1 | (q.w >= 0.0f ? 1 : 0)),
                              Quantise(q.y, FullScale), Quantise(q.z, FullScale)};
    WriteWords(words, 3, out);
}

void EncodeRotation(const Quat& q, uint8_t out[8]) {
    const int16_t words[4] = {Quantise(q.x, FullScale), Quantise(q.y, FullScale),
                              Quantise(q.z, FullScale), Quantise(q.w, FullScale)};
    WriteWords(words, 4, out);
}

int16_t EncodeUv(float value) {
    return int16_t(std::clamp(std::round(value * UvSteps), -32768.0f, 32767.0f));
}

std::vector<uint8_t> WriteAnimation(const AnimationDescription& animation) {
    CheckCount(animation.nodes.size(), "node tracks");
    CheckCount(animation.textures.size(), "texture tracks");
    StreamWriter out;
    out.U32(animation.headerWord);
    out.U16(uint16_t(animation.nodes.size()));
    for (const AnimationNodeDescription& node : animation.nodes) {
        out.String(node.name);
        out.U8(node.compressedRotations ? 2 : 0);
    }
    out.U16(uint16_t(animation.textures.size()));
    for (const AnimationTextureDescription& texture : animation.textures) {
        CheckCount(texture.layers.size(), "texture layers");
        out.String(texture.name);
        out.U16(uint16_t(texture.layers.size()));
    }
    auto putVec3 = [&](const Vec3& v) { PutVec3(out, v); };
    for (const AnimationNodeDescription& node : animation.nodes)
        PutChannel(out, node.position, putVec3);
    for (const AnimationNodeDescription& node : animation.nodes) {
        PutChannel(out, node.rotation, [&](const Quat& q) {
            uint8_t bytes[8];
            if (node.compressedRotations) {
                EncodeCompressedRotation(q, bytes);
                out.Bytes(bytes, 6);
            } else {
                EncodeRotation(q, bytes);
                out.Bytes(bytes, 8);
            }
        });
    }
    for (const AnimationNodeDescription& node : animation.nodes)
        PutChannel(out, node.scale, putVec3);
    auto putUv = [&](const UvValue& v) { PutUv(out, v); };
    for (const AnimationTextureDescription& texture : animation.textures) {
        for (const auto& layer : texture.layers) PutChannel(out, layer.uvOffset, putUv);
        for (const auto& layer : texture.layers)
            PutChannel(out, layer.uvAngle, [&](float angle) { out.S16(EncodeUv(angle)); });
        for (const auto& layer : texture.layers) PutChannel(out, layer.uvScale, putUv);
    }
    return out.Data();
}
