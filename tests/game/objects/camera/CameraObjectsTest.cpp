// Camera objects and camera effects read from level records: the keys each camera kind reads,
// the targets they resolve (only objects that can be followed), the attached camera's dummy
// node, and the shake an effect hands the manager.
#include "engine/core/MemoryStream.h"
#include "game/objects/camera/Camera.h"
#include "game/objects/camera/CameraEffect.h"
#include "game/objects/camera/CameraManager.h"
#include "scene/graph/CameraNode.h"
#include "scene/models/ModelData.h"
#include "scene/models/ModelInstance.h"
#include "tests/world/LevelFileFixture.h"
#include "tools/lib/ModelWriter.h"
#include "world/WorldObject.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A level object that can be followed, with a model of two nodes: "root" and "Camera_Dummy".
struct ModelObject : WorldObject, CameraTarget {
    ModelObject() {
        ModelDescription description;
        ModelNodeDescription root, dummy;
        root.name = "root";
        root.parent = -1;
        dummy.name = "Camera_Dummy";
        dummy.parent = 0;
        description.nodes = {root, dummy};
        bytes = WriteModel(description);
        stream = std::make_unique<MemoryStream>(bytes.data(), uint32_t(bytes.size()),
                                                PooledString("dummy.zor"));
        data.SetStream(stream.get());
        data.Load();
        instance = std::make_unique<ModelInstance>(&data);
    }
    ModelInstance* GetModelInstance() const override { return instance.get(); }

    std::vector<uint8_t> bytes;
    std::unique_ptr<MemoryStream> stream;
    ModelData data;
    std::unique_ptr<ModelInstance> instance;
};

struct CameraObjects : ::testing::Test {
    // Every key a camera or an effect may read, in the scene's string table.
    CameraObjects() {
        for (const char* key :
             {"CameraType", "Fov", "CameraOffset", "RotationMode", "FreeRotationResetSpeed",
              "InterpolationSpeed", "FocusOffset", "Distance", "Height", "CameraTarget1",
              "CameraTarget2", "attachedTo", "totalTime", "posTime", "posOffset", "negOffset",
              "numLoops", "loopScale", "ShakeType"})
            f.S(key);
        f.Install();
    }
    // The record of a camera of the type, with every key a camera may read.
    EntityRecordDesc CameraRecord(int32_t type, int32_t target1 = 0, int32_t target2 = 0,
                                  int32_t attachedTo = 0) {
        EntityRecordDesc record;
        record.position[0] = 10.0f;
        record.position[1] = 20.0f;
        record.position[2] = 3.0f;
        record.properties = {
            Property(f.S("CameraType"), 2, {IntValue(type)}),
            Property(f.S("Fov"), 0, {FloatValue(60.0f)}),
            Property(f.S("CameraOffset"), 6, {VectorValue({1, 2, 3})}),
            Property(f.S("RotationMode"), 2, {IntValue(0)}),
            Property(f.S("FreeRotationResetSpeed"), 0, {FloatValue(5.0f)}),
            Property(f.S("InterpolationSpeed"), 0, {FloatValue(100.0f)}),
            Property(f.S("FocusOffset"), 6, {VectorValue({0, 0, 2})}),
            Property(f.S("Distance"), 0, {FloatValue(7.0f)}),
            Property(f.S("Height"), 0, {FloatValue(1.5f)}),
            Property(f.S("CameraTarget1"), 2, {IntValue(target1)}),
            Property(f.S("CameraTarget2"), 2, {IntValue(target2)}),
            Property(f.S("attachedTo"), 2, {IntValue(attachedTo)}),
        };
        return record;
    }
    // A camera read from the record, loaded and finished.
    Camera* Load(const EntityRecordDesc& record) {
        auto* camera = new Camera;
        f.owned.emplace_back(camera);
        EXPECT_TRUE(f.ReadInto(*camera, record));
        camera->LoadProperties();
        camera->FinishInit();
        return camera;
    }
    // An object registered under the id.
    template <class T>
    T* Add(int32_t id) {
        auto* object = new T;
        object->SetId(id);
        f.owned.emplace_back(object);
        f.scene.entities.Add(object);
        return object;
    }

    LevelFixture f;
};

} // namespace

TEST_F(CameraObjects, EachKindReadsItsKeys) {
    const struct {
        int32_t type;
        Vec3 cameraOffset;
        int32_t rotationMode;
        float resetSpeed;
        float distance;
    } cases[] = {
        {CameraSettings::FixedCamera, {10, 20, 3}, 0, 0.05f, 0.0f}, // its own place
        {CameraSettings::OrbitCamera, {1, 2, 3}, 0, 0.05f, 0.0f},
        {CameraSettings::ChaseCamera, {0, 0, 0}, 1, 0.0f, 7.0f},
        {CameraSettings::NodeCamera, {0, 0, 0}, 1, 0.0f, 0.0f},
        {CameraSettings::OffsetCamera, {1, 2, 3}, 1, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        const CameraSettings& s = Load(CameraRecord(c.type))->settings;
        EXPECT_EQ(s.cameraType, c.type);
        EXPECT_NEAR(s.fov, 1.0471976f, 1e-6f);
        EXPECT_EQ(s.interpolationSpeed, 1.0f);
        EXPECT_EQ(s.focusOffset.z, 2.0f);
        EXPECT_EQ(s.cameraOffset.x, c.cameraOffset.x) << c.type;
        EXPECT_EQ(s.cameraOffset.y, c.cameraOffset.y) << c.type;
        EXPECT_EQ(s.cameraOffset.z, c.cameraOffset.z) << c.type;
        EXPECT_EQ(s.rotationMode, c.rotationMode) << c.type;
        EXPECT_NEAR(s.freeRotationResetSpeed, c.resetSpeed, 1e-7f) << c.type;
        EXPECT_EQ(s.distance, c.distance) << c.type;
        EXPECT_EQ(s.height, c.type == CameraSettings::ChaseCamera ? 1.5f : 0.0f);
        EXPECT_TRUE(s.rotatable);
    }
    // Activated, a fixed camera keeps its eye where it stands.
    CameraNode node;
    CameraManager manager(&node);
    Camera* fixed = Load(CameraRecord(CameraSettings::FixedCamera));
    manager.SetCamera(&fixed->settings, -1, 1.0f, -1, false);
    for (int step = 0; step < 3; ++step) {
        manager.Update();
        EXPECT_EQ(node.GetPosition().x, 10.0f);
        EXPECT_EQ(node.GetPosition().y, 20.0f);
        EXPECT_EQ(node.GetPosition().z, 3.0f);
    }
}

TEST_F(CameraObjects, TargetsResolveOnlyToObjectsThatCanBeFollowed) {
    ModelObject* followed = Add<ModelObject>(40);
    Add<WorldObject>(41); // a level object that offers no camera target
    const Camera* both = Load(CameraRecord(CameraSettings::OrbitCamera, 40, 40));
    EXPECT_EQ(both->settings.target1, static_cast<CameraTarget*>(followed));
    EXPECT_EQ(both->settings.target2, static_cast<CameraTarget*>(followed));
    const Camera* wrong = Load(CameraRecord(CameraSettings::OrbitCamera, 41, 99));
    EXPECT_EQ(wrong->settings.target1, nullptr);
    EXPECT_EQ(wrong->settings.target2, nullptr);

    // An attached camera follows itself and reads no target keys.
    Camera* attached = Load(CameraRecord(CameraSettings::AttachedCamera, 40, 40, 40));
    EXPECT_EQ(attached->settings.target1, static_cast<CameraTarget*>(attached));
    EXPECT_EQ(attached->settings.target2, nullptr);
    EXPECT_EQ(attached->attachedTo, 40);
    ASSERT_NE(attached->settings.dummyNode, nullptr);
    EXPECT_EQ(attached->settings.dummyNode, followed->instance->GetNode(1));
    EXPECT_EQ(attached->GetTargetPosition().x, 10.0f);
    EXPECT_TRUE(attached->WantsUpdateList());
    // Attached to something that cannot be followed, or to nothing: no dummy node.
    EXPECT_EQ(Load(CameraRecord(CameraSettings::AttachedCamera, 0, 0, 41))->settings.dummyNode,
              nullptr);
    EXPECT_EQ(Load(CameraRecord(CameraSettings::AttachedCamera))->settings.dummyNode, nullptr);

    // The followed object goes: no record points at it or into its model any more.
    f.scene.entities.Remove(followed);
    for (auto& owned : f.owned)
        if (owned.get() == followed) owned.reset();
    EXPECT_EQ(both->settings.target1, nullptr);
    EXPECT_EQ(both->settings.target2, nullptr);
    EXPECT_EQ(attached->settings.dummyNode, nullptr);
    EXPECT_EQ(attached->settings.target1, static_cast<CameraTarget*>(attached));
}

TEST_F(CameraObjects, AnEffectHandsItsShakeToTheManager) {
    const int32_t keys[] = {f.S("totalTime"), f.S("posTime"),   f.S("posOffset"), f.S("negOffset"),
                            f.S("numLoops"),  f.S("loopScale"), f.S("ShakeType")};
    EntityRecordDesc record;
    record.properties = {
        Property(keys[0], 2, {IntValue(300)}),     Property(keys[1], 2, {IntValue(100)}),
        Property(keys[2], 0, {FloatValue(0.25f)}), Property(keys[3], 0, {FloatValue(0.125f)}),
        Property(keys[4], 2, {IntValue(2)}),       Property(keys[5], 2, {IntValue(50)}),
        Property(keys[6], 2, {IntValue(1)})};
    CameraEffect effect;
    ASSERT_TRUE(f.ReadInto(effect, record));
    effect.LoadProperties();
    effect.FinishInit();
    EXPECT_FALSE(effect.WantsUpdateList());
    effect.Start(); // no manager: nothing happens

    CameraManager manager(nullptr);
    manager.shakeElapsedMs = 40;
    effect.Start();
    EXPECT_EQ(manager.shakeTotalMs, 300);
    EXPECT_EQ(manager.shakePositiveMs, 100);
    EXPECT_EQ(manager.shakePositiveOffset, 0.25f);
    EXPECT_EQ(manager.shakeNegativeOffset, 0.125f);
    EXPECT_EQ(manager.shakeLoops, 2);
    EXPECT_EQ(manager.shakeLoopScale, 50.0f);
    EXPECT_EQ(manager.shakeType, 1);
    EXPECT_EQ(manager.shakeElapsedMs, 0); // restarted
}
