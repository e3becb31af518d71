/*
 * Turns a level's circuit points into a course, spawns a mounted field on a start grid and runs
 * the race step by step. LoadProperties resolves the points and racer templates, and FinishInit
 * builds path and pathWidths, which share their indices. StartRace places the field and starts the
 * countdown; Update runs it down, releases the riders through StartRacers, then follows the player
 * along path, moves finished riders from runningRacers to arrivals and re-sorts the rest. racers
 * owns the spawned riders and mounts while the other two lists only point at them, so removing a
 * racer has to clear all three. A shared list of races with a field lets the static lookups find a
 * character's race.
 */
#include "game/objects/RaceDef.h"

#include "engine/core/Log.h"
#include "game/ai/AICharacter.h"
#include "game/ai/Npc.h"
#include "game/ai/paths/PathNode.h"
#include "game/characters/NPCDef.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/characters/Vehicle.h"
#include "game/characters/VehicleDef.h"
#include "game/objects/MapRoutes.h"
#include "game/objects/RaceMember.h"
#include "game/objects/Trigger.h"
#include "game/objects/camera/CameraController.h"
#include "game/objects/camera/CameraManager.h"
#include "game/script/EntityScriptHooks.h"
#include "scene/collision/CollisionQuery.h"
#include "sound/SoundManager.h"
#include "world/EntityProperty.h"
#include "world/LevelScene.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>

namespace {

// Races holding a spawned field, for the damage and death reports.
std::vector<RaceDef*>& FieldedRaces() {
    // The entries are plain pointers that own nothing. StartRace adds a race; StopRace and the
    // destructor take it out again.
    static std::vector<RaceDef*> races;
    return races;
}

// Does nothing for a race that is not listed, so StopRace and the destructor can both call it.
void Unlist(RaceDef* race) {
    auto& races = FieldedRaces();
    races.erase(std::remove(races.begin(), races.end(), race), races.end());
}

const char* NameOf(const Entity& e) {
    const PooledString* name = e.GetName();
    return name ? name->c_str() : "";
}

Vec3 PositionOf(const Entity* e) {
    const Vec3* p = e ? e->GetPosition() : nullptr;
    return p ? *p : Vec3{};
}

float Squared(const Vec3& a, const Vec3& b) {
    const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
    return x * x + y * y + z * z;
}

float FlatSquared(const Vec3& a, const Vec3& b) {
    const float x = a.x - b.x, y = a.y - b.y;
    return x * x + y * y;
}

bool IsPlayerKind(const Entity* e) {
    const auto* actor = dynamic_cast<const Actor*>(e);
    return actor && actor->GetKind() == Actor::Kind::Player;
}

// Id 0 stands for no object and is answered without a search.
Entity* FindEntity(uint32_t id) {
    LevelScene* scene = LevelScene::GetCurrent();
    return scene && id != 0 ? scene->entities.FindById(id) : nullptr;
}

void PlayUiSound(const char* label) {
    if (SoundManager* sound = SoundManager::GetInstance())
        sound->PlaySound(PooledString(label), Vec3{}, 0);
}

void SetPlayerControls(bool on) {
    if (PlayerController* controller = PlayerController::GetInstance()) controller->SetEnabled(on);
}

Vehicle* MountOf(const Actor* actor) {
    return actor ? dynamic_cast<Vehicle*>(actor->ridden) : nullptr;
}

// StartRace installs this as the vehicles' test for racing drivers. The player is not kept in
// racers, so the answer for the player is false.
bool IsRacingDriver(const Actor& driver) {
    return RaceDef::FindRaceOf(&driver) != nullptr;
}

} // namespace

RaceDef::RaceDef(const LevelTypeDesc* typeRecord) : WorldObject(typeRecord) {}

RaceDef::~RaceDef() {
    // A level unloaded during a race leaves no race running for the next one.
    if (isRunning) raceRunning = false;
    // FindRaceOf and ForgetObject go through the list and read every race in it, so a race must
    // not stay listed past its own life.
    Unlist(this);
    if (MapRoutes* routes = MapRoutes::GetInstance())
        if (routes->race == this) routes->race = nullptr;
}

const PooledString* RaceDef::GetTypeName() const {
    static const PooledString name("RaceDef");
    return &name;
}

void RaceDef::LoadProperties() {
    static const PooledString circuitName("CircuitPoints"), racersName("Racers"),
        winName("MinimumWinPosition"), countdownName("Countdown"), d0Name("distanceTrigger0"),
        d1Name("distanceTrigger1");
    // The embedded members read their own properties first.
    if (properties)
        for (EntityProperty& property : *properties) property.LoadEmbedded();
    // The hooks object is made even without a world, then with a null script host.
    World* world = World::GetInstance();
    hooks = std::make_unique<EntityScriptHooks>(world ? world->GetLuaHost() : nullptr);
    hooks->Bind(this);

    // The lists are cleared before they are filled, so loading again replaces the points and
    // templates and does not append to them.
    circuitPoints.clear();
    if (const EntityProperty* list = FindProperty(circuitName)) {
        for (uint32_t i = 0; i < list->GetCount(); ++i) {
            uint32_t id = 0;
            // An id that names nothing in the level is skipped, and the course then runs from the
            // point before it straight to the one after. circuitPoints therefore holds no null
            // pointer.
            if (GetLinkProperty(circuitName, id, i))
                if (Entity* point = FindEntity(id)) circuitPoints.push_back(point);
        }
    }
    racerTemplates.clear();
    if (const EntityProperty* list = FindProperty(racersName)) {
        for (uint32_t i = 0; i < list->GetCount(); ++i) {
            const auto* member = dynamic_cast<const RaceMember*>(list->GetObject(i));
            if (!member) continue;
            // A pair whose templates do not resolve is left out.
            Templates t{dynamic_cast<const NPCDef*>(member->driver),
                        dynamic_cast<const VehicleDef*>(member->vehicle)};
            // PlaceOnStartGrid uses both templates without checking them, so only complete pairs
            // may get into the list.
            if (t.driver && t.mount) racerTemplates.push_back(t);
        }
    }
    GetIntProperty(winName, minimumWinPosition);
    GetBoolProperty(countdownName, countdownProperty);
    float d = 0.0f;
    // Kept squared because the lateral distance it is compared with is squared too: a property of
    // 5 is stored as 25.
    if (GetFloatProperty(d0Name, d)) distanceTrigger0Sq = d * d;
    d = 0.0f;
    if (GetFloatProperty(d1Name, d)) distanceTrigger1Sq = d * d;
    flags |= FlagPropertiesLoaded;
}

void RaceDef::FinishInit() {
    Entity::FinishInit();
    BuildCourse();
}

// A null point gives the default position and a width of 1. Both arrays grow together here, which
// keeps pathWidths[i] the width at path[i].
void RaceDef::AppendCoursePoint(const Entity* point, bool keepOwnZ) {
    Vec3 p = PositionOf(point);
    float ground = 0.0f;
    const World* world = World::GetInstance();
    if (world && world->ProbeGroundHeight(p.x, p.y, ground))
        p.z = ground;
    else if (!keepOwnZ)
        p.z = 0.0f;
    path.push_back(p);
    pathWidths.push_back(point ? point->GetScale().x : 1.0f);
}

// Appends the route between two neighbouring circuit points, link by link. When an end is not a
// path node, or no route leads on, the walk just stops; the points added so far stay, and
// BuildCourse joins them to the next circuit point with a straight stretch.
void RaceDef::WalkNetwork(const Entity* from, const Entity* to) {
    const PathNode* goal = AsPathNode(to);
    const PathNode* current = AsPathNode(from);
    if (!goal || !current) return;
    const Entity* previous = nullptr;
    // A route that comes back to a node it has left would loop for ever: stop there.
    std::vector<const PathNode*> visited;
    while (current) {
        if (std::find(visited.begin(), visited.end(), current) != visited.end()) return;
        visited.push_back(current);
        const PathLink* link = current->FindRoute(goal, previous);
        if (!link) return;
        // A link without inner points contributes its two ends, so the end of one such link and
        // the start of the next repeat the same node. RemoveRepeatedPoints folds these pairs
        // later. A link with inner points contributes only those.
        if (link->points.empty()) {
            AppendCoursePoint(link->from, true);
            AppendCoursePoint(link->to, true);
        } else {
            for (const PolyLine* inner : link->points) AppendCoursePoint(inner, true);
        }
        if (link->to == goal) return;
        previous = current;
        current = AsPathNode(link->to);
    }
}

// Erases the earlier of two equal neighbours and looks at the same index again, so a run shrinks
// to its last point: A A A B becomes A B. The width that survives is that of the last point in the
// run.
void RaceDef::RemoveRepeatedPoints() {
    auto same = [](const Vec3& a, const Vec3& b) {
        return std::fabs(a.x - b.x) <= SamePointTolerance &&
               std::fabs(a.y - b.y) <= SamePointTolerance &&
               std::fabs(a.z - b.z) <= SamePointTolerance;
    };
    size_t i = 0;
    while (i + 1 < path.size()) {
        if (same(path[i], path[i + 1])) {
            path.erase(path.begin() + std::ptrdiff_t(i));
            // Erased at the same index as the point, or the widths would shift against the path.
            pathWidths.erase(pathWidths.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
}

// Circuit points A, B, C are appended as A, route, B, B, route, C, and the doubled B goes in
// RemoveRepeatedPoints. With fewer than two circuit points the path stays empty, and StartRace
// then refuses to start.
void RaceDef::BuildCourse() {
    path.clear();
    pathWidths.clear();
    const uint32_t saved = CollisionQuery::defaultFlagFilter;
    // The filter is shared by all collision queries. It is changed only while the ground is probed
    // for the course points, so nothing may return from this function before it is put back.
    CollisionQuery::defaultFlagFilter = CourseRayMask;
    for (size_t i = 0; i + 1 < circuitPoints.size(); ++i) {
        AppendCoursePoint(circuitPoints[i], false);
        WalkNetwork(circuitPoints[i], circuitPoints[i + 1]);
        AppendCoursePoint(circuitPoints[i + 1], false);
    }
    RemoveRepeatedPoints();
    // A saved value that already equals the course mask is replaced by the default mask; other
    // values are restored as they were.
    CollisionQuery::defaultFlagFilter = saved == CourseRayMask ? DefaultRayMask : saved;
}

bool RaceDef::IsTutorial() const {
    return gameHooks.isTutorial && gameHooks.isTutorial();
}

void RaceDef::Fire(int32_t event) {
    if (hooks) hooks->Fire(event);
}

// The order matters: an old field goes first, the new riders and mounts must exist before they can
// be mounted, and the race is listed once its field is there. The riders get their path only when
// the countdown ends.
void RaceDef::StartRace() {
    // A course of fewer than two points gives the grid no direction.
    if (circuitPoints.empty() || path.size() < 2) return;
    Vehicle::isRacingDriver = &IsRacingDriver;
    // An earlier field still listed goes first.
    if (!racers.empty() || isRunning) StopRace();
    // StopRace is skipped for an idle race without racers, yet such a race may still hold the
    // player in arrivals from its last run, so the lists are cleared here as well.
    arrivals.clear();
    runningRacers.clear();
    // The player starts at path[0], so the first point to head for is path[1], which is index 2 in
    // this count.
    playerPathIndex = 2;
    trigger0Fired = trigger1Fired = 0;
    PlaceOnStartGrid();
    for (const Racer& r : racers)
        if (r.rider && r.mount) r.rider->Mount(r.mount);
    countdownMs = CountdownMs;
    isRunning = 1;
    raceRunning = true;
    // A race that ended without racers can still be listed; the search keeps it from being entered
    // twice.
    if (std::find(FieldedRaces().begin(), FieldedRaces().end(), this) == FieldedRaces().end())
        FieldedRaces().push_back(this);
    if (MapRoutes* routes = MapRoutes::GetInstance()) routes->race = this;
    SetUpdating(true);
    LogPrintf("Race \"%s\": %zu riders on the grid, the countdown runs", NameOf(*this),
              racers.size());
    if (!IsTutorial() && gameHooks.startFade) gameHooks.startFade(FadeDirection, FadeMs, FadeValue);
}

// Fills the grid row by row in template order and gives the player the slot after the last
// template. A start point with an x scale of 10 gives a width of 12 and a spacing of 3, so a row
// holds five slots at -6, -3, 0, 3 and 6, and the next row lies 4.5 further back. Needs a circuit
// point and two path points, which StartRace has checked.
void RaceDef::PlaceOnStartGrid() {
    const float width = 1.2f * circuitPoints.front()->GetScale().x;
    const float spacing = std::min(0.25f * width, 3.0f);
    // The grid direction is flat: height is left out, so a slope at the start does not tilt the
    // slots.
    Vec3 d{path[1].x - path[0].x, path[1].y - path[0].y, 0.0f};
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    if (length > 0.0f) d = {d.x / length, d.y / length, 0.0f};
    const Vec3 left{-d.y, d.x, 0.0f}, back{-d.x, -d.y, 0.0f};
    const Vec3 origin = path[0];
    // b counts backwards from the start point, so its negative start puts the first row half a
    // width ahead of path[0].
    float a = -0.5f * width, b = -0.5f * width;
    auto slot = [&] {
        return Vec3{origin.x + a * left.x + b * back.x, origin.y + a * left.y + b * back.y,
                    origin.z};
    };
    auto next = [&] {
        a += spacing;
        if (a > 0.5f * width) {
            a = -0.5f * width;
            b += 1.5f * spacing;
        }
    };
    World* world = World::GetInstance();
    for (const Templates& t : racerTemplates) {
        const Vec3 at = slot();
        Racer r;
        if (world) {
            // The race owns both new objects through the Racer record. DespawnRacers deletes them,
            // unless RemoveRacer has handed them to the world's destroy queue before.
            r.mount = new Vehicle();
            r.mount->SpawnAt(t.mount, at);
            r.mount->PlaceAt(at, d, false);
            r.mount->Stop();
            auto* npc = new Npc();
            npc->SpawnAt(t.driver, at);
            r.rider = npc;
            // Racers of one template should not share a name; the draws are bounded in case
            // the list repeats names.
            if (t.driver->nameTextIds.size() >= racerTemplates.size()) {
                // The new rider is not in racers yet, so it is compared only with those spawned
                // before it. After the last draw a repeated name is accepted.
                for (int32_t n = 0; n < MaxNameRerolls; ++n) {
                    const bool taken =
                        std::any_of(racers.begin(), racers.end(), [&](const Racer& o) {
                            return o.rider && o.rider->nameTextId == npc->nameTextId;
                        });
                    if (!taken) break;
                    npc->RollNameTextId();
                }
            }
            racers.push_back(r);
        }
        next();
    }
    Player* player = Trigger::WorldPlayer();
    if (!player) return;
    // A player without a mount is not moved to the grid, but still loses the controls below.
    if (Vehicle* mount = MountOf(player)) {
        mount->Stop();
        player->SetMountPosition(slot());
        player->SetMountDirection(d);
    }
    if (CameraManager* cameras = CameraManager::GetInstance())
        if (CameraController* controller = cameras->GetActiveController()) {
            // The camera's target lies 100 units along the start direction, measured from the race
            // object's own position and not from the player.
            const Vec3 at = PositionOf(this);
            controller->SetLookAtTarget({at.x + 100.0f * d.x, at.y + 100.0f * d.y, at.z}, 0, 0.25f,
                                        true, false);
        }
    // The controls stay off until StartRacers or EndRace turns them on again; StopRace alone does
    // not.
    SetPlayerControls(false);
    Trigger::MarkReferencePoint(*player);
}

// Runs once per race, when the countdown ends. runningRacers begins in grid order and is sorted by
// the first racing step. Records whose rider has left the level are passed over.
void RaceDef::StartRacers() {
    for (const Racer& r : racers) {
        if (!r.rider) continue;
        r.rider->SetPath(this, path, true);
        runningRacers.push_back(r.rider);
    }
    SetPlayerControls(true);
    if (MapRoutes* routes = MapRoutes::GetInstance()) routes->SetRoutePoints(path);
    LogPrintf("Race \"%s\": under way, %zu riders on the course", NameOf(*this),
              runningRacers.size());
}

// Projects p onto the line from path[k - 2] to path[k - 1]; k must lie between 1 and the path's
// size. From (0,0,0) to (10,0,0) a player at (9,3,0) has the foot point (9,0,0), so lateral is 9
// and the result is 1, which is within PassedSquared. The foot point is not clamped to the
// segment, and for k = 1 the first segment serves, measured to path[0].
float RaceDef::MeasurePlayerProgress(const Vec3& p, uint32_t k, float* lateral) const {
    const Vec3 s = k > 1 ? path[k - 2] : path[0];
    const Vec3 e = k > 1 ? path[k - 1] : path[1];
    const Vec3 f = path[k - 1];
    const double dx = double(e.x) - s.x, dy = double(e.y) - s.y, dz = double(e.z) - s.z;
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Stays zero for a segment without length, which avoids a division by zero and puts the foot
    // point on its start.
    Vec3 u{};
    if (length > 0.0) u = {float(dx / length), float(dy / length), float(dz / length)};
    const float t = (p.x - s.x) * u.x + (p.y - s.y) * u.y + (p.z - s.z) * u.z;
    const Vec3 q{s.x + t * u.x, s.y + t * u.y, s.z + t * u.z};
    if (lateral) *lateral = Squared(q, p);
    return Squared(q, f);
}

// Tests the target and the two points after it, so a player who cut past a point still gets on.
// The index rises by only one per call: at 5, being level with the point for 6 gives 6 now, and 7
// with the next call if that still holds.
void RaceDef::UpdatePlayerProgress(Actor& player) {
    const auto count = uint32_t(path.size());
    if (MapRoutes* routes = MapRoutes::GetInstance()) routes->FindNearestRoutePoint();
    const Vec3 p = PositionOf(&player);
    for (uint32_t j = 0; j < 3; ++j) {
        const uint32_t k = playerPathIndex + j;
        // With 10 course points the last one tested is path[8], at k = 9. Passing it raises the
        // index to 10, which counts as the end of the course.
        if (k >= count) break;
        float lateral = 0.0f;
        const float along = MeasurePlayerProgress(p, k, j == 0 ? &lateral : nullptr);
        if (j == 0) {
            // The two distances form an inner and an outer limit, each event firing once per
            // excursion. Leaping past the outer limit fires only the second event; the first can
            // still follow on the way back, between the limits.
            if (lateral >= distanceTrigger1Sq) {
                if (!trigger1Fired) {
                    trigger1Fired = 1;
                    Fire(OnExit2Event);
                }
            } else if (lateral >= distanceTrigger0Sq) {
                if (!trigger0Fired) {
                    trigger0Fired = 1;
                    Fire(OnExitEvent);
                }
            } else {
                // Both flags are cleared only inside the inner limit, so a player hovering around
                // the outer one does not fire the event again and again.
                trigger0Fired = trigger1Fired = 0;
            }
        }
        // While the outer event is pending no point counts as passed, so a player who strayed must
        // come back within the inner limit to make progress.
        if (along <= PassedSquared && !trigger1Fired) {
            ++playerPathIndex;
            break;
        }
    }
    if (playerPathIndex >= count) {
        // playerRank is the one counted in the previous step and starts at 0: a minimum of 3 wins
        // with ranks 0, 1 and 2. Update stops calling this method once the index reaches count, so
        // the outcome fires here once.
        const bool won = IsTutorial() || playerRank < uint32_t(std::max(minimumWinPosition, 0));
        // Logged first: the outcome's script may end the race and let the field go.
        LogPrintf("Race \"%s\": the player arrives in place %u of %zu, %s", NameOf(*this),
                  playerRank + 1, racers.size() + 1, won ? "won" : "lost");
        Fire(won ? OnWinEvent : OnLossEvent);
        arrivals.push_back(&player);
    } else {
        // Counted afresh over racers and not runningRacers, so riders who have already arrived
        // still count. On the same target point only a strictly nearer rider is ahead; a tie
        // favours the player.
        playerRank = 0;
        const Vec3 target = path[playerPathIndex - 1];
        const float own = FlatSquared(p, target);
        for (const Racer& r : racers) {
            if (!r.rider) continue;
            const auto index = uint32_t(std::max(r.rider->pathIndex, 0));
            if (index > playerPathIndex ||
                (index == playerPathIndex && FlatSquared(PositionOf(r.rider), target) < own))
                ++playerRank;
        }
    }
    playerLastPosition = p;
}

// Works in two phases: down to 999 ms only the countdown runs, after that the race. From 4000 the
// tick sounds on entering 3, 2 and 1 seconds, and the start sound comes at 999.
void RaceDef::Update(uint32_t elapsedMs) {
    if (!isRunning) return;
    const auto step = int32_t(elapsedMs);
    if (countdownMs > 999) {
        const int32_t before = countdownMs;
        countdownMs -= step;
        if (countdownMs <= 999) {
            PlayUiSound("sfx_ui_race_start");
            StartRacers();
            if (MapRoutes* routes = MapRoutes::GetInstance()) routes->questRouteActive = false;
            // Fired after StartRacers, so the script finds the riders already on the course.
            Fire(OnStartEvent);
        } else if (before / 1000 != countdownMs / 1000) {
            PlayUiSound("sfx_ui_race_countdown");
        }
        return;
    }
    // The last second runs on during the race, because the HUD shows its start text for as long as
    // this is above zero.
    if (countdownMs > 0) countdownMs -= step;

    const auto count = uint32_t(path.size());
    Player* player = Trigger::WorldPlayer();
    if (player && playerPathIndex < count) UpdatePlayerProgress(*player);

    bool anyOnCourse = false;
    // The player was handled first, so in a shared step the player enters arrivals before the
    // riders. Riders arriving together follow in the order of the last standings.
    for (auto it = runningRacers.begin(); it != runningRacers.end();) {
        if ((*it)->IsPathFinished()) {
            arrivals.push_back(*it);
            LogPrintf("Race \"%s\": a rider arrives in place %zu", NameOf(*this), arrivals.size());
            it = runningRacers.erase(it);
        } else {
            anyOnCourse = true;
            ++it;
        }
    }

    // Once the player is through, the race runs on until the last rider has arrived. The field
    // itself stays until StopRace.
    if (playerPathIndex >= count) {
        if (!anyOnCourse) {
            isRunning = 0;
            if (MapRoutes* routes = MapRoutes::GetInstance()) routes->questRouteActive = true;
            return;
        }
    } else if (arrivals.size() >= size_t(std::max(minimumWinPosition, 0))) {
        Fire(IsTutorial() ? OnWinEvent : OnLossEvent);
    }
    if (runningRacers.size() >= 2)
        std::stable_sort(runningRacers.begin(), runningRacers.end(), &RaceDef::RanksAhead);
}

// A higher pathIndex wins whatever the distance; on equal indices the rider nearer to
// path[pathIndex - 1] is ahead. An index past the path counts as distance 0. Equal riders give
// false both ways, as the sort requires.
bool RaceDef::RanksAhead(const AICharacter* a, const AICharacter* b) {
    if (a->pathIndex != b->pathIndex) return a->pathIndex > b->pathIndex;
    auto toTarget = [](const AICharacter* c) {
        const auto i = size_t(std::max(c->pathIndex - 1, 0));
        return i < c->path.size() ? Squared(PositionOf(c), c->path[i]) : 0.0f;
    };
    return toTarget(a) < toTarget(b);
}

bool RaceDef::GetRacerPlace(const Entity* racer, int32_t& place) const {
    place = int32_t(std::find(runningRacers.begin(), runningRacers.end(), racer) -
                    runningRacers.begin());
    // Makes room for the player in the count. With playerRank 1 the first running racer keeps
    // place 0 and answers false, while the second moves from 1 to 2 and answers true.
    if (uint32_t(place) >= playerRank) ++place;
    return playerRank <= uint32_t(place);
}

bool RaceDef::GetPlacePosition(uint32_t place, Vec3& out) const {
    out = {};
    if (place < arrivals.size()) {
        out = PositionOf(arrivals[place]);
        return false;
    }
    if (place == playerRank) {
        out = PositionOf(Trigger::WorldPlayer());
        return true;
    }
    const auto count = uint32_t(path.size());
    // Running racers beyond the player's place sit one index lower, as the player is not in their
    // list. With one arrival and playerRank 2, place 3 becomes 2 and then index 1. After the
    // player's arrival there is no gap to close.
    if (place > playerRank && playerPathIndex < count) --place;
    const size_t i = place - arrivals.size();
    if (i >= runningRacers.size()) return false;
    out = PositionOf(runningRacers[i]);
    return false;
}

// Compares addresses only. A mount is still found after its rider has left, since the record
// remains.
RaceDef* RaceDef::FindRaceOf(const Entity* racerOrMount) {
    if (!racerOrMount) return nullptr;
    for (RaceDef* race : FieldedRaces())
        for (const Racer& r : race->racers)
            if (r.rider == racerOrMount || r.mount == racerOrMount) return race;
    return nullptr;
}

void RaceDef::ForgetObject(const Entity* leaving) {
    if (!leaving) return;
    for (RaceDef* race : FieldedRaces()) {
        auto& running = race->runningRacers;
        running.erase(std::remove(running.begin(), running.end(), leaving), running.end());
        auto& arrived = race->arrivals;
        arrived.erase(std::remove(arrived.begin(), arrived.end(), leaving), arrived.end());
        // The record stays with a null in it, so code that goes through racers has to check rider
        // and mount before using them.
        for (Racer& r : race->racers) {
            if (r.rider == leaving) r.rider = nullptr;
            if (r.mount == leaving) r.mount = nullptr;
        }
    }
}

void RaceDef::NotifyRacerHit(const Entity*, const Entity* attacker) {
    if (IsPlayerKind(attacker)) Fire(OnRacerHitByPlayerEvent);
}

void RaceDef::RemoveRacer(const Entity* racer, const Entity* killer) {
    if (!racer) return;
    auto it = std::find_if(racers.begin(), racers.end(), [&](const Racer& r) {
        return r.rider == racer || (r.mount && r.mount == racer);
    });
    if (it == racers.end()) return;
    // Copied because the erase invalidates the iterator, and both pointers are needed afterwards.
    const Racer gone = *it;
    racers.erase(it);
    runningRacers.erase(std::remove(runningRacers.begin(), runningRacers.end(), gone.rider),
                        runningRacers.end());
    // No list keeps a character queued for destruction.
    arrivals.erase(std::remove(arrivals.begin(), arrivals.end(), gone.rider), arrivals.end());
    if (World* world = World::GetInstance()) {
        if (gone.rider) world->QueueDestroy(gone.rider);
        if (gone.mount) world->QueueDestroy(gone.mount);
    }
    // Fired last, when the lists no longer hold the racer, since the script may end the race.
    if (IsPlayerKind(killer)) Fire(OnRacerKillByPlayerEvent);
}

void RaceDef::DespawnRacers() {
    World* world = World::GetInstance();
    std::vector<Racer> going;
    // Emptying racers first means that a ForgetObject call during the despawn finds no record here
    // to change while the loop runs over them.
    going.swap(racers);
    for (const Racer& r : going) {
        if (auto* npc = dynamic_cast<Npc*>(r.rider)) {
            if (world) world->RemoveNpc(npc);
            npc->Despawn();
        }
        delete r.rider;
        if (r.mount) r.mount->Despawn();
        delete r.mount;
    }
}

// Also called by StartRace to clear an old field, so it leaves the player's controls alone.
void RaceDef::StopRace() {
    if (MapRoutes* routes = MapRoutes::GetInstance())
        if (routes->race == this) routes->race = nullptr;
    DespawnRacers();
    // These lists still point at the riders just deleted, so they have to be emptied before
    // anything reads them.
    runningRacers.clear();
    arrivals.clear();
    isRunning = 0;
    raceRunning = false;
    countdownMs = 0;
    Unlist(this);
    SetUpdating(false);
}

void RaceDef::EndRace() {
    StopRace();
    SetPlayerControls(true);
    // The controller's halt also ends the auto-gallop that would spur the horse on again.
    if (PlayerController* controller = PlayerController::GetInstance())
        controller->StopRiddenVehicle();
    if (MapRoutes* routes = MapRoutes::GetInstance()) routes->ClearMapRoute();
}
