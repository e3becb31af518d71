#pragma once
// A model with two dummies ("fireA", "fireB", one apart on z) in a counting file source, a
// render scene, a particle manager with one template pool, and the trail and effect managers.
#include "engine/core/FileSystem.h"
#include "fx/effects/EffectManager.h"
#include "fx/effects/ModelInstancePool.h"
#include "fx/effects/TrailManager.h"
#include "fx/particles/ParticleManager.h"
#include "scene/animation/AnimationCache.h"
#include "scene/graph/RenderScene.h"
#include "tests/fx/ParticleRecords.h"
#include "tests/scene/models/ModelFixtures.h"
#include "tests/support/CountingFileSource.h"

class EffectTest : public ModelTest {
protected:
    void SetUp() override {
        files = CountingFileSource::Install();
        ModelDescription torch = PlainModel();
        torch.nodes.push_back(Node("fireA", 0, 1));
        torch.nodes.push_back(Node("fireB", 0, 1));
        torch.nodes.back().position = Vec3{0, 0, 1};
        files->Add("torch.zor", WriteModel(torch));
        ParticleEmitterDesc emitter = EmitterWithKeys(1);
        ASSERT_TRUE(ReadTemplate(pool, TemplateOf({emitter})));
    }
    void TearDown() override {
        ModelInstancePool::DestroyInstance();
        AnimationCache::Destroy();
        ModelTest::TearDown();
        FileSystem::DestroyInstance();
    }
    ModelInstance* MakeModel() {
        return ModelManager::GetInstance()->CreateInstance(PooledString("torch.zor"));
    }

    RenderScene scene;
    ParticleManager particles;
    TrailManager trails;
    EffectManager effects;
    ParticleEffectPool pool;
    std::shared_ptr<CountingFileSource> files;
};
