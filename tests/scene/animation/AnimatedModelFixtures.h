#pragma once
// A small "bip" character and animations for it, for the animated instance tests: a skeleton of
// a chain root, a spine, the head and a head child, a plain node and the "movement_dummy".
#include "scene/animation/AnimatedModelInstance.h"
#include "tests/scene/animation/AnimationTestFiles.h"
#include "tests/scene/models/ModelFixtures.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

enum BipNode : uint32_t {
    BipRoot = 0,
    BipChainRoot = 1,
    BipSpine = 2,
    BipHead = 3,
    BipHeadChild = 4,
    BipProp = 5,
    BipMovementDummy = 6,
};

inline ModelDescription BipModel() {
    ModelDescription model;
    model.nodes = {Node("root", -1),
                   Node("Bip01", 0),
                   Node("Bip01_Spine", 1),
                   Node("Bip01_Head", 2),
                   Node("Bip01_HeadNub", 3),
                   Node("prop", 0),
                   Node("movement_dummy", 0, ModelNodeRecord::DummyTypeBit)};
    model.nodes[BipHeadChild].position = {0.0f, 0.0f, 0.25f};
    model.nodes[BipProp].position = {7.0f, 7.0f, 7.0f};
    return model;
}

// The rotation by angle about z.
inline Quat TurnZ(float angle) {
    return Quat{0.0f, 0.0f, -std::sin(angle * 0.5f), std::cos(angle * 0.5f)};
}

// A node whose position moves linearly from `from` at 0 ms to `to` at lengthMs.
inline AnimationNodeDescription MovingNode(const char* name, Vec3 from, Vec3 to,
                                           uint32_t lengthMs) {
    AnimationNodeDescription node;
    node.name = name;
    node.position.times = {AnimationKeyTime(0), AnimationKeyTime(lengthMs)};
    node.position.values = {from, to};
    return node;
}

class AnimatedModelTest : public ModelTest {
protected:
    // A loaded animation kept by the fixture.
    Animation* Make(const AnimationDescription& description) {
        animations.push_back(std::make_unique<LoadedAnimation>(WriteAnimation(description)));
        Animation* made = &animations.back()->animation;
        made->Load();
        return made;
    }
    // An instance of the model, kept by the fixture and destroyed before its model.
    AnimatedModelInstance* Instance(const ModelDescription& description) {
        instances.push_back(std::make_unique<AnimatedModelInstance>(Load(description)));
        return instances.back().get();
    }
    void TearDown() override {
        instances.clear();
        ModelTest::TearDown();
    }

    std::vector<std::unique_ptr<LoadedAnimation>> animations;
    std::vector<std::unique_ptr<AnimatedModelInstance>> instances;
};

inline void ExpectNear(const Vec3& actual, const Vec3& expected, const std::string& what,
                       float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// Equal as rotations: q and -q are one rotation.
inline void ExpectSameRotation(const Quat& actual, const Quat& expected, const std::string& what,
                               float tolerance = 1e-3f) {
    const float dot = actual.x * expected.x + actual.y * expected.y + actual.z * expected.z +
                      actual.w * expected.w;
    EXPECT_NEAR(std::fabs(dot), 1.0f, tolerance) << what;
}
