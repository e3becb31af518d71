/*
 * Draws the level map with its markers, routes, racers and player, and turns touches on it into
 * marker taps. A point's place on screen comes from the committed pan, the pending pan and the
 * zoom, through ScreenX and ScreenY. Draw rebuilds the marker list on each call, and HandleTouch
 * tests the finger against that list, so taps match what was last drawn. Pending movement is
 * folded into the pan when the touch ends or the zoom changes. Markers hold plain pointers to game
 * objects, so an object that goes must be reported through ForgetObject or ForgetAllObjects.
 */
#include "gui/hud/GuiMapView.h"

#include "engine/core/Quat.h"
#include "game/characters/Player.h"
#include "game/objects/Campsite.h"
#include "game/objects/CampsiteRegistry.h"
#include "game/objects/Interactible.h"
#include "game/objects/LevelDef.h"
#include "game/objects/MapIcon.h"
#include "game/objects/RaceDef.h"
#include "game/objects/Trigger.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestStep.h"
#include "gui/GlesSprite.h"
#include "gui/GuiLevel.h"
#include "gui/GuiLevelManager.h"
#include "gui/Menu.h"
#include "gui/SpriteAnimPlayer.h"
#include "gui/SpriteBank.h"
#include "gui/SpriteClip.h"
#include "gui/hud/Minimap.h"
#include "gui/menus/MapMenu.h"
#include "sound/SoundManager.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>

namespace {

// The HUD layout record whose word names the marker sprite (that bank entry minus one).
constexpr int32_t MarkerSpriteRecord = 20;
constexpr uint32_t Centred = 0x80;
constexpr float Pi = 3.14159265358979f;

// The live views, so that an object that goes leaves all of them.
std::vector<GuiMapView*>& Views() {
    // Built on the first call, so it exists before the first view registers whatever the order of
    // static initialisation.
    static std::vector<GuiMapView*> views;
    return views;
}

// A missing object or position gives a default Vec3, so callers need no test of their own.
Vec3 PositionOf(const Entity* object) {
    const Vec3* p = object ? object->GetPosition() : nullptr;
    return p ? *p : Vec3{};
}

// A quest giver the player can use now: shown, available, within the player's level, its quest
// takeable.
bool IsUsableGiver(const Entity* location) {
    const auto* giver =
        IsInteractible(location) ? dynamic_cast<const Interactible*>(location) : nullptr;
    return giver && giver->IsUsable();
}

// The quest giver's remote use: its quest's weapon popup when the player lacks every required
// weapon, else its OnInteract event.
void InteractFromMap(Entity* location) {
    if (auto* interactible = dynamic_cast<Interactible*>(location)) interactible->Use();
}

} // namespace

GuiMapView::GuiMapView(const InterfaceLevel* layout, int32_t recordIndex)
    : GuiElement(MapViewType, layout, recordIndex) {
    // Registration lets the static Forget functions reach this view.
    Views().push_back(this);
}

GuiMapView::~GuiMapView() {
    std::vector<GuiMapView*>& views = Views();
    // Without this, ForgetObject would later walk into a destroyed view.
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
}

// Only compares the pointer and never follows it, so the call also works while the object is being
// torn down. The pressed marker, the owner and the marker list can each hold the object, so all
// three are cleared in every view.
void GuiMapView::ForgetObject(const Entity* object) {
    if (!object) return;
    for (GuiMapView* view : Views()) {
        if (view->pressedMarker == object) view->pressedMarker = nullptr;
        if (view->owner) view->owner->ForgetObject(object);
        std::vector<MapMarker>& list = view->markers;
        // One object can stand behind several markers, as a running quest does for its spawned
        // entities, so all matches go.
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [object](const MapMarker& m) { return m.object == object; }),
                   list.end());
    }
}

void GuiMapView::ForgetAllObjects() {
    for (GuiMapView* view : Views()) {
        view->pressedMarker = nullptr;
        view->markers.clear();
        if (view->owner) view->owner->ForgetMarkerObject();
    }
}

// Looked up on each call, so a change of level brings the new picture without a reset.
Sprite* GuiMapView::MapSprite() {
    const SpriteBank* bank = SpriteBank::GetInstance();
    const LevelDef* level = LevelDef::GetCurrent();
    if (!bank || !level) return nullptr;
    return bank->GetSprite(level->GetMiniMapSprite());
}

Sprite* GuiMapView::MarkerSprite() {
    const GuiLevelManager* layouts = GuiLevelManager::GetInstance();
    const GuiLevel* hud = layouts ? layouts->GetLevel(0) : nullptr;
    return hud ? hud->GetRecordSprite(MarkerSpriteRecord) : nullptr;
}

// Zero stands for no level; ScreenX and ScreenY then use a scale of 0 instead of dividing by it.
float GuiMapView::LevelWidth() {
    const LevelDef* level = LevelDef::GetCurrent();
    return level ? level->GetLevelWidth() : 0;
}

bool GuiMapView::MapRect(int32_t& rx, int32_t& ry, int32_t& rw, int32_t& rh) {
    // Cleared before the sprite test, because Update and SetZoom ignore the result and without a
    // picture must work with a size of zero.
    rx = ry = rw = rh = 0;
    const Sprite* sprite = MapSprite();
    return sprite && sprite->GetFrameRectEx(0, 0, &rx, &ry, &rw, &rh) != 0;
}

// The pending pan is taken from the view size, so SetGeometry has to run first for it to be half
// the view. The map size is a stand-by until Update or SetZoom measures the picture.
void GuiMapView::Init() {
    touchState = 0;
    mapW = 480;
    mapH = 320;
    pendingPanX = viewW * 0.5f;
    pendingPanY = viewH * 0.5f;
    zoom = 1;
    const SpriteBank* bank = SpriteBank::GetInstance();
    arrowPlayer = std::make_unique<SpriteAnimPlayer>(bank ? bank->GetSprite(CommonEntry) : nullptr);
    arrowPlayer->SetAnim(ArrowAnimation, true);
}

void GuiMapView::SetGeometry(float left, float top, float width, float height) {
    x = left;
    y = top;
    viewW = width;
    viewH = height;
    // Setting the geometry also moves the committed pan to the view's corner; the pending pan is
    // left alone.
    panX = left;
    panY = top;
    rect = {left, top, left + width, top + height};
}

// Measures the picture again at the current zoom, so the size and frame offset used for drawing
// follow a change of level.
void GuiMapView::Update(int32_t dtMs, int32_t /*x*/, int32_t /*y*/) {
    if (dtMs <= 0) return;
    if (Minimap* minimap = Minimap::GetInstance()) {
        minimap->UpdateRoutes();
        minimap->UpdateRouteColor();
    }
    int32_t rx, ry, rw, rh;
    MapRect(rx, ry, rw, rh);
    frameOffsetX = zoom * float(rx);
    frameOffsetY = zoom * float(ry);
    mapW = zoom * float(rw);
    mapH = zoom * float(rh);
    // A press lasts one step: HandleTouch has to find the marker again while the finger stays
    // down.
    pressedMarker = nullptr;
    if (arrowPlayer) arrowPlayer->Update(dtMs);
}

// With mapW 960 and a level 4800 wide, k is 0.2, so world x 100 lies 20 units right of the map's
// origin. The ox argument is the draw offset, which stored markers leave out.
float GuiMapView::ScreenX(const Vec3& world, float ox) const {
    const float width = LevelWidth();
    const float k = width > 0 ? mapW / width : 0;
    return panX + pendingPanX - frameOffsetX + world.x * k + ox;
}

// World y grows upwards and screen y downwards, hence the minus. The scale comes from the width
// here too, which keeps both axes in proportion.
float GuiMapView::ScreenY(const Vec3& world, float oy) const {
    const float width = LevelWidth();
    const float k = width > 0 ? mapW / width : 0;
    return panY + pendingPanY - frameOffsetY - world.y * k + oy;
}

// Limits the pending pan so that a map larger than the view leaves no gap at its edges, and
// centres a smaller one. With x 0, viewW 480, mapW 960 and panX -100, a pending 150 is cut to 100,
// which puts the map's left edge exactly at the view's. The axes are handled separately.
void GuiMapView::FitPendingPan() {
    if (mapW > viewW)
        pendingPanX = std::max(x + viewW - mapW - panX, std::min(x - panX, pendingPanX));
    else
        pendingPanX = x + viewW * 0.5f - mapW * 0.5f - panX;
    if (mapH > viewH)
        pendingPanY = std::max(y + viewH - mapH - panY, std::min(y - panY, pendingPanY));
    else
        pendingPanY = y + viewH * 0.5f - mapH * 0.5f - panY;
}

void GuiMapView::SetZoom(float z) {
    zoom = z;
    // The old size must be read before it is overwritten, since the pan correction needs the
    // difference.
    const float oldW = mapW, oldH = mapH;
    int32_t rx, ry, rw, rh;
    MapRect(rx, ry, rw, rh);
    mapW = zoom * float(rw);
    mapH = zoom * float(rh);
    // Half the growth goes to each side, so the map's centre stays put: from 400 to 600 wide, the
    // left edge moves 100 to the left.
    panX -= (mapW - oldW) * 0.5f;
    panY -= (mapH - oldH) * 0.5f;
    frameOffsetX = zoom * float(rx);
    frameOffsetY = zoom * float(ry);
    // Fitting needs the new size and the corrected pan. The result is committed at once, together
    // with any drag still pending.
    FitPendingPan();
    panX += pendingPanX;
    panY += pendingPanY;
    pendingPanX = pendingPanY = 0;
}

// Fits the height only: a view 320 high and a picture 640 high give a zoom of 0.5, and a wide map
// may reach past the sides.
void GuiMapView::ZoomToFit() {
    int32_t rx, ry, rw, rh;
    // Without a map picture there is no height to fit: the zoom stays.
    SetZoom(MapRect(rx, ry, rw, rh) && rh > 0 ? viewH / float(rh) : zoom);
    BuildMarkers();
    pendingPanX = pendingPanY = 0;
    // Centres the map directly, replacing the edge limits that SetZoom applied.
    panY = y + viewH * 0.5f - mapH * 0.5f;
    panX = x + viewW * 0.5f - mapW * 0.5f;
}

void GuiMapView::CenterHalfZoom() {
    BuildMarkers();
    SetZoom(0.5f);
    pendingPanX = pendingPanY = 0;
    panX = x + viewW * 0.5f - mapW * 0.5f;
    panY = y + viewH * 0.5f - mapH * 0.5f;
    // Markers store screen positions, so the move above makes the earlier list stale.
    BuildMarkers();
}

// The quest found here does not move the view. It only serves a waiting routeRequest, and the view
// ends up fitted by ZoomToFit; the zoom of 1 remains only when there is no map picture.
void GuiMapView::CenterOnActiveQuest() {
    BuildMarkers();
    SetZoom(1.0f);
    Quest* focus = nullptr;
    for (Quest* quest : Quest::quests.Items()) {
        if (!quest->CanStart() || !quest->location) continue;
        // The first match in list order wins. An offered quest with a map icon counts even at an
        // NPC, other quests only when their location is not one.
        const bool offeredJob = quest->type == Quest::TypeOffered && quest->mapIcon >= 0;
        if ((offeredJob || !quest->IsLocationNpc()) && quest->location->IsEnabled()) {
            focus = quest;
            break;
        }
    }
    if (focus && routeRequest) {
        // Cleared first so that the request acts once. While no quest matches, it stays set for a
        // later call.
        routeRequest = false;
        if (IsInteractible(focus->location)) {
            // Set before the use, so that whatever the use starts already finds the route active.
            routeActive = true;
            InteractFromMap(focus->location);
        }
    }
    BuildMarkers();
    ZoomToFit();
}

// Pushes a marker and its close neighbours apart, half the missing distance each. If MarkerSpacing
// were 30, two markers with dx 10 and dy 4 would each move 10 sideways, leaving 30 between them.
// Neighbours are chosen from the marker's starting position, and shifts from several of them add
// up.
void GuiMapView::SeparateMarker(MapMarker& marker, bool nested) {
    const float px = marker.x, py = marker.y;
    std::vector<size_t> neighbours;
    for (size_t i = 0; i < markers.size(); ++i) {
        const MapMarker& m = markers[i];
        // The self test matters in the nested call, where the marker is already in the list. Map
        // icons in the list are not pushed, though one being added is still separated from the
        // other kinds.
        if (&m == &marker || m.kind == MapMarker::MapIconKind) continue;
        if (std::fabs(px - m.x) < NeighbourRange && std::fabs(py - m.y) < NeighbourRange)
            neighbours.push_back(i);
    }
    for (size_t n = neighbours.size(); n-- > 0;) {
        MapMarker& other = markers[neighbours[n]];
        const float dx = std::fabs(px - other.x), dy = std::fabs(py - other.y);
        // The push goes along the axis with the larger gap. Markers on the same spot have dx and
        // dy of 0 and part sideways, the one being placed going left.
        if (dx < MarkerSpacing && dx >= dy) {
            const float o = (MarkerSpacing - dx) * 0.5f;
            const float sign = px > other.x ? 1.0f : -1.0f;
            marker.x += sign * o;
            other.x -= sign * o;
        } else {
            const float o = (MarkerSpacing - dy) * 0.5f;
            const float sign = py > other.y ? 1.0f : -1.0f;
            marker.y += sign * o;
            other.y -= sign * o;
        }
        // A pushed neighbour is separated from its own neighbours once and no further, which
        // bounds the recursion. The list is not resized here, so the reference stays valid.
        if (!nested) SeparateMarker(other, true);
    }
}

void GuiMapView::AddMarkerAt(int32_t kind, float sx, float sy, Entity* object) {
    MapMarker marker{sx, sy, kind, object};
    SeparateMarker(marker, false);
    // A second pass looks for neighbours from the place the first one moved the marker to.
    if (kind == MapMarker::TriggerKind || kind == MapMarker::MapIconKind)
        SeparateMarker(marker, false);
    // Added only after the separation, so the marker does not count as its own neighbour.
    markers.push_back(marker);
}

// Stores the position without the draw offset, which DrawMarkers adds.
void GuiMapView::AddMarker(int32_t kind, const Vec3& world, Entity* object) {
    AddMarkerAt(kind, ScreenX(world), ScreenY(world), object);
}

// Starts from an empty list each time, because stored positions depend on pan and zoom. Insertion
// order matters, since each new marker pushes those already placed.
void GuiMapView::BuildMarkers() {
    Minimap* minimap = Minimap::GetInstance();
    // Runs first so that the icons read further down are current.
    if (minimap) minimap->Update();
    markers.clear();
    for (Quest* quest : Quest::quests.Items()) {
        if (quest->CanStart() && quest->IsLevelRequirementMet() &&
            quest->type == Quest::TypeOffered && quest->offered) {
            Entity* location = quest->location;
            if (IsInteractible(location)) {
                const bool hidden =
                    (location->GetFlags() & Entity::FlagHidden) || !location->IsAvailable();
                // A disabled giver is left out only during its active time of day; outside those
                // hours a disabled one keeps its marker.
                const auto* placed = dynamic_cast<const WorldObject*>(location);
                const bool disabled =
                    !location->IsEnabled() && placed && placed->IsActiveAtTimeOfDay();
                if (hidden || disabled) continue;
            }
            if (quest->mapIcon < 0) continue;
            // The marker carries the quest and not its location, because DrawMarkers and Tap cast
            // the object back to Quest.
            AddMarker(MapMarker::QuestKind, quest->GetLocationPosition(), quest);
        } else if (quest->state == Quest::StateRunning) {
            for (QuestStep* step : quest->steps) {
                if (step && step->state == QuestStep::StateActive && step->location)
                    AddMarker(MapMarker::StepKind, step->GetLocationPosition(), step);
            }
            // Positions are copied, so these markers do not refer to the spawned entity; the quest
            // is their object.
            for (Entity* spawned : quest->spawned)
                if (spawned) AddMarker(MapMarker::QuestKind, PositionOf(spawned), quest);
        }
    }
    // The hook is optional; an unset one counts as no tutorial.
    const bool tutorial = hooks.tutorialMode && hooks.tutorialMode();
    const World* world = World::GetInstance();
    const auto* player = world ? dynamic_cast<const Player*>(world->GetPlayer()) : nullptr;
    // The player's shown level (its level index counts from 0).
    const int32_t level = player ? player->level + 1 : 0;
    // Without a player the level is 0. A level index of 4 is compared as 5, the number the player
    // sees.
    if (!Quest::runningMainQuest && !tutorial && level >= MinTripLevel) {
        for (Trigger* trigger : Trigger::TripList)
            if (trigger && trigger->IsEnabled())
                AddMarker(MapMarker::TriggerKind, PositionOf(trigger), trigger);
    }
    // The level's campsites, where the player may rest, while no quest or tutorial holds it.
    if (const CampsiteRegistry* registry = CampsiteRegistry::GetInstance();
        registry && !Quest::runningMainQuest && !tutorial) {
        for (Entity* campsite : registry->GetCampsites())
            if (campsite && campsite->IsEnabled())
                AddMarker(MapMarker::CampsiteKind, PositionOf(campsite), campsite);
    }
    if (minimap) {
        // Keeps the index inside the icon array whatever count the minimap reports.
        const int32_t count = std::clamp(minimap->iconCount, 0, int32_t(minimap->icons.size()));
        for (int32_t i = 0; i < count; ++i) {
            const MinimapIconEntry& icon = minimap->icons[size_t(i)];
            // Takes only entries without an icon frame whose painter is a MapIcon. While
            // MapIcon::typeIndex is 0, none match.
            if (icon.iconFrame >= 0 || !icon.painter || MapIcon::typeIndex == 0 ||
                icon.painter->GetTypeIndex() != MapIcon::typeIndex)
                continue;
            AddMarker(MapMarker::MapIconKind, PositionOf(icon.painter), icon.painter);
        }
    }
    // Sorted last, since separation changes y. Markers lower on the screen are drawn later and
    // cover those above.
    std::sort(markers.begin(), markers.end(),
              [](const MapMarker& a, const MapMarker& b) { return a.y < b.y; });
}

void GuiMapView::DrawMarkers(int32_t ox, int32_t oy) {
    Sprite* marker = MarkerSprite();
    const SpriteBank* bank = SpriteBank::GetInstance();
    Sprite* common = bank ? bank->GetSprite(CommonEntry) : nullptr;
    for (const MapMarker& m : markers) {
        const float sx = m.x + float(ox), sy = m.y + float(oy);
        switch (m.kind) {
        case MapMarker::QuestKind: {
            auto* quest = dynamic_cast<Quest*>(m.object);
            if (!quest) break;
            // A pressed quest marker grows only if its giver can be used now, so the enlargement
            // tells the player that a tap will work.
            const bool pressed = pressedMarker == quest && IsUsableGiver(quest->location);
            quest->DrawMapMarker(sx, sy, pressed ? 0.75f : 0.5f, false);
            break;
        }
        case MapMarker::StepKind:
            if (marker) marker->PaintFrameF(StepFrame, sx, sy, 0);
            break;
        case MapMarker::TriggerKind:
        case MapMarker::CampsiteKind:
            if (common) {
                const float s = pressedMarker == m.object ? 0.75f : 0.5f;
                common->SetScale(s, s, 1);
                if (m.kind == MapMarker::TriggerKind) {
                    common->PaintFrameF(TriggerFrameA, sx, sy, 0);
                    common->PaintFrameF(TriggerFrameB, sx, sy, 0);
                } else {
                    common->PaintFrameF(CampsiteFrame, sx, sy, 0);
                }
                // The bank's sprite is shared, so the pressed scale must not stay on it for the
                // next painter.
                common->SetScale(0.5f, 0.5f, 1);
            }
            break;
        case MapMarker::MapIconKind:
            // The object paints itself; BuildMarkers skips entries without a painter, so the
            // pointer is set.
            m.object->PlaceMapIcon(int32_t(sx), int32_t(sy), 0.5f);
            break;
        default:
            break;
        }
    }
}

void GuiMapView::DrawRoute(int32_t ox, int32_t oy) {
    Minimap* minimap = Minimap::GetInstance();
    const float width = LevelWidth();
    // Guards the division below. The ratio is the inverse of the scale in ScreenX: a level 4800
    // wide on a map 960 wide gives 5 world units per interface unit.
    if (!minimap || mapW <= 0) return;
    // The map's origin and its scale in world units per interface unit.
    minimap->DrawRoutesOnMap(panX + pendingPanX - frameOffsetX + float(ox),
                             panY + pendingPanY - frameOffsetY + float(oy), width / mapW);
}

void GuiMapView::DrawPlayer(float ox, float oy) {
    const World* world = World::GetInstance();
    const auto* player = world ? dynamic_cast<const Player*>(world->GetPlayer()) : nullptr;
    // The cast is unchecked, so the HUD's marker sprite has to be a GlesSprite.
    auto* marker = static_cast<GlesSprite*>(MarkerSprite());
    if (!player || !marker) return;
    const Vec3& p = player->GetNodePosition();
    const Quat& q = player->GetNodeRotation();
    const float sx = ScreenX(p, ox), sy = ScreenY(p, oy);
    marker->PaintFrameF(PlayerFrame, sx, sy, 0);
    // The sine of the middle Euler angle. Near -1 or 1 the usual heading formula has both its
    // arguments close to zero, so the second formula takes over there.
    const float t = 2 * (q.x * q.z + q.y * q.w);
    float h;
    if (t >= -1 && t < 1 && std::cos(std::asin(t)) > 0.000005f)
        h = std::atan2(2 * (q.x * q.y - q.z * q.w), 1 - 2 * (q.y * q.y + q.z * q.z));
    else
        h = std::atan2(-2 * (q.x * q.y + q.z * q.w), 1 - 2 * (q.x * q.x + q.z * q.z));
    // Brings the heading into 0 to 2 Pi. A quarter turn about z (z and w both 0.7071) gives -Pi/2,
    // which becomes 3 Pi/2, and the arrow is turned by Pi - 3 Pi/2 = -Pi/2.
    if (h < 0) h += 2 * Pi;
    marker->SetRotation(0, 0, Pi - h);
    if (arrowPlayer)
        marker->PaintAnimFrameF(arrowPlayer->GetAnimation(), arrowPlayer->GetFrame(), sx, sy,
                                Centred);
    // Turned back because the same sprite paints the step, race and target frames.
    marker->SetRotation(0, 0, 0);
}

// Later layers cover earlier ones: picture, racers, markers, route target, player and then routes.
void GuiMapView::Draw(int32_t ox, int32_t oy) {
    ClearClipRect();
    const float fx = float(ox), fy = float(oy);
    if (Sprite* map = MapSprite()) {
        map->colour = tint;
        map->SetScale(zoom, zoom, 1);
        map->PaintFrameF(0, panX + pendingPanX - frameOffsetX + fx,
                         panY + pendingPanY - frameOffsetY + fy, 0);
        // The zoom must not stay on the map sprite for whatever else paints it.
        map->SetScale(1, 1, 1);
    }
    Sprite* marker = MarkerSprite();
    // Stays in force for the rest of the call, including the step markers and the player.
    if (marker) marker->SetScale(0.5f, 0.5f, 1);
    const MapRoutes* routes = MapRoutes::GetInstance();
    const RaceDef* race = routes ? routes->race : nullptr;
    if (race && race->isRunning && race->countdownMs == 0 && marker) {
        // Each place has its own frame, so racers beyond the last frame are not drawn.
        const int32_t shown = std::min(race->GetRacerCount(), RaceFrames);
        for (int32_t i = 0; i < shown; ++i) {
            Vec3 place;
            race->GetPlacePosition(uint32_t(i), place);
            marker->PaintFrameF(FirstRaceFrame + i, ScreenX(place, fx), ScreenY(place, fy),
                                Centred);
        }
    }
    // Rebuilt here so that markers follow the current pan, zoom and object positions.
    BuildMarkers();
    DrawMarkers(ox, oy);
    if (routes && routes->mapRouteTargetNode && marker)
        marker->PaintFrameF(RouteTargetFrame, ScreenX(routes->mapRouteTarget, fx),
                            ScreenY(routes->mapRouteTarget, fy), 0);
    DrawPlayer(fx, fy);
    DrawRoute(ox, oy);
}

// touchState is 0 with no finger held and 1 while one is. During a hold the drag stays in the
// pending pan; it is committed once the finger lifts.
void GuiMapView::HandleTouch() {
    TouchManager* touches = TouchManager::GetInstance();
    if (!touches) return;
    if (touchState == 0) {
        touchA = touches->FindTouchInRect(rect, TouchManager::Down);
        if (touchA) {
            touchState = 1;
            touchAId = touchA->pointer;
        }
    }
    // Only the call in which the held touch ends taps: the pressed marker stays until the next
    // Update (drawn enlarged), and touch handling that runs again before it acts no more.
    bool ended = false;
    if (touchState == 1) {
        touchB = touches->FindTouchInRectExcept(rect, TouchManager::Down, touchAId);
        // The touch object may have passed to another finger, so a changed id counts as the end of
        // the hold as well.
        if (touchA->pointer != touchAId ||
            (touchA->state & (TouchManager::Up | TouchManager::Cancel))) {
            touchState = 0;
            ended = true;
        }
        // With a second finger down no marker is picked, so a two-finger gesture does not press
        // one.
        if (!touchB) {
            // No early exit: the last match wins, which in the sorted list is the one drawn on
            // top. This also runs on the ending call, so a marker under the finger at release gets
            // the tap.
            for (const MapMarker& m : markers) {
                if (touchA->curX >= m.x - TapReach && touchA->curX < m.x + TapReach &&
                    touchA->curY >= m.y - TapReach && touchA->curY < m.y + TapReach)
                    pressedMarker = m.object;
            }
        }
    }
    if (touchState != 0) {
        // The limits are applied on every call of the hold, so a drag cannot pull the map's edge
        // into the view.
        FitPendingPan();
        return;
    }
    if (ended && pressedMarker) Tap(pressedMarker);
    if (pendingPanX != 0 || pendingPanY != 0) {
        panX += pendingPanX;
        panY += pendingPanY;
        pendingPanX = pendingPanY = 0;
    }
}

// Goes by the object's class and not by the marker's kind. The sound comes first and plays even
// when the object leads to no further action.
void GuiMapView::Tap(Entity* object) {
    if (SoundManager* sounds = SoundManager::GetInstance())
        sounds->PlaySound(Menu::SelectSound, 0, 0, 0);
    if (auto* quest = dynamic_cast<Quest*>(object)) {
        // A quest whose location is not interactible gets only the sound.
        if (IsInteractible(quest->location)) {
            routeActive = true;
            InteractFromMap(quest->location);
        }
    } else if (auto* campsite = dynamic_cast<Campsite*>(object)) {
        if (owner) owner->ShowMarkerText(Menu::Text(CampsiteText), nullptr);
        if (CampsiteRegistry* registry = CampsiteRegistry::GetInstance())
            registry->MarkVisited(campsite);
        // The hook is optional; the visit is recorded above whether or not it is set.
        if (hooks.selectCampsite) hooks.selectCampsite(campsite);
    } else if (auto* trigger = dynamic_cast<Trigger*>(object)) {
        // The owner receives the trigger pointer here, which is why ForgetObject has to reach the
        // owner too.
        if (owner) owner->ShowMarkerText(Menu::Text(trigger->GetMessageTextId()), trigger);
    }
}
