/*
 * Takes animation descriptions from JSON text through the reader and the writer to bytes, and
 * loads those with the engine's Animation to check what it samples. Faulty JSON must be refused by
 * the reader with the place of the problem, faulty descriptions by the writer. The number encoders
 * are also called directly, where rounding, sign and clamping show best.
 */
#include "tools/lib/AnimationDescriptionJson.h"
#include "engine/core/MemoryStream.h"
#include "scene/animation/Animation.h"
#include "tools/lib/JsonSource.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The channels differ on purpose: keyed and constant, plain and held, with last keys at 1000, 400
// and 2000 ms.
constexpr const char* Windmill = R"({
    "nodes": [{"name": "blades", "compressed": false,
               "rotation": {"keys": [{"ms": 0, "value": [0, 0, 0, 1]},
                                     {"ms": 1000, "value": [0, 0, 1, 0]}]},
               "scale": {"constant": [2, 2, 2]}},
              {"name": "movement_dummy",
               "position": {"keys": [{"ms": 0, "value": [0, 0, 0], "hold": true},
                                     {"ms": 400, "value": [0, 0.8, 0]}]}}],
    "textures": [{"name": "water", "layers": [{"uvOffset": {"keys": [
        {"ms": 0, "value": [0, 0]}, {"ms": 2000, "value": [0, 1]}]}, "uvAngle": {"constant": 0.5}}]}]
})";

TEST(AnimationDescriptionJsonTest, DescribesNodeAndTextureChannels) {
    const std::vector<uint8_t> bytes =
        WriteAnimation(ReadAnimationDescription(ParseJsonSource(Windmill)));
    MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString("windmill.anim"));
    Animation animation;
    animation.SetStream(&stream);
    ASSERT_EQ(animation.Load(), 0);
    // The length is the latest key of any channel, here the texture's 2000 ms and not a node's.
    EXPECT_EQ(animation.lengthMs, 2000u);
    EXPECT_FALSE(animation.GetTrack(0).HasCompressedRotations());
    EXPECT_TRUE(animation.GetTrack(1).HasCompressedRotations()) << "the default form";
    EXPECT_FLOAT_EQ(animation.GetConstantScale(0)->y, 2.0f);
    Vec3 p;
    // One millisecond before the next key the held value still stands; blending would give about
    // 0.798.
    animation.SamplePosition(p, 1, 399);
    EXPECT_FLOAT_EQ(p.y, 0.0f) << "the held key";
    UvPair uv;
    // 500 of 2000 ms is a quarter of the way from 0 to 1.
    animation.SampleUvOffset(uv, 0, 0, 500);
    EXPECT_NEAR(uv.v, 0.25f, 1e-3f);
    EXPECT_FLOAT_EQ(animation.GetConstantUvAngle(0, 0), 0.5f);
}

TEST(AnimationDescriptionJsonTest, ProblemsNameTheirPlace) {
    struct Case {
        const char* json;
        const char* place;
    };
    // In turn: two numbers where a vector needs three, a key time too large for the format, a node
    // without a name, and a key without a value.
    const Case cases[] = {
        {R"({"nodes": [{"name": "a", "position": {"constant": [1, 2]}}]})",
         "nodes[0].position.constant"},
        {R"({"nodes": [{"name": "a", "rotation": {"keys": [{"ms": 300000, "value": [0,0,0,1]}]}}]})",
         "nodes[0].rotation.keys[0].ms"},
        {R"({"nodes": [{}]})", "nodes[0]"},
        {R"({"textures": [{"name": "w", "layers": [{"uvScale": {"keys": [{"ms": 0}]}}]}]})",
         "textures[0].layers[0].uvScale.keys[0]"},
    };
    for (const Case& c : cases) {
        try {
            ReadAnimationDescription(ParseJsonSource(c.json));
            // Reached only when nothing was thrown, so an accepted case fails too.
            ADD_FAILURE() << c.place;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.place), std::string::npos) << e.what();
        }
    }
}

TEST(AnimationDescriptionJsonTest, TheWriterRefusesChannelsItCannotWrite) {
    AnimationDescription d;
    AnimationNodeDescription node;
    // Two times against one value: the counts of a channel must agree.
    node.position.times = {0, 1};
    node.position.values = {Vec3{}};
    d.nodes.push_back(node);
    EXPECT_THROW(WriteAnimation(d), std::invalid_argument);
    // Now the counts agree, so the refusal comes from the number of keys: 0x10000 is one more than
    // 16 bits can count.
    d.nodes[0].position.times.assign(0x10000, 0);
    d.nodes[0].position.values.assign(0x10000, Vec3{});
    EXPECT_THROW(WriteAnimation(d), std::invalid_argument);
    // Replacing all nodes removes the oversized channel, which leaves the node count as the only
    // reason to refuse.
    d.nodes.assign(0x8000, AnimationNodeDescription{});
    EXPECT_THROW(WriteAnimation(d), std::invalid_argument);
}

TEST(AnimationDescriptionJsonTest, RotationEncodersKeepTheSignOfWAndClamp) {
    uint8_t six[6];
    EncodeCompressedRotation(Quat{0.5f, 0.0f, 0.0f, -0.866f}, six);
    // Bit 0 of the first byte carries the sign of w: clear for negative.
    EXPECT_EQ(six[0] & 1, 0) << "w negative";
    // The shift drops that sign bit and leaves x in 15 signed bits, where 0.5 is half of 16384.
    EXPECT_EQ(int16_t(uint16_t(six[0] | six[1] << 8)) >> 1, 8192);
    uint8_t eight[8];
    // Components beyond 1 are clamped, not wrapped, and evenly: 2 gives 32767 and -2 gives -32767,
    // not -32768.
    EncodeRotation(Quat{2.0f, -2.0f, 0.0f, 1.0f}, eight);
    EXPECT_EQ(int16_t(uint16_t(eight[0] | eight[1] << 8)), 32767);
    EXPECT_EQ(int16_t(uint16_t(eight[2] | eight[3] << 8)), -32767);
    EXPECT_EQ(EncodeUv(100.0f), 32767);
    // 100 / 8 rounded down is 12, kept below the flag in the top bit.
    EXPECT_EQ(AnimationKeyTime(100, true), 0x8000 | 12);
}

} // namespace
