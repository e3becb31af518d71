#pragma once
// The level being played: the scene of its objects with the World's own lists: the objects to
// update each logic step and to draw each frame, the characters, the map icons, the campsites
// and the lost-room doors. It makes every level object through the object class table and gives
// every type name its index. One World is current at a time.
//
// The level data's members are defined in world/World.cpp; the members that drive the game's
// managers of a level (setting up and tearing down, the frame, the destroy queue) are defined
// above the game rules, in game/level. The World tells the game's screens of a departing object
// or level through WorldObjectEnvironment.
#include "engine/core/InstanceHolder.h"
#include "engine/core/Vec3.h"
#include "world/AmbientMapTexture.h"
#include "world/EntityTable.h"
#include "world/LevelScene.h"
#include "world/ObjectList.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CameraNode;
class CampsiteRegistry;
class Entity;
class GroupManager;
class KeyValueTable;
class LensFlare;
class LostRoomRegistry;
class LuaManager;
class MusicManager;
class PathNetwork;
class RenderScene;
class SoulPool;
class TrailManager;
class WorldObject;
class WritableStream;
struct CameraSettings;
struct RayHitData;

class World : public LevelScene, public InstanceHolder<World> {
public:
    using InstanceHolder<World>::GetInstance;

    // The level paths whose position is the level index.
    static constexpr size_t LevelPathCount = 7;
    static const std::array<const char*, LevelPathCount> LevelPaths;
    // The pass budget of a loading step, in ms.
    static constexpr uint32_t LoadingStepBudgetMs = 30;

    World();
    // Deletes the level: its managers, its objects and its scene.
    ~World() override;

    // Set-up, in the order the loading state drives it: LoadLevel in one frame, Init in the
    // next, then InitLevelStep and FinishLevelStep once per frame until each reports true.
    // A path that does not open, is absolute, holds ".." or is damaged is logged and leaves an
    // empty level.
    void LoadLevel(const char* path);
    void Init();
    bool InitLevelStep();
    bool FinishLevelStep();
    // The entity states into the table, and the script globals and music state under
    // "levelScript"; with destroyQueued the destroy queue is emptied first.
    void SaveLevelState(KeyValueTable& table, bool destroyQueued);
    // Always empties the destroy queue first.
    void LoadLevelState(KeyValueTable& table);
    // Frees what can be rebuilt: script garbage, unused pooled strings, the shader compiler,
    // the entity and group indexes.
    void PurgeUnused();
    // On the high-quality profiles, the entity named name + "_ipad2"; else null.
    Entity* FindHighDetailVariant(const PooledString& name);

    // One logic step (the logic itself only when runLogic and not paused) and one frame.
    void Update(bool runLogic);
    void Render();
    void AddNpc(Entity* npc);
    void AddVehicle(Entity* vehicle);
    void RemoveNpc(Entity* npc);
    void RemoveVehicle(Entity* vehicle);
    // Moves the object to the end of the destroy queue.
    void QueueDestroy(Entity* object);
    // Destroys the object at once, as the destroy queue would.
    void DestroyNow(Entity* object) {
        if (object) DestroyObject(object);
    }
    // Destroys at most one queued object, preferring objects the camera does not see.
    void UpdateDestroyQueue();
    // Destroys every queued object but the vehicle the player rides.
    void DestroyAllQueued();
    void HideCharacters();
    void HideVehicles();
    // Advances the playing movies and the script threads one step at a time while skip stays
    // true; stops when no script thread is active or after MaxFastForwardSteps (logged).
    void FastForwardCutscene(bool& skip);
    static constexpr uint32_t MaxFastForwardSteps = 10000;
    // The destroy queue: a culled object at least this far from the camera goes, as does a
    // culled dead character after this long; past this many entries it hides the farthest.
    static constexpr float DestroyDistance = 150.0f;
    static constexpr int32_t DeadTimeLimitMs = 5000;
    static constexpr size_t QueueHideThreshold = 4;
    static constexpr int32_t DefaultLogicStepMs = 40;
    // While scripts are fast-forwarded (ScriptSkipping).
    static bool IsSkipping();
    bool ProbeGroundHeight(float x, float y, float& z) const;
    bool ProbeGroundNear(const Vec3& point, float& z, Vec3& normal, uint32_t& flags) const;
    bool FindIndoorAreaAt(const Vec3& point, bool activateFog) const;
    void WarpToCheckpoint(int32_t step, int32_t mode);
    void SetVisibleById(uint32_t id, bool visible);
    void ResetParticleBuffers();
    void WriteDrawListState(WritableStream& stream) const;
    static void WriteEmptyObjectList(WritableStream& stream);

    const std::string& GetLevelName() const { return levelName; }
    int32_t GetLevelIndex() const { return levelIndex; }
    Entity* GetPlayer() const { return player; }
    // The camera made for the level at its load, on the player.
    CameraSettings* GetDefaultCamera() const { return defaultCamera.get(); }
    void SetPlayer(Entity* object) { player = object; }
    LuaManager* GetLuaHost() const { return luaHost.get(); }
    RenderScene* GetRenderScene() const { return renderScene.get(); }
    CameraNode* GetCamera() const { return camera.get(); }
    PathNetwork* GetRoadNetwork() const { return roadNetwork.get(); }
    GroupManager* GetGroupManager() const { return groupManager.get(); }
    size_t GetUrbanNetworkCount() const { return urbanNetworks.size(); }
    PathNetwork* GetUrbanNetwork(size_t index) const;
    const EntityTable<Entity>& GetCheckpoints() const { return checkpoints; }
    EntityTable<Entity>& GetCheckpoints() { return checkpoints; }
    void SetCurrentCheckpoint(Entity* checkpoint) { currentCheckpoint = checkpoint; }
    Entity* GetCurrentCheckpoint() const { return currentCheckpoint; }
    AmbientMapTexture& GetAmbientMapTexture() { return ambientMapTexture; }
    // Soft, medium, hard.
    const std::array<Entity*, 3>& GetShakeEffects() const { return shakeEffects; }
    std::array<Entity*, 3>& GetShakeEffects() { return shakeEffects; }

    // The object of the class the record's type name names, a plain entity for other names;
    // never null. Gives the name its type index on first use.
    Entity* CreateObject(const LevelTypeDesc* type) override;
    // On an empty type index map: "null" 0, then deco 2, player 3, camera 4, marker 5, npc 6,
    // interactible 7, mapIcon 8, vehicle 9; sets the classes' index variables that exist now.
    static void RegisterBuiltinTypeIndices();

    // On: the object moves to the end of the list; off: its first entry leaves. Null is ignored.
    void SetInUpdateList(WorldObject* object, bool on);
    void SetInDrawList(WorldObject* object, bool on);

    ObjectList updateList;
    ObjectList drawList;
    std::vector<Entity*> characters;
    std::vector<Entity*> vehicles;
    std::vector<Entity*> destroyQueue;
    std::vector<Entity*> indoorAreas;
    std::vector<Entity*> mapIcons;
    std::vector<Entity*> campsites;
    std::vector<Entity*> lostRoomDoors;
    // Set while the game is suspended; gates the logic of Update.
    bool paused = false;
    // The application's current logic-step length; the gameplay state keeps it up to date.
    int32_t logicStepMs = DefaultLogicStepMs;

private:
    // Destroys a queued object as the queue does: an NPC leaves and despawns, a vehicle
    // despawns, anything else leaves the entity table; then it is deleted.
    void DestroyObject(Entity* object);
    // Takes a departing object out of every list, table, movie and group and clears the
    // World's pointers to it.
    void ForgetObject(Entity* object);
    // The logic block of Update: interactions, groups, particles, movies, the update list and
    // the per-step managers.
    void RunLogic();
    // The first pass of UpdateDestroyQueue; true when it destroyed an entry.
    bool DestroyFirstGone();
    // The second pass: hides the entry to destroy next.
    void HideFarthestQueued();
    void GroupUrbanNodes();

    std::string levelName;
    int32_t levelIndex = 0;
    std::vector<std::unique_ptr<PathNetwork>> urbanNetworks;
    std::unique_ptr<PathNetwork> roadNetwork;
    std::unique_ptr<GroupManager> groupManager;
    Entity* player = nullptr;
    std::unique_ptr<LuaManager> luaHost;
    std::unique_ptr<RenderScene> renderScene;
    std::unique_ptr<CameraNode> camera;
    Entity* currentCheckpoint = nullptr;
    EntityTable<Entity> checkpoints;
    std::vector<Entity*> urbanNodes; // between Init and the first pass
    std::unique_ptr<LensFlare> lensFlare;
    std::array<Entity*, 3> shakeEffects{};
    std::unique_ptr<CameraSettings> defaultCamera;
    // The current ambient-map texture while the World lives.
    AmbientMapTexture ambientMapTexture;
    uint32_t initCursor = 0;
    uint32_t finishCursor = 0;
    bool loaded = false; // the level file was read
};

// Whether the object's type index is that of "npc", "player" or "vehicle"; false for null.
bool IsCharacter(const Entity* object);
