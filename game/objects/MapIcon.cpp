/*
 * Loads an icon's kind, picks its animation from it and draws the current frame where the map view
 * asks. The sprite belongs to the bank and is shared, so its scale is only borrowed for the draw.
 */
#include "game/objects/MapIcon.h"

#include "engine/core/Application.h"
#include "engine/core/PooledString.h"
#include "engine/core/System.h"
#include "gui/GlesSprite.h"
#include "gui/SpriteAnimPlayer.h"
#include "gui/SpriteBank.h"
#include "world/World.h"

MapIcon::MapIcon(const LevelTypeDesc* typeRecord) : Entity(typeRecord) {}

MapIcon::~MapIcon() {
    if (player) player->Reset();
}

void MapIcon::LoadProperties() {
    Entity::LoadProperties();
    GetIntProperty(PooledString("MinimapIcon"), iconKind);
    ReadStateProperties();
    const SpriteBank* bank = SpriteBank::GetInstance();
    player = std::make_unique<SpriteAnimPlayer>(bank ? bank->GetSprite(IconSprite) : nullptr);
    player->SetAnim(AnimationOf(iconKind), true);
}

const PooledString* MapIcon::GetTypeName() const {
    static const PooledString name("mapIcon");
    return &name;
}

void MapIcon::PlaceMapIcon(int x, int y, float scale) {
    if (!player) return;
    const Application* application = System::GetApplication();
    // Time advances here and nowhere else in the class, so two draws in one step move the
    // animation on twice.
    player->Update(application ? int32_t(application->GetStepTime().ms)
                               : World::DefaultLogicStepMs);
    player->SetPosition(float(x), float(y));
    const SpriteBank* bank = SpriteBank::GetInstance();
    GlesSprite* sprite = bank ? bank->GetSprite(IconSprite) : nullptr;
    if (sprite) sprite->SetScale(scale, scale, 1.0f);
    player->DrawAtPosition();
    // Without this, an icon drawn at 0.8 would leave the sprite's other users at 0.8 instead of
    // 0.5.
    if (sprite) sprite->SetScale(SharedScale, SharedScale, 1.0f);
}
