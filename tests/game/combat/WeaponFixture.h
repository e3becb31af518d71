#pragma once
// Weapon models written with the model writer (barrels, exhaust, bullet and trail dummies), a
// character model with hand, tool and holster dummies, weapon-model animations, and a
// character whose state machine holds the holster and draw actions. Real model instances in a
// render scene; the character's own animation player is stepped by hand.
#include "engine/core/FileSystem.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/WeaponHandler.h"
#include "game/combat/projectileDef.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/AnimationCache.h"
#include "scene/graph/RenderScene.h"
#include "tests/game/characters/actor/ActorStateFixture.h"
#include "tests/scene/models/ModelFixtures.h"
#include "tests/support/CountingFileSource.h"
#include "tools/lib/AnimationWriter.h"

#include <deque>
#include <memory>

inline std::vector<uint8_t> TurnAnimation() {
    AnimationDescription animation;
    AnimationNodeDescription body;
    body.name = "body";
    body.compressedRotations = false;
    body.rotation.times = {AnimationKeyTime(0), AnimationKeyTime(400)};
    body.rotation.values = {Quat{0, 0, 0, 1}, Quat{0, 0, 1, 0}};
    animation.nodes.push_back(body);
    return WriteAnimation(animation);
}

inline ModelDescription WithDummies(std::initializer_list<const char*> dummies) {
    ModelDescription model = PlainModel();
    for (const char* name : dummies) model.nodes.push_back(Node(name, 0, 1));
    return model;
}

// A character whose stick asks for a movement: -1 none (the state's flags answer), 0 stand,
// 1 walk, 2 run.
class WeaponOwner : public TestActor {
public:
    using TestActor::TestActor;
    bool IsStandRequested() const override {
        return move < 0 ? Actor::IsStandRequested() : move == 0;
    }
    bool IsWalkRequested() const override {
        return move < 0 ? Actor::IsWalkRequested() : move == 1;
    }
    bool IsRunRequested() const override { return move < 0 ? Actor::IsRunRequested() : move == 2; }
    void SetCurrentState(ActorStateDef* state) { currentState = state; }
    void EnsurePlaced(const Vec3& at) { EnsureTransform().position = at; }
    bool IsAiming() override { return aims; }
    // A holstered attack draws through the switch states, as the player's does (whose combat
    // time is the player's own).
    void DrawForAttack() override { BeginDraw(); }
    bool aims = false;
    int32_t move = -1;
};

class WeaponTest : public ActorStateTest {
protected:
    void SetUp() override {
        files = CountingFileSource::Install();
        files->Add("pistol.zor",
                   WriteModel(WithDummies({"Weapon_Barrel01", "WEAPON_barrel02", "xWeapon_Barrel",
                                           "Weapon_Exhaust_Dummy", "Weapon_Bullet_Dummy",
                                           "Trail01_Dummy", "Trail02_Dummy"})));
        files->Add("plain.zor", WriteModel(PlainModel()));
        files->Add("owner.zor", WriteModel(WithDummies({"Weapon_Dummy", "Tool_Dummy", "Hip_Dummy",
                                                        "Back_Dummy", "Fist_Dummy"})));
        for (const char* name : {"holster.anim", "draw.anim", "idle.anim", "spin.anim"})
            files->Add(name, TurnAnimation());
        ownerModel = Instance("owner.zor");
        owner.SetModel(ownerModel);
        owner.SetOwner(&owner);
        WeaponHandler::ResetHitIds();
    }
    void TearDown() override {
        owner.AllocateSlots(0);
        owner.SetModel(nullptr);
        definitions.clear();
        ModelManager::Destroy();
        AnimationCache::Destroy();
        ShutdownMeshData();
        FileSystem::DestroyInstance();
        ActorStateTest::TearDown();
    }
    AnimatedModelInstance* Instance(const char* name) {
        return static_cast<AnimatedModelInstance*>(
            ModelManager::GetInstance()->CreateInstance(PooledString(name)));
    }
    // A firearm on pistol.zor that hangs on the hip, with the three animations.
    WeaponDef& Gun(int32_t type = 1, const char* model = "pistol.zor") {
        definitions.emplace_back();
        WeaponDef& d = definitions.back();
        d.weaponType = type;
        d.primaryModel = PooledString(model);
        d.propWeaponDummy = PooledString("Hip_Dummy");
        d.holsterAnim = PooledString("holster.anim");
        d.drawAnim = PooledString("draw.anim");
        d.idleAnim = PooledString("idle.anim");
        d.holsterSound = PooledString("holster_snd");
        d.drawSound = PooledString("draw_snd");
        d.clipSize = 6;
        return d;
    }
    // Slots equipped with the definitions in order.
    void Equip(std::initializer_list<WeaponDef*> list) {
        owner.AllocateSlots(int32_t(list.size()));
        int32_t i = 0;
        for (WeaponDef* d : list) owner.SetWeapon(i++, d);
    }
    static bool HangsOn(const ModelInstance* model, const ModelInstance* on, const char* dummy) {
        const ModelDummy* d = on->FindDummy(PooledString(dummy), 0);
        return model && d && model->isAttached && model->GetNode(0)->GetAttachTarget() == d->node;
    }

    RenderScene scene;
    std::shared_ptr<CountingFileSource> files;
    WeaponOwner owner{Actor::Kind::Player};
    AnimatedModelInstance* ownerModel = nullptr;
    std::deque<WeaponDef> definitions;
};
