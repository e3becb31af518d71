#pragma once
// A weapon's aim model: a model object of the level that is shown in front of the view while the
// player aims with the weapon. The world does not draw it: its model instance lives in a render
// scene of its own, seen by a camera of its own that follows the main camera, and the world's
// render pass draws that scene after the main one. The aim scene and camera are shared by every
// aim model: the first makes them, the last hands its model instance back and deletes them.
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"
#include "scene/graph/SceneNode.h"

#include <cstddef>

class CameraNode;
class Entity;
class ModelInstance;
class RenderScene;
class WorldObject;

class AimModelView {
public:
    // The aim camera's lens at creation and while placing.
    static constexpr float SceneFieldOfView = 0.7853982f;
    static constexpr float ScopeFieldOfView = 0.04363323f; // 2.5 degrees
    static constexpr float NearPlane = 0.1f;
    static constexpr float FarPlane = 10000.0f;
    static constexpr int FirstLightLimit = 6;
    static constexpr int SecondLightLimit = 0;
    static constexpr int ThirdLightLimit = 2;
    static constexpr float CullRadiusLimit = 100000000.0f;

    // Takes the object out of the world's drawing and its model instance out of the current
    // scene into the aim scene. The object stays owned by the level.
    AimModelView(Entity& model, const Vec3& offset);
    // Gives a living model instance back to the scene it came from; the last view deletes the
    // aim scene and camera.
    ~AimModelView();
    AimModelView(const AimModelView&) = delete;
    AimModelView& operator=(const AimModelView&) = delete;

    // Takes the object out of the world's drawing and its model instance into the aim scene,
    // once: an object that loads after the definition has none before the second loading pass.
    void AdoptModel();
    // Each logic step while aiming: the model goes in front of the camera manager's camera, its
    // rotation eased toward the camera's, and the aim camera takes the main camera's place.
    void Place();
    // Draws the object and renders the aim scene, the current scene restored after.
    void Render();

    // Whether the model instance still lives (its object may go before the definition).
    bool HasLiveInstance() const { return anchor.GetAttachTarget() != nullptr; }
    // Whether the object went with its model instance: the view then touches neither.
    bool IsModelGone() const { return tracksInstance && !HasLiveInstance(); }
    ModelInstance* GetInstance() const { return HasLiveInstance() ? instance : nullptr; }

    static RenderScene* GetScene();
    static CameraNode* GetCamera();
    static size_t GetViewCount();

    // The eased rotation from the model's m toward the camera's q, before the tilt.
    static Quat Ease(const Quat& q, const Quat& m);

private:
    // Takes the model instances that went with their objects out of the aim scene.
    static void DropLostInstances();

    Entity& model;
    WorldObject* object;
    Vec3 offset;
    ModelInstance* instance = nullptr;
    RenderScene* homeScene = nullptr;
    bool tracksInstance = false;
    // Attached to the instance's root node: the instance's destruction lets go of it.
    SceneNode anchor;
};
