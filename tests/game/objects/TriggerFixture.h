#pragma once
// A World with a player that a scripted walk places each step, and triggers, checkpoints and
// timers read from level records. A step does what the game's step does for them: the player's
// update marks where it starts and moves it, then the World updates its enabled objects.
#include "game/characters/Player.h"
#include "game/objects/Checkpoint.h"
#include "game/objects/Trigger.h"
#include "game/objects/TriggerTimer.h"
#include "game/script/EntityScriptHooks.h"
#include "scene/collision/CollisionBody.h"
#include "tests/world/LevelFixture.h"
#include "world/World.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

struct TriggerWorld : BasicLevelFixture<World> {
    static constexpr int IntLabelType = 1;
    static constexpr int IntType = 2;
    static constexpr int VectorType = 6;
    static constexpr uint32_t StepMs = 40;
    // The player's body: a box of about a man's size, centred on its position.
    static constexpr float BodyWidth = 0.6f;
    static constexpr float BodyHeight = 1.8f;

    World& world = scene;
    Player player;
    int32_t shapeName, sizeName, size2Name, tripName, levelName, arrivalName, enabledName;
    int32_t timeName, showName, captionName, messageName;

    // Level names the records may carry, interned with the keys.
    explicit TriggerWorld(const std::vector<std::string>& texts = {}) {
        Trigger::TripList.clear();
        Trigger::PendingArrivalId = Trigger::NoArrivalId;
        Trigger::ReferencePoint = {};
        Trigger::gameHooks = {};
        shapeName = S("TriggerShape");
        sizeName = S("Size");
        size2Name = S("Size2");
        tripName = S("EnableTripMode");
        levelName = S("LevelToLoad");
        arrivalName = S("tripTrigger");
        enabledName = S("DefaultEnabled");
        timeName = S("time");
        showName = S("ShowOnScreen");
        captionName = S("nameTextID");
        messageName = S("Message");
        for (const std::string& text : texts) S(text);
        Install();
        player.SetTransform({}, Entity::IdentityRotation, Entity::UnitScale);
        player.capsuleBody =
            std::make_unique<CollisionBody>(CollisionBody::KindBox, Trigger::BoxGroup, Vec3{},
                                            Quat{}, Vec3{BodyWidth, BodyWidth, BodyHeight});
        world.SetPlayer(&player);
    }
    ~TriggerWorld() {
        world.SetPlayer(nullptr);
        Trigger::gameHooks = {};
        Trigger::PendingArrivalId = Trigger::NoArrivalId;
    }

    PropertyRecordDesc Int(int32_t name, int32_t value) {
        return Property(name, IntType, {IntValue(value)});
    }
    PropertyRecordDesc Text(int32_t name, const std::string& text) {
        return Property(name, IntLabelType, {IntValue(0, S(text))});
    }
    static PropertyRecordDesc Vector(int32_t name, Vec3 v) {
        PropertyValueDesc value;
        value.floats = {v.x, v.y, v.z};
        return Property(name, VectorType, {value});
    }
    // A rotation by degrees about z.
    static Quat TurnZ(float degrees) {
        const float half = degrees * 3.14159265f / 360.0f;
        return {0.0f, 0.0f, std::sin(half), std::cos(half)};
    }

    template <class T>
    T* Load(std::vector<PropertyRecordDesc> properties, Vec3 position = {}, Quat rotation = {},
            Vec3 scale = {1, 1, 1}, int32_t id = 0) {
        EntityRecordDesc record;
        record.id = id;
        record.position[0] = position.x, record.position[1] = position.y;
        record.position[2] = position.z;
        record.rotation[0] = rotation.x, record.rotation[1] = rotation.y;
        record.rotation[2] = rotation.z, record.rotation[3] = rotation.w;
        record.scale[0] = scale.x, record.scale[1] = scale.y, record.scale[2] = scale.z;
        record.properties = std::move(properties);
        T* object = ReadNew<T>(record);
        object->LoadProperties();
        object->FinishInit();
        return object;
    }
    Trigger* Volume(Vec3 size, Vec3 position = {}, std::vector<PropertyRecordDesc> extra = {}) {
        extra.insert(extra.begin(), {Int(shapeName, Trigger::ShapeVolume), Vector(sizeName, size),
                                     Int(tripName, 0)});
        return Load<Trigger>(std::move(extra), position);
    }
    Trigger* Crossing(Vec3 size, Vec3 position = {}, Quat rotation = {}) {
        return Load<Trigger>(
            {Int(shapeName, Trigger::ShapeCrossing), Vector(size2Name, size), Int(tripName, 0)},
            position, rotation);
    }
    Trigger* Trip(const std::string& level, int32_t arrival) {
        return Load<Trigger>({Int(shapeName, Trigger::ShapeVolume), Vector(sizeName, {1, 1, 1}),
                              Int(tripName, 1), Text(levelName, level), Int(arrivalName, arrival)});
    }

    // Puts the player (and its body) at p without a step.
    void Place(Vec3 p) {
        player.SetTransform(p, Entity::IdentityRotation, Entity::UnitScale);
        player.capsuleBody->SetPosition(p);
        player.capsuleBody->Update();
    }
    // One logic step in which the player walks to p.
    void Step(Vec3 p) {
        Trigger::MarkReferencePoint(player);
        Place(p);
        world.Update(true);
    }

    // The events the object fired since the last call, by index.
    template <class T>
    static std::vector<int32_t> Events(const T& object, size_t& seen) {
        std::vector<int32_t> out;
        const auto& fired = object.GetHooks()->GetFired();
        for (size_t i = seen; i < fired.size(); ++i) out.push_back(fired[i].event);
        seen = fired.size();
        return out;
    }
};
