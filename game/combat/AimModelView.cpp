#include "game/combat/AimModelView.h"

#include "engine/core/System.h"
#include "game/objects/camera/CameraManager.h"
#include "render/driver/Rect.h"
#include "render/driver/Renderer.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/RenderScene.h"
#include "scene/models/ModelInstance.h"
#include "world/WorldObject.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr float HalfPi = 1.5707964f;
constexpr float Pi = 3.1415927f;
constexpr float NearlyEqual = 0.998f;
constexpr float NearlyOpposite = -0.9999f;
constexpr float CameraShare = 0.95f;
constexpr float ModelShare = 0.05f;
// Half a degree about the camera's left: sin and cos of a quarter degree.
constexpr float TiltSine = 0.004363309f;
constexpr float TiltCosine = 0.99999046f;

// The scene and camera every aim model shares, and the views that use them.
struct SharedAimView {
    std::unique_ptr<RenderScene> scene;
    std::unique_ptr<CameraNode> camera;
    std::vector<AimModelView*> views;
};

SharedAimView& Shared() {
    static SharedAimView shared;
    return shared;
}

Renderer* CurrentRenderer() {
    const System* system = System::GetInstance();
    return system ? system->GetRenderer() : nullptr;
}

void CreateSharedView(SharedAimView& shared) {
    RenderScene* noted = RenderScene::GetCurrent();
    shared.scene = std::make_unique<RenderScene>();
    shared.scene->SetWorldAxes({0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, true);
    shared.scene->lightLimits = {AimModelView::FirstLightLimit, AimModelView::SecondLightLimit,
                                 AimModelView::ThirdLightLimit};
    shared.scene->maxCullRadius = AimModelView::CullRadiusLimit;
    if (noted) RenderScene::SetCurrent(noted);
    shared.camera = std::make_unique<CameraNode>(Vec3{}, Quat{});
    Quat q1, q2;
    QuaternionFromAngles(q1, -HalfPi, 0.0f);
    QuaternionFromAngles(q2, 0.0f, Pi);
    QuaternionMultiply(shared.camera->viewRotation, q2, q1);
    shared.camera->SetFieldOfView(AimModelView::SceneFieldOfView);
    shared.camera->SetClipPlanes(AimModelView::NearPlane, AimModelView::FarPlane);
    Renderer* renderer = CurrentRenderer();
    if (const Rect* viewport = renderer ? renderer->GetViewport() : nullptr) {
        if (viewport->Height() > 0)
            shared.camera->SetAspectRatio(float(viewport->Width()) / float(viewport->Height()));
    }
    shared.scene->SetCamera(shared.camera.get());
}

void DeleteSharedView(SharedAimView& shared) {
    // The renderer keeps the last camera a scene applied: not one that goes.
    Renderer* renderer = CurrentRenderer();
    if (renderer && renderer->camera == shared.camera.get()) renderer->camera = nullptr;
    shared.scene.reset();
    shared.camera.reset();
}

float Dot(const Quat& a, const Quat& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

Quat Blend(const Quat& a, float sa, const Quat& b, float sb) {
    return {a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb};
}

} // namespace

AimModelView::AimModelView(Entity& aimModel, const Vec3& modelOffset)
    : model(aimModel), object(dynamic_cast<WorldObject*>(&aimModel)), offset(modelOffset) {
    SharedAimView& shared = Shared();
    if (!shared.scene) CreateSharedView(shared);
    shared.views.push_back(this);
    AdoptModel();
}

void AimModelView::AdoptModel() {
    if (!object || tracksInstance) return;
    object->SetDrawing(false);
    // A model made after the object was hidden shows until it is told again.
    if ((model.GetFlags() & Entity::FlagHidden) != 0) model.SetHidden(true);
    ModelInstance* modelInstance = object->GetModelInstance();
    SceneNode* root = modelInstance ? modelInstance->GetNode(0) : nullptr;
    // Without a root node nothing would tell when the instance goes: it stays where it is.
    if (!root) return;
    instance = modelInstance;
    tracksInstance = true;
    anchor.AttachTo(root);
    homeScene = RenderScene::GetCurrent();
    if (homeScene) homeScene->RemoveRenderable(instance);
    Shared().scene->AddRenderable(instance);
}

AimModelView::~AimModelView() {
    SharedAimView& shared = Shared();
    std::erase(shared.views, this);
    // Another definition may show the same object.
    const bool sharedInstance =
        std::any_of(shared.views.begin(), shared.views.end(),
                    [this](const AimModelView* view) { return view->instance == instance; });
    if (instance && !sharedInstance) {
        shared.scene->RemoveRenderable(instance);
        // The home scene only while it is still the current one: a scene that went is not.
        if (HasLiveInstance() && homeScene && homeScene == RenderScene::GetCurrent())
            homeScene->AddRenderable(instance);
    }
    if (shared.views.empty()) DeleteSharedView(shared);
}

RenderScene* AimModelView::GetScene() {
    return Shared().scene.get();
}

CameraNode* AimModelView::GetCamera() {
    return Shared().camera.get();
}

size_t AimModelView::GetViewCount() {
    return Shared().views.size();
}

void AimModelView::DropLostInstances() {
    SharedAimView& shared = Shared();
    for (AimModelView* view : shared.views) {
        if (!view->instance || view->HasLiveInstance()) continue;
        shared.scene->RemoveRenderable(view->instance);
        view->instance = nullptr;
    }
}

Quat AimModelView::Ease(const Quat& q, const Quat& m) {
    const float d = Dot(q, m);
    if (d > NearlyEqual) return Blend(q, CameraShare, m, ModelShare);
    if (d >= 0.0f) {
        const float a = std::acos(d);
        const float s = std::sin(a);
        return Blend(q, std::sin(CameraShare * a) / s, m, std::sin(ModelShare * a) / s);
    }
    if (d > NearlyOpposite) {
        const float a = std::acos(-d);
        const float s = std::sin(a);
        return Blend(q, std::sin(CameraShare * a) / s, m, -std::sin(ModelShare * a) / s);
    }
    return q;
}

void AimModelView::Place() {
    AdoptModel();
    if (IsModelGone()) return;
    // The object's own second loading pass may have put it back on the draw list.
    if (object) object->SetDrawing(false);
    if ((model.GetFlags() & Entity::FlagHidden) != 0 || !model.IsAvailable()) return;
    const CameraManager* cameras = CameraManager::GetInstance();
    CameraNode* main = cameras ? cameras->GetCameraNode() : nullptr;
    if (!main) return;
    const Vec3 p = main->GetPosition();
    const Quat q = main->rotation;
    Vec3 turned;
    QuaternionRotateVector(turned, q, offset);
    const Vec3 target{p.x + turned.x, p.y + turned.y, p.z + turned.z};
    const Transform* t = model.GetTransform();
    const Quat eased = Ease(q, t ? t->rotation : Entity::IdentityRotation);

    SharedAimView& shared = Shared();
    CameraNode& aim = *shared.camera;
    aim.SetPositionRotation(p, q);
    if (aim.fieldOfView != ScopeFieldOfView) aim.SetFieldOfView(ScopeFieldOfView);

    const Vec3 right = main->GetWorldRight();
    const Quat tilt{-TiltSine * right.x, -TiltSine * right.y, -TiltSine * right.z, TiltCosine};
    Quat rotation;
    QuaternionMultiply(rotation, eased, tilt);
    // Writes the attachment's local placement when attached, moves the position only beyond
    // its tolerance and the rotation on any difference, and propagates once when it wrote.
    model.SetTransform(target, rotation, model.GetScale());
}

void AimModelView::Render() {
    SharedAimView& shared = Shared();
    AdoptModel();
    DropLostInstances();
    RenderScene* previous = RenderScene::GetCurrent();
    RenderScene::SetCurrent(shared.scene.get());
    if (object && !IsModelGone()) object->Draw();
    shared.scene->Render();
    RenderScene::SetCurrent(previous);
}
