#pragma once
// The "bip" character of the bone controller tests and benchmark: the Bip01 chain with spine,
// spine1, neck and head, a right arm and hand, and the dummies a character model carries
// (the hand's "Weapon_Dummy" and "Barrel_Dummy", "Pivot_Dummy", "Body_Head_Dummy"); an
// animation that holds every bone at its rest pose, and an aim animation that moves the arm.
#include "tests/scene/animation/AnimationTestFiles.h"
#include "tools/lib/ModelWriter.h"

#include <cstdint>

enum BipCharacterNode : uint32_t {
    CharRoot,
    CharBip,
    CharSpine,
    CharSpine1,
    CharNeck,
    CharHead,
    CharUpperArm,
    CharHand,
    CharWeaponDummy,
    CharBarrelDummy,
    CharPivotDummy,
    CharHeadDummy,
};

struct BipCharacterBone {
    const char* name;
    int16_t parent;
    Vec3 position;
    int8_t type; // 1: dummy
};

inline constexpr BipCharacterBone BipCharacterBones[] = {
    {"root", -1, {0, 0, 0}, 0},
    {"Bip01", CharRoot, {0, 0, 0}, 0},
    {"Bip01_Spine", CharBip, {0, 0, 1.0f}, 0},
    {"Bip01_Spine1", CharSpine, {0, 0, 0.3f}, 0},
    {"Bip01_Neck", CharSpine1, {0, 0, 0.3f}, 0},
    {"Bip01_Head", CharNeck, {0, 0, 0.2f}, 0},
    {"Bip01_R_UpperArm", CharSpine1, {-0.2f, 0, 0.2f}, 0},
    {"Bip01_R_Hand", CharUpperArm, {-0.3f, 0, 0}, 0},
    {"Weapon_Dummy", CharHand, {0, -0.1f, 0}, 1},
    {"Barrel_Dummy", CharHand, {0, -0.3f, 0}, 1},
    {"Pivot_Dummy", CharRoot, {0, 0, 0}, 1},
    {"Body_Head_Dummy", CharHead, {0, 0, 0.1f}, 1},
};

inline ModelDescription BipCharacterModel() {
    ModelDescription model;
    for (const BipCharacterBone& bone : BipCharacterBones) {
        ModelNodeDescription node;
        node.name = bone.name;
        node.parent = bone.parent;
        node.position = bone.position;
        node.type = bone.type;
        model.nodes.push_back(node);
    }
    return model;
}

// Every bone of the Bip01 chain at its rest pose.
inline AnimationDescription BipStandAnimation(uint32_t lengthMs = 2000) {
    AnimationDescription d;
    for (uint32_t i = CharBip; i <= CharHand; ++i)
        d.nodes.push_back(
            HeldNode(BipCharacterBones[i].name, BipCharacterBones[i].position, Quat{}, lengthMs));
    return d;
}

// The upper arm one unit along x from its rest position.
inline AnimationDescription BipAimAnimation(uint32_t lengthMs = 1000) {
    Vec3 raised = BipCharacterBones[CharUpperArm].position;
    raised.x += 1.0f;
    AnimationDescription d;
    d.nodes.push_back(HeldNode(BipCharacterBones[CharUpperArm].name, raised, Quat{}, lengthMs));
    return d;
}
