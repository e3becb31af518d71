#pragma once
// An oriented box that tells the level's scripts where the player goes (type "trigger"). The
// volume shape reports the player's position entering and leaving the box; the crossing shape
// reports the player passing into the box during a step, with the side it came from. A trip
// trigger is also a level exit: it knows the level to load and an arrival id, and after the new
// level's progress is read the trip trigger there with the same arrival id gets "OnStart".
#include "engine/core/PooledString.h"
#include "engine/core/Vec3.h"
#include "world/WorldObject.h"

#include <cstdint>
#include <memory>
#include <vector>

class CollisionBody;
class EntityScriptHooks;
class Player;

// What the game above provides: whether a cinematic runs, the deferred progress save (with its
// flag set), whether a level name from data may become a path (the trigger logs a refusal), and
// the switch to the level-change state. Unset: no cinematic, no save, every name accepted, no
// level change.
struct TriggerHooks {
    bool (*isCinematicActive)() = nullptr;
    void (*requestSave)() = nullptr;
    bool (*acceptsLevelName)(const char* name) = nullptr;
    void (*changeLevel)(const char* name) = nullptr;
};

class Trigger : public WorldObject {
public:
    static constexpr int32_t ShapeVolume = 0;
    static constexpr int32_t ShapeCrossing = 1;
    static constexpr int32_t NoArrivalId = -1;
    // Script events.
    static constexpr int32_t OnEnterEvent = 0;
    static constexpr int32_t OnExitEvent = 1;
    static constexpr int32_t OnEnterFrontEvent = 2;
    static constexpr int32_t OnEnterBackEvent = 4;
    static constexpr int32_t OnStartEvent = 6;
    // The test box's collision group, and the mask of its queries: every group.
    static constexpr uint32_t BoxGroup = 1;
    static constexpr uint32_t EveryGroupMask = 0x0FFFFFFF;

    explicit Trigger(const LevelTypeDesc* typeRecord = nullptr);
    // Leaves the trip list (only this trigger: the others of the level may outlive it).
    ~Trigger() override;

    // Reads the shape and its size, the trip keys, builds the box and the script hooks and joins
    // the update list. A shape other than volume or crossing leaves the trigger inert.
    void LoadProperties() override;
    // One test of the player against the box; nothing without a player or in a cinematic.
    void Update(uint32_t elapsedMs) override;
    const PooledString* GetTypeName() const override;
    // The common enabling, then the inside flag cleared (also when nothing changed).
    void SetEnabled(bool enable) override;

    // Starts the level change of a trip trigger: the arrival id waits for the next level, the
    // progress is saved and the level-change state takes over. A level name that is absolute or
    // has a ".." part is refused (logged) before anything of that happens.
    void LoadTargetLevel();
    // LoadTargetLevel on the first trip trigger whose level name equals name ignoring ASCII
    // case; nothing when none does.
    static void TripToLevel(const char* name);
    // After a level's progress is read: "OnStart" to the first trip trigger with the pending
    // arrival id, which is then forgotten, and a progress save. Without a match the id stays.
    static void FireArrival();

    bool IsInside() const { return inside; }
    const PooledString& GetLevelToLoad() const { return levelToLoad; }
    int32_t GetArrivalId() const { return arrivalId; }
    // A trip trigger's "Message": the text id the world map shows for it; -1 without one.
    int32_t GetMessageTextId() const { return messageTextId; }
    void SetMessageTextId(int32_t id) { messageTextId = id; }
    EntityScriptHooks* GetHooks() const { return hooks.get(); }
    const CollisionBody* GetBox() const { return box.get(); }

    static inline TriggerHooks gameHooks;
    // Every trip trigger, in the order their properties were read.
    static inline std::vector<Trigger*> TripList;
    // The arrival id of the trip that started the last level change; NoArrivalId when none
    // waits.
    static inline int32_t PendingArrivalId = NoArrivalId;
    // Where the player was when its latest update began, or where code that put it elsewhere
    // left it: the start of the crossing test's segment.
    static inline Vec3 ReferencePoint;
    // Writes the player's position as the reference point.
    static void MarkReferencePoint(const Player& player);
    // The World's player, which triggers, checkpoints and timers watch; null without one. Asked
    // each step, so that a player that goes is never used.
    static Player* WorldPlayer();

private:
    bool TestVolume(const Vec3& p);
    bool TestCrossing(const Vec3& p);

    int32_t shape = ShapeVolume;
    Vec3 size;
    std::unique_ptr<EntityScriptHooks> hooks;
    std::unique_ptr<CollisionBody> box;
    bool inside = false;
    PooledString levelToLoad;
    int32_t arrivalId = NoArrivalId;
    int32_t messageTextId = -1;
};
