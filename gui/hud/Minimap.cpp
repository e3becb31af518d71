/*
 * Prepares the minimap's layout and collects its icons. The constructor fills the angle tables and
 * reads the level and HUD layout before it creates the route items and the map quad. Each Update
 * moves the zoom blend, empties the icon list, updates the routes and then adds icons around the
 * player. The first iconCount elements of icons are the live ones, and they hold entity pointers,
 * so a departing entity has to pass through ForgetObject.
 */
#include "gui/hud/Minimap.h"

#include "game/characters/Actor.h"
#include "game/objects/LevelDef.h"
#include "gui/GuiLevelManager.h"
#include "gui/SpriteBank.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// The degree factor of the tables, kept as the HUD has always drawn it.
constexpr float TableRadiansPerDegree = 0.017453f;
// The HUD sprite is bank entry word 5 + 1 of the record; its frame is word 6.
constexpr int32_t SpriteWord = 5;
constexpr int32_t FrameWord = 6;
constexpr float HalfScale = 0.5f;

void FillTables() {
    // One entry per whole degree, so the index is the angle itself: entry 90 holds the values for
    // about 1.5708 radians.
    for (size_t d = 0; d < Minimap::cosTable.size(); ++d) {
        Minimap::cosTable[d] = std::cos(float(d) * TableRadiansPerDegree);
        Minimap::sinTable[d] = std::sin(float(d) * TableRadiansPerDegree);
    }
}

} // namespace

Minimap::Minimap() {
    FillTables();
    ReadHudLayout();
    CreateRouteItems();
    CreateMapQuad();
}

void Minimap::ReadHudLayout() {
    if (const LevelDef* level = LevelDef::GetCurrent()) {
        minArea = level->GetMiniMapMinArea();
        maxArea = level->GetMiniMapMaxArea();
        levelWidth = level->GetLevelWidth();
    }
    const GuiLevelManager* layouts = GuiLevelManager::GetInstance();
    const GuiLevel* layout = layouts ? layouts->GetLevel(0) : nullptr;
    // The level's values above are taken even without a layout; the frame, centre and size then
    // keep what they had.
    if (!layout || HudRecord >= layout->GetRecordCount()) return;
    frame = layout->GetWord(HudRecord, FrameWord);
    centreX = int32_t(float(layout->GetWord(HudRecord, GuiLevel::XWord)) * HalfScale);
    centreY = int32_t(float(layout->GetWord(HudRecord, GuiLevel::YWord)) * HalfScale);
    const SpriteBank* bank = SpriteBank::GetInstance();
    hudSprite = bank ? bank->GetSprite(layout->GetWord(HudRecord, SpriteWord) + 1) : nullptr;
    if (!hudSprite) return;
    int32_t x = 0, y = 0, w = 0, h = 0;
    hudSprite->GetFrameRectEx(frame, 0, &x, &y, &w, &h);
    width = int32_t(float(w) * HalfScale);
    height = int32_t(float(h) * HalfScale);
}

void Minimap::Update() {
    const World* world = World::GetInstance();
    Update(world ? world->logicStepMs : int32_t(World::DefaultLogicStepMs));
}

void Minimap::Update(int32_t stepMs) {
    ++updateCounter;
    const float direction = zoomRequest ? 1.0f : -1.0f;
    zoomBlend = std::clamp(zoomBlend + float(stepMs) * ZoomPerMs * direction, 0.0f, 1.0f);
    // A request lasts for one update. It must be set again before each one, or the blend sinks
    // back towards 0.
    zoomRequest = false;
    // Emptied before the player is looked up, so an update without a player shows no icons left
    // from the last one.
    iconCount = 0;
    UpdateRouteColor(stepMs);
    UpdateRoutes();
    const World* world = World::GetInstance();
    const auto* player = world ? dynamic_cast<const Actor*>(world->GetPlayer()) : nullptr;
    if (!player) return;
    const Vec3& node = player->GetNodePosition();
    const Vec3 p{node.x, node.y, 0.0f};
    AddCharacterIcons(p);
    AddQuestIcons(p);
    AddObjectIcons(p);
}

void Minimap::UpdateRouteColor() {
    const World* world = World::GetInstance();
    UpdateRouteColor(world ? world->logicStepMs : int32_t(World::DefaultLogicStepMs));
}

// Removes just the first icon with this owner and closes the gap, which keeps the order of the
// rest.
void Minimap::RemoveIcon(const Entity* e) {
    for (int32_t i = 0; i < iconCount; ++i) {
        if (icons[size_t(i)].owner != e) continue;
        for (int32_t j = i + 1; j < iconCount; ++j) icons[size_t(j - 1)] = icons[size_t(j)];
        --iconCount;
        return;
    }
}

// Unlike RemoveIcon, this drops every icon that names the entity, as owner or as painter, and
// clears it from the routes. Null is turned away because it would match icons with an empty owner
// or painter.
void Minimap::ForgetObject(const Entity* e) {
    if (!e) return;
    const auto first = icons.begin();
    const auto kept = std::remove_if(first, first + iconCount, [e](const MinimapIconEntry& icon) {
        return icon.owner == e || icon.painter == e;
    });
    iconCount = int32_t(kept - first);
    MapRoutes::ForgetObject(e);
}

// Claims the next element and counts it at once, so the caller only fills in the rest. When the
// list is full it returns null, and the callers then leave the icon out.
MinimapIconEntry* Minimap::NextEntry(const Vec3& position, const Vec3& player) {
    if (iconCount >= MaxIcons || size_t(iconCount) >= icons.size()) return nullptr;
    MinimapIconEntry& entry = icons[size_t(iconCount++)];
    const MapRoute::Polar polar = PolarOf(position, player);
    // Elements are reused from update to update; the reset clears an earlier icon's heading,
    // painter and flags and has to come before the new values.
    entry = MinimapIconEntry{};
    entry.distance = polar.distance;
    entry.angle = polar.angle;
    return &entry;
}

void Minimap::AddIcon(const Vec3& position, const Vec3& player, int32_t iconFrame, Entity* owner) {
    if (MinimapIconEntry* entry = NextEntry(position, player)) {
        entry->iconFrame = iconFrame;
        entry->owner = owner;
    }
}

void Minimap::AddRotatingIcon(const Vec3& position, const Vec3& player, int32_t iconFrame,
                              float heading, Entity* owner, bool alwaysShown) {
    if (MinimapIconEntry* entry = NextEntry(position, player)) {
        entry->iconFrame = iconFrame;
        entry->rotates = true;
        entry->heading = heading;
        entry->alwaysShown = alwaysShown;
        entry->owner = owner;
    }
}

void Minimap::AddSelfPaintedIcon(const Vec3& position, const Vec3& player, Entity* painter,
                                 Entity* owner) {
    if (MinimapIconEntry* entry = NextEntry(position, player)) {
        // This value stands in place of a frame number and marks the icon as one with a painter.
        entry->iconFrame = MinimapIconEntry::SelfPainted;
        entry->painter = painter;
        entry->owner = owner;
    }
}

float Minimap::HeadingOf(const Quat& rotation) {
    Vec3 angles;
    QuaternionToEuler(rotation, angles);
    // Only the turn about z is kept, as the map works in x and y.
    return angles.z;
}
