// The turning 3D preview beside the item list: the item's own model, a horse in a random coat,
// or the player dressed in the selected clothes, placed in front of the game camera so that it
// shows inside the tab's frame, and drawn right after the page.
#include "engine/core/System.h"
#include "game/characters/CharacterDef.h"
#include "game/characters/NPCTemplate.h"
#include "game/characters/VehicleDef.h"
#include "game/quests/ItemDef.h"
#include "gui/GuiElement.h"
#include "gui/menus/InventoryMenu.h"
#include "gui/menus/PreviewPlacement.h"
#include "render/driver/Rect.h"
#include "render/driver/Renderer.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/Animation.h"
#include "scene/animation/AnimationCache.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/RenderScene.h"
#include "scene/graph/SceneNode.h"
#include "scene/models/ModelManager.h"
#include "scene/models/ModelMaterials.h"

namespace {

// The order is that of the outfit slots: playerVariants[k] and an item's outfitSlot k both mean
// the part with prefix k, so slot 2 is the hat. Reordering the array would dress the figure in the
// wrong parts.
constexpr const char* PartPrefixes[] = {"_BOOTS", "_COAT", "_HAT", "_PANTS", "_HEAD"};
constexpr int32_t PartCount = 5;
constexpr const char* HorseCoatPrefix = "_BODY";
// The number of coat variants among which the random choice is made.
constexpr int32_t HorseCoats = 4;
constexpr int32_t ClothesTab = 3, HorseTab = 2, UpgradeTab = 5;

// The frame record and size factor of each tab's preview (tabs 0 to 6).
struct PreviewFrame {
    int32_t record;
    float size;
};
// Indexed by the tab number, so the order of the rows matters. The clothes tab, number 3, uses
// record 12 and a factor of 1.14.
constexpr PreviewFrame TabFrames[] = {{11, 0.9f}, {10, 0.9f},  {9, 0.75f}, {12, 1.14f},
                                      {9, 0.9f},  {105, 0.9f}, {10, 0.9f}};

// Gives null for a null or empty name, so callers can pass an item's animation name as it is and
// test the result.
AnimationSource* CachedAnimation(const char* name) {
    AnimationCache* cache = AnimationCache::GetInstance();
    return cache && name && *name ? cache->GetAnimation(PooledString(name)) : nullptr;
}

// The flags are set after the animation, on the player that EnsurePlayer returns. The animation
// must not be null, which the callers check first.
void Start(AnimatedModelInstance& model, AnimationSource* animation, int32_t blendMs, bool looping,
           float speed) {
    model.SetAnimation(animation, blendMs, true);
    AnimationPlayer* player = model.EnsurePlayer();
    player->looping = looping;
    player->playing = true;
    player->speed = speed;
}

} // namespace

void InventoryMenu::ReleasePreviewModel() {
    if (!previewModel) return;
    // The scene has to let go of the model before it is destroyed, or it would keep a pointer to
    // freed memory.
    if (RenderScene* scene = RenderScene::GetCurrent()) scene->RemoveRenderable(previewModel);
    if (ModelManager* manager = ModelManager::GetInstance()) manager->DestroyInstance(previewModel);
    previewModel = nullptr;
}

void InventoryMenu::ShowPartVariant(const char* prefix, int32_t index) {
    // No variant chosen (a template without an enabled coat): the model keeps the whole part
    // rather than lose every mesh of it.
    if (!previewModel || index < 0) return;
    NPCTemplate::KeepVariantMeshes(*previewModel, prefix, index);
}

// Replaces the preview by a new model for the selection: on the clothes tab the player's own
// model, elsewhere the model of the item. If no animated model can be made, the preview stays
// empty.
void InventoryMenu::BuildPreviewModel() {
    // This comes before the release, so without a selection the present model is kept.
    if (selection == NoSelection) return;
    const ItemDef* item = previewItem;
    const bool clothes = tab == ClothesTab;
    const std::string name = clothes ? playerModelName
                             : item  ? std::string(item->modelName.c_str())
                                     : std::string();
    AnimationSource* oldAnimation = nullptr;
    int32_t oldTime = 0;
    if (clothes && previewModel) {
        // Animation and time are read before the release, because they are gone with the old
        // model.
        oldAnimation = previewModel->GetAnimation();
        oldTime = previewModel->player ? previewModel->player->time : 0;
    }
    ReleasePreviewModel();

    ModelManager* manager = ModelManager::GetInstance();
    ModelInstance* made =
        manager && !name.empty() ? manager->CreateInstance(PooledString(name.c_str())) : nullptr;
    previewModel = dynamic_cast<AnimatedModelInstance*>(made);
    if (!previewModel) {
        // A model of another kind cannot be used as a preview, so it is given back at once.
        if (made) manager->DestroyInstance(made);
        return;
    }
    // The pose is left to DrawPreview, which calls EvaluatePose itself before it places the model.
    previewModel->deferredEvaluation = AnimatedModelInstance::EvaluateByOwner;
    if (SceneNode* root = previewModel->GetNode(0)) root->SetPosition({0, 0, 0});
    if (item && !item->materials.empty())
        ApplyMaterialArray(previewModel, item->materials.data(),
                           static_cast<uint32_t>(item->materials.size()));
    previewModel->UpdateHierarchyAndBounds();
    // The box is taken once, before an animation starts, and used for every draw. The size on
    // screen therefore stays the same while the model moves.
    previewBoxMin = previewModel->boundsMin;
    previewBoxMax = previewModel->boundsMax;

    if (tab == HorseTab && item && item->vehicle) {
        const NPCTemplate* coats = item->vehicle->npcTemplate;
        // The coat is chosen anew for each build, so the same horse can look different when it is
        // selected again. A horse without a template gets -1 and keeps all its meshes.
        const int32_t variant =
            coats ? NPCTemplate::PickRandomVariant(coats->GetBodyVariantFlags(), HorseCoats) : -1;
        ShowPartVariant(HorseCoatPrefix, variant);
    } else if (clothes) {
        // The selected piece replaces what the player wears in that slot, and the other parts
        // stay. For a hat, slot 2, the loop shows boots, coat, trousers and head from
        // playerVariants, and the line after it shows the item's own hat.
        const int32_t worn = item ? item->outfitSlot : -1;
        for (int32_t k = 0; k < PartCount; ++k)
            if (k != worn) ShowPartVariant(PartPrefixes[k], playerVariants[k]);
        if (worn >= 0 && worn < PartCount) ShowPartVariant(PartPrefixes[worn], item->outfitPart);
        if (AnimationSource* preview = CachedAnimation(ClothesPreviewAnimation)) {
            // The preview does not loop, so it reaches its end, and UpdateClothesTab then goes
            // over to the idle animation.
            Start(*previewModel, preview, PreviewBlendMs, false, item ? item->animationSpeed : 1);
            // Another piece of clothing continues the preview where it was.
            if (oldAnimation == preview && oldTime > 0) previewModel->SetTime(oldTime);
        }
        // Returning here leaves previewAngle alone, so the figure does not jump back to the front
        // when other clothes are tried on.
        return;
    }
    if (item) {
        if (AnimationSource* own = CachedAnimation(item->animationName.c_str()))
            Start(*previewModel, own, 0, item->animationLoops, item->animationSpeed);
    }
    previewAngle = 0;
}

void InventoryMenu::AdvancePreview(float dt) {
    if (!previewModel) return;
    const bool running = previewModel->GetAnimation() && previewModel->player &&
                         previewModel->player->playing && !previewModel->player->finished;
    // The cast drops the fraction, so a dt of 16.7 advances the animation by 16.
    if (running) previewModel->AdvanceTime(static_cast<int32_t>(dt));
}

// Waits for the current animation to finish and then starts the idle one. As that does not loop
// either, it is started again after each run, with a blend across the seam.
void InventoryMenu::UpdateClothesTab() {
    if (!previewModel || !previewModel->player || !previewModel->player->finished) return;
    if (AnimationSource* idle = CachedAnimation(ClothesIdleAnimation))
        Start(*previewModel, idle, PreviewBlendMs, false, 1.0f);
}

void InventoryMenu::DrawPreview() {
    // The upgrades tab has no list selection, yet it still shows the model kept from the tab
    // before.
    if (!previewModel || (selection == NoSelection && tab != UpgradeTab)) return;
    if (tab < 0 || tab >= static_cast<int32_t>(std::size(TabFrames))) return;
    const GuiElement* frameElement = GetElement(TabFrames[tab].record);
    RenderScene* scene = RenderScene::GetCurrent();
    CameraNode* camera = scene ? scene->GetCamera() : nullptr;
    System* system = System::GetInstance();
    Renderer* renderer = system ? system->GetRenderer() : nullptr;
    const Rect* viewport = renderer ? renderer->GetViewport() : nullptr;
    if (!frameElement || !camera || !viewport) return;

    if (previewModel->GetAnimation()) previewModel->EvaluatePose(false);
    // The angle grows with each draw and not with the time passed.
    previewAngle += spinSpeed * SpinPerDraw;

    preview_placement::Frame frame;
    frame.x = frameElement->GetX();
    frame.y = frameElement->GetY();
    frame.width = frameElement->GetContentWidth();
    frame.height = frameElement->GetHeight();
    frame.sizeFactor = TabFrames[tab].size;
    // In the bag, items are tilted, while the models for empty slots and for the slot offer are
    // not. Their values start at bagStackCount.
    frame.tilt = tab == 1 || tab == 6 || (tab == 0 && selection < bagStackCount);
    const preview_placement::Camera view{camera->GetWorldPosition(), camera->GetWorldForward(),
                                         camera->GetWorldRight(), camera->GetWorldUp()};
    preview_placement::Pose pose;
    // A box without size has nothing to scale to: no draw.
    if (!preview_placement::Place(
            previewBoxMin, previewBoxMax, view, frame, viewport->right - viewport->left,
            viewport->bottom - viewport->top, previewAngle, previewRotation, pose))
        return;
    SceneNode* root = previewModel->GetNode(0);
    if (!root) return;
    // From here to SuspendColorOverride there must be no early return, or the colour override
    // would stay resumed for what is drawn next. The checks that can end the method all come
    // before this line.
    renderer->ResumeColorOverride();
    root->SetScale({pose.scale, pose.scale, pose.scale});
    root->SetPosition(pose.position);
    root->SetRotation(pose.rotation);
    camera->Update();
    // The root has been moved, turned and scaled, so the nodes below it have to be brought up to
    // date before the model is drawn.
    previewModel->UpdateHierarchyAndBounds();
    if (previewModel->Update()) {
        previewModel->Render();
        previewModel->PostRender();
    }
    renderer->SuspendColorOverride();
}
