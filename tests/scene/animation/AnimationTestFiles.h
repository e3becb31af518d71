#pragma once
// Small animation files for the animation tests: built with the writer, or byte by byte where a
// test needs stored words the writer would not choose.
#include "engine/core/MemoryStream.h"
#include "scene/animation/Animation.h"
#include "tools/lib/AnimationWriter.h"
#include "tools/lib/StreamWriter.h"

#include <memory>
#include <vector>

// An animation over its own copy of the bytes; the stream lives as long as the animation.
struct LoadedAnimation {
    explicit LoadedAnimation(const std::vector<uint8_t>& bytes)
        : stream(bytes.data(), uint32_t(bytes.size()), PooledString("test.anim")) {
        animation.SetStream(&stream);
    }
    Animation* operator->() { return &animation; }
    MemoryStream stream;
    Animation animation;
};

// One node track "bone" with 6-byte rotations, a constant position and scale, and the rotation
// constant given as its three stored words.
inline std::vector<uint8_t> CompressedConstantRotation(uint16_t w0, uint16_t w1, uint16_t w2) {
    StreamWriter out;
    out.U32(0);
    out.U16(1);
    out.String("bone");
    out.U8(2);
    out.U16(0);
    out.U16(0); // positions: constant
    for (int i = 0; i < 3; ++i) out.F32(0.0f);
    out.U16(0); // rotations: constant
    out.U16(w0);
    out.U16(w1);
    out.U16(w2);
    out.U16(0); // scales: constant
    for (int i = 0; i < 3; ++i) out.F32(1.0f);
    return out.Data();
}

inline AnimationNodeDescription NodeWithPositions(const char* name, std::vector<uint16_t> times,
                                                  std::vector<float> xs) {
    AnimationNodeDescription node;
    node.name = name;
    node.position.times = std::move(times);
    for (float x : xs) node.position.values.push_back(Vec3{x, 0.0f, 0.0f});
    return node;
}

// A node whose position and rotation hold one value from 0 to lengthMs (two equal keys, so the
// channels count as keyed).
inline AnimationNodeDescription HeldNode(const char* name, Vec3 position, Quat rotation,
                                         uint32_t lengthMs = 1000) {
    AnimationNodeDescription node;
    node.name = name;
    node.compressedRotations = false;
    for (uint32_t ms : {0u, lengthMs}) {
        node.position.times.push_back(AnimationKeyTime(ms));
        node.position.values.push_back(position);
        node.rotation.times.push_back(AnimationKeyTime(ms));
        node.rotation.values.push_back(rotation);
    }
    return node;
}
