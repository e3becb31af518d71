#pragma once
// An NPC of a definition of the test's own, with a model whose camera distance and draw cut-off
// the test sets, script hooks that record the events fired, and the frame rate the scheduler
// reads chosen by the test.
#include "engine/core/MemoryStream.h"
#include "game/ai/Npc.h"
#include "game/characters/NPCDef.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "world/EntityProperty.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace npc_fixture {

constexpr float CutOff = 100.0f;

inline int32_t& TestFrameRate() {
    static int32_t rate = 60;
    return rate;
}

class TestNpc : public Npc {
public:
    TestNpc() {
        definition = &def;
        SetTransform({0.0f, 0.0f, 0.0f}, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
        SetModel(&model);
        model.cullDistance = CutOff;
        InteractionComponent::Init(this, true);
        frameRate = [] { return TestFrameRate(); };
    }
    ~TestNpc() override {
        SetModel(nullptr);
        frameRate = nullptr;
    }
    // A level character: one template property (spawned characters have none).
    void GiveProperties() { properties = std::make_shared<EntityPropertyArray>(1); }
    void SetRatio(float ratio) { model.cameraDistance = ratio * model.cullDistance; }
    // Counts the full steps: only they move the character.
    int32_t MoveGround(int32_t) override {
        ++moves;
        return 0;
    }
    std::vector<int32_t> Fired() const {
        std::vector<int32_t> events;
        if (const EntityScriptHooks* hooks = GetHooks())
            for (const auto& e : hooks->GetFired()) events.push_back(e.event);
        return events;
    }

    NPCDef def;
    AnimatedModelInstance model{nullptr};
    int32_t moves = 0;
};

inline std::vector<uint8_t> Saved(Entity& e, int* result = nullptr) {
    MemoryStream out;
    const int r = e.Save(out);
    if (result) *result = r;
    const ByteBuffer& b = out.GetBuffer();
    return std::vector<uint8_t>(b.Data(), b.Data() + b.Size());
}

} // namespace npc_fixture
