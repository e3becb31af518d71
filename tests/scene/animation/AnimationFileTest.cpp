/*
 * Tests how animation files are read, refused, unloaded and cached, with the files built in
 * memory. TwoNodesAndWater gives a description that WriteAnimation turns into bytes;
 * LoadedAnimation opens them with the header alone, and the first key query, constant query or
 * sample loads the tracks. The file tests check that a load ends either complete or empty, and
 * that sampling an empty animation leaves the outputs alone. The cache tests serve the same bytes
 * through a counting file source, which tells repeated lookups from repeated opens.
 */
#include "engine/core/FileSystem.h"
#include "scene/animation/AnimationCache.h"
#include "scene/animation/AnimationCursor.h"
#include "tests/scene/animation/AnimationTestFiles.h"
#include "tests/support/CountingFileSource.h"

#include <gtest/gtest.h>

namespace {

// Mixes the shapes the loader must tell apart: a keyed node, a node with only a constant, a
// texture track without layers, and a layer holding both keys and a constant. The names, their
// order and the counts fix the byte offsets used in MalformedFilesLeaveAnEmptyAnimation, so a
// change here means recomputing them there.
AnimationDescription TwoNodesAndWater() {
    AnimationDescription d;
    d.headerWord = 0x1234;
    d.nodes.push_back(NodeWithPositions("Hips", {0, AnimationKeyTime(96)}, {0.0f, 1.0f}));
    AnimationNodeDescription head;
    head.name = "Head";
    head.rotation.constant = Quat{0.0f, 0.6f, 0.0f, 0.8f};
    d.nodes.push_back(head);
    d.textures.push_back({"empty", {}});
    AnimationLayerDescription layer;
    layer.uvOffset.times = {0, AnimationKeyTime(800)};
    layer.uvOffset.values = {UvValue{0.0f, 0.0f}, UvValue{0.0f, 1.0f}};
    layer.uvAngle.constant = 0.25f;
    d.textures.push_back({"water", {layer}});
    return d;
}

TEST(AnimationFileTest, ReadsTracksChannelsAndLength) {
    LoadedAnimation a(WriteAnimation(TwoNodesAndWater()));
    EXPECT_FALSE(a->IsLoaded()) << "the header alone";
    EXPECT_EQ(a->trackCount, 2);
    EXPECT_EQ(a->FindTrack(PooledString("hEAD")), 1) << "names match in any letter case";
    EXPECT_EQ(a->FindTrack(PooledString("Tail")), AnimationSource::NoTrack);
    EXPECT_EQ(a->FindTextureTrack(PooledString("WATER")), 1);
    EXPECT_FALSE(a->IsLoaded()) << "lookups do not load";

    EXPECT_TRUE(a->HasPositionKeys(0));
    EXPECT_TRUE(a->IsLoaded()) << "a key query loads";
    EXPECT_EQ(a->headerWord, 0x1234u);
    // Hips ends at 96 ms and the water offset at 800 ms, so the length comes from the latest key
    // of nodes and textures together.
    EXPECT_EQ(a->lengthMs, 800u);
    EXPECT_FALSE(a->HasRotationKeys(1));
    const Quat* head = a->GetConstantRotation(1);
    EXPECT_NEAR(head->y, 0.6f, 2e-2f); // 6-byte form: w from the approximate root
    // Hips was given no rotation, so the query returns the address of the shared default;
    // comparing pointers shows that no separate value was stored.
    EXPECT_EQ(a->GetConstantRotation(0), &Animation::DefaultRotation);
    // The texture track without layers reads nothing: the water layer follows directly.
    EXPECT_TRUE(a->HasUvOffsetKeys(1, 0));
    EXPECT_FLOAT_EQ(a->GetConstantUvAngle(1, 0), 0.25f);
    EXPECT_EQ(a->GetConstantUvScale(1, 0), &Animation::DefaultUvScale);
    EXPECT_EQ(a->Load(), 0) << "a second load reads nothing";
}

TEST(AnimationFileTest, UnloadKeepsTheHeaderAndTheNextQueryReloads) {
    LoadedAnimation a(WriteAnimation(TwoNodesAndWater()));
    ASSERT_EQ(a->Load(), 0);
    // The generation goes up with each load that reads the tracks: 1 here, 2 once the query after
    // Unload has loaded them again. Lookups by name do not move it.
    EXPECT_EQ(a->trackGeneration, 1);
    a->Unload();
    EXPECT_FALSE(a->IsLoaded());
    EXPECT_EQ(a->FindTrack(PooledString("Head")), 1);
    EXPECT_TRUE(a->HasPositionKeys(0));
    EXPECT_EQ(a->trackGeneration, 2);
    EXPECT_EQ(a->textureTrackGeneration, 2);
    EXPECT_EQ(a.stream.GetOpenCount(), 0) << "every open is closed";
}

// Users bound track indices before the reload: past the tracks nothing is read or written.
TEST(AnimationFileTest, AReloadThatFailsLeavesNoTrackToSample) {
    LoadedAnimation a(WriteAnimation(TwoNodesAndWater()));
    ASSERT_EQ(a->Load(), 0);
    a->Unload();
    ByteBuffer gone;
    // With the bytes taken out of the stream the next load has to fail, although the header kept
    // by Unload still lists both tracks.
    a.stream.TakeBytes(gone);
    Vec3 position{7, 7, 7};
    Quat rotation;
    UvPair offset{7, 7};
    float angle = 7.0f;
    // Track 1 existed when the caller bound it. This call starts the reload that fails and sets
    // trackCount to 0, so the index must be checked after the load; a check made before it would
    // pass and then reach into an empty table.
    EXPECT_EQ(a->SamplePositionRotation(position, rotation, 1, 0), 0);
    EXPECT_EQ(a->trackCount, 0);
    EXPECT_EQ(a->SampleRotation(rotation, 1, 0), 0);
    EXPECT_EQ(a->SampleScale(position, 0, 0), 0);
    EXPECT_EQ(a->SampleUvOffset(offset, 1, 0, 0), 0);
    EXPECT_EQ(a->SampleUvAngle(angle, 1, 0, 0), 0);
    EXPECT_EQ(a->SampleUvScale(offset, 1, 0, 0), 0);
    // The sevens set above are markers: a sampler that wrote a default on failure would overwrite
    // them.
    EXPECT_EQ(position.x, 7.0f) << "untouched";
    EXPECT_EQ(offset.u, 7.0f);
    EXPECT_FALSE(a->HasPositionKeys(0));
    EXPECT_FALSE(a->HasUvOffsetKeys(1, 0));
    EXPECT_EQ(a->GetConstantRotation(1), nullptr);
    EXPECT_EQ(a->GetConstantUvOffset(1, 0), nullptr);
    EXPECT_FLOAT_EQ(a->GetConstantUvAngle(1, 0), Animation::DefaultUvAngle);
    EXPECT_EQ(a->SamplePosition(position, -1, 0), 0) << "nor before the first";
}

TEST(AnimationFileTest, LengthIgnoresTheHoldBitAndIsZeroWithoutKeys) {
    AnimationDescription constant;
    constant.nodes.push_back(NodeWithPositions("a", {}, {}));
    LoadedAnimation still(WriteAnimation(constant));
    ASSERT_EQ(still->Load(), 0);
    EXPECT_EQ(still->lengthMs, 0u);

    AnimationDescription held;
    // The top bit of a key time marks a held key and the rest counts steps of 8 ms: 0x8010 is 0x10
    // with the bit set, so 16 * 8 = 128 ms. Left unmasked, the bit would add 262144 ms to the
    // length.
    held.nodes.push_back(NodeWithPositions("a", {0, 0x8010}, {0.0f, 1.0f}));
    LoadedAnimation hold(WriteAnimation(held));
    ASSERT_EQ(hold->Load(), 0);
    EXPECT_EQ(hold->lengthMs, 128u);
}

TEST(AnimationFileTest, ConstantsEqualToTheirDefaultShareIt) {
    struct Case {
        float x;
        bool shared;
    };
    // The limit for sharing lies between 0.00004 and 0.0001 and works the same for both signs. A
    // shared constant loses its small offset, so x reads back as exactly 0.
    for (const Case& c : {Case{0.00004f, true}, Case{-0.00004f, true}, Case{0.0001f, false}}) {
        AnimationDescription d;
        AnimationNodeDescription node;
        node.name = "n";
        node.position.constant = Vec3{c.x, 0.0f, 0.0f};
        d.nodes.push_back(node);
        LoadedAnimation a(WriteAnimation(d));
        const Vec3* position = a->GetConstantPosition(0);
        EXPECT_EQ(position == &Animation::DefaultPosition, c.shared) << c.x;
        EXPECT_FLOAT_EQ(position->x, c.shared ? 0.0f : c.x);
    }
}

TEST(AnimationFileTest, CompressedConstantRotationsDecodeAndShareByValue) {
    struct Case {
        uint16_t words[3];
        Quat expected;
        bool shared;
    };
    // The lowest bit of the first word gives the sign of w, and a component is its word over
    // 32767, so 1 becomes 3.05185e-05. That offset is smaller than the 0.00004 a position may
    // lose, yet it keeps its own value here. For 0x4000, y is about 0.5 and the exact root would
    // give 0.8660; the approximate one ends at 0.8684 after renormalising, with y pulled down to
    // 0.4963.
    const Case cases[] = {
        {{0x0001, 0, 0}, {0, 0, 0, 1}, true},
        {{0x0000, 0, 0}, {0, 0, 0, -1}, false}, // the same rotation, another value
        {{0x0001, 1, 0}, {0, 3.05185e-05f, 0, 1}, false},
        {{0x0001, 0x4000, 0}, {0, 0.4963f, 0, 0.8684f}, false}, // approximate root, renormalised
    };
    for (const Case& c : cases) {
        LoadedAnimation a(CompressedConstantRotation(c.words[0], c.words[1], c.words[2]));
        const Quat* q = a->GetConstantRotation(0);
        EXPECT_EQ(q == &Animation::DefaultRotation, c.shared) << c.words[1];
        EXPECT_NEAR(q->x, c.expected.x, 1e-4f);
        EXPECT_NEAR(q->y, c.expected.y, 1e-4f);
        EXPECT_NEAR(q->z, c.expected.z, 1e-4f);
        EXPECT_NEAR(q->w, c.expected.w, 1e-4f);
    }
}

TEST(AnimationFileTest, WriterRoundTripsRotationsInBothForms) {
    const Quat turn{0.0f, 0.38268343f, 0.0f, 0.92387953f};
    for (bool compressed : {true, false}) {
        AnimationDescription d;
        AnimationNodeDescription node;
        node.name = "n";
        node.compressedRotations = compressed;
        node.rotation.times = {0, AnimationKeyTime(40, true)};
        node.rotation.values = {turn, Quat{}};
        d.nodes.push_back(node);
        LoadedAnimation a(WriteAnimation(d));
        Quat q;
        // Time 0 falls on the first key, so the error measured is that of the stored form alone,
        // without any blending.
        a->SampleRotation(q, 0, 0);
        EXPECT_NEAR(q.y, turn.y, 2e-3f) << compressed;
        EXPECT_NEAR(q.w, turn.w, 2e-3f) << compressed;
        EXPECT_EQ(a->GetTrack(0).HasCompressedRotations(), compressed);
    }
}

// Every cut of a valid file and files whose counts lie: each is refused with an empty
// animation, never a read past the data.
TEST(AnimationFileTest, MalformedFilesLeaveAnEmptyAnimation) {
    const std::vector<uint8_t> whole = WriteAnimation(TwoNodesAndWater());
    // The loop stops one byte short of the whole file, so it runs from an empty file to one that
    // lacks only its last byte.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        LoadedAnimation a(std::vector<uint8_t>(whole.begin(), whole.begin() + cut));
        EXPECT_EQ(a->Load(), -1) << cut;
        EXPECT_EQ(a->trackCount, 0) << cut;
        EXPECT_TRUE(a->tracks.empty());
        EXPECT_EQ(a->GetTextureTrackCount(), 0);
        EXPECT_EQ(a->lengthMs, 0u);
        EXPECT_EQ(a.stream.GetOpenCount(), 0);
    }
    struct Lie {
        const char* what;
        size_t offset;
        uint16_t value;
    };
    // Offsets: header word 0-3, node count 4-5, "Hips" 6-11 (+flag 12), "Head" 13-18 (+flag 19),
    // texture count 20-21, "empty" 22-28, its layers 29-30, "water" 31-37, its layers 38-39,
    // then the first position key count.
    const Lie lies[] = {
        {"negative node count", 4, 0xFFFF},        {"node count past the data", 4, 0x7FFF},
        {"negative texture count", 20, 0x8000},    {"negative layer count", 29, 0xFFFF},
        {"layer count past the data", 38, 0x7FFF}, {"key count past the data", 40, 0xFFFF}};
    for (const Lie& lie : lies) {
        std::vector<uint8_t> bytes = whole;
        // Counts are stored low byte first. Node, texture and layer counts are signed, so 0xFFFF
        // reads as -1 and 0x8000 as -32768, while the key count 0xFFFF stands for 65535 keys and
        // must fail against the data left.
        bytes[lie.offset] = uint8_t(lie.value);
        bytes[lie.offset + 1] = uint8_t(lie.value >> 8);
        LoadedAnimation a(bytes);
        EXPECT_EQ(a->Load(), -1) << lie.what;
        EXPECT_EQ(a->trackCount, 0) << lie.what;
        EXPECT_EQ(a->GetTextureTrackCount(), 0) << lie.what;
    }
}

// Gives each test a fresh file source with one valid file and one of three bytes, too short to
// hold even the header word and node count.
class AnimationCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        files = CountingFileSource::Install();
        files->Add("walk.anim", WriteAnimation(TwoNodesAndWater()));
        files->Add("cut.anim", {1, 2, 3});
    }
    void TearDown() override {
        // The cache is a single instance that remembers names, even missing ones, so it is
        // destroyed after each test to keep results from leaking into the next. It goes before the
        // file system it loads from.
        AnimationCache::Destroy();
        FileSystem::DestroyInstance();
    }
    AnimationCache& Cache() { return *AnimationCache::GetInstance(); }
    std::shared_ptr<CountingFileSource> files;
};

TEST_F(AnimationCacheTest, OpensEachNameOnceInAnyLetterCase) {
    Animation* walk = Cache().GetAnimation(PooledString("walk.anim"));
    ASSERT_NE(walk, nullptr);
    // Unlike LoadedAnimation, the cache hands out animations with their tracks already loaded.
    EXPECT_TRUE(walk->IsLoaded());
    EXPECT_EQ(walk->GetName(), PooledString("walk.anim"));
    EXPECT_EQ(Cache().GetAnimation(PooledString("WALK.anim")), walk);
    EXPECT_EQ(files->OpenCount("walk.anim"), 1);

    EXPECT_EQ(Cache().GetAnimation(PooledString("missing.anim")), nullptr);
    EXPECT_EQ(Cache().GetAnimation(PooledString("missing.anim")), nullptr);
    EXPECT_EQ(files->OpenCount("missing.anim"), 1) << "a missing name is remembered";
    EXPECT_EQ(Cache().GetAnimation(PooledString()), nullptr);

    // Clear drops the entries themselves, so the old pointer is not used again; the next lookup
    // opens the file a second time.
    Cache().Clear();
    EXPECT_NE(Cache().GetAnimation(PooledString("walk.anim")), nullptr);
    EXPECT_EQ(files->OpenCount("walk.anim"), 2) << "a cleared cache loads again";
}

TEST_F(AnimationCacheTest, RefusedFilesStayCachedEmptyAndUnloadAllReloadsOnUse) {
    Animation* cut = Cache().GetAnimation(PooledString("cut.anim"));
    // A file that exists but is refused gives an empty animation, whereas a missing file gives
    // null. Callers have to handle both.
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->trackCount, 0);
    Animation* walk = Cache().GetAnimation(PooledString("walk.anim"));
    // UnloadAll frees the tracks but keeps the animation objects, so the pointer in walk stays
    // usable and its next key query loads again.
    Cache().UnloadAll();
    EXPECT_FALSE(walk->IsLoaded());
    EXPECT_TRUE(walk->HasPositionKeys(0));
    EXPECT_EQ(walk->trackGeneration, 2);
    EXPECT_EQ(Cache().GetUnloadCount(), 1);
}

TEST_F(AnimationCacheTest, TrackTablesSampleBelowTheEnd) {
    Animation* walk = Cache().GetAnimation(PooledString("walk.anim"));
    ASSERT_NE(walk, nullptr);
    std::vector<Quat> rotations;
    // An end of 0 stands for the whole length. The end itself is left out: 800 / 50 gives 16
    // entries, the last at 750 ms. Head has only a constant, yet the table is filled in full.
    EXPECT_EQ(walk->SampleRotations(rotations, 1, 0, 0, 50), 1);
    EXPECT_EQ(rotations.size(), 16u) << "0, 50, ... 750 of 800 ms";
    // A step of 5 ms and a start after the end are both refused with 0, and the earlier 16 entries
    // stay in place.
    EXPECT_EQ(walk->SampleRotations(rotations, 1, 0, 0, 5), 0);
    EXPECT_EQ(walk->SampleRotations(rotations, 1, 500, 400, 50), 0);
    EXPECT_EQ(rotations.size(), 16u);
    std::vector<Vec3> positions;
    walk->SamplePositions(positions, 0, 0, 96, 48);
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_FLOAT_EQ(positions[1].x, 0.5f);
    EXPECT_EQ(walk->activeCursor, nullptr);
}

} // namespace
