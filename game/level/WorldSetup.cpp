// The World's setting-up and tearing-down: loading the level file, making and destroying the
// managers of a level in their order, the loading passes, and the level state in saves.
#include "world/World.h"

#include "engine/core/FilePath.h"
#include "engine/core/FileStream.h"
#include "engine/core/KeyValue.h"
#include "engine/core/KeyValueTable.h"
#include "engine/core/Log.h"
#include "engine/core/MemLinkStream.h"
#include "engine/core/MemoryStream.h"
#include "engine/core/Quat.h"
#include "engine/core/StateDataRegistry.h"
#include "engine/core/StringPool.h"
#include "engine/core/System.h"
#include "fx/effects/EffectManager.h"
#include "fx/effects/ModelInstancePool.h"
#include "fx/effects/TrailManager.h"
#include "fx/particles/ParticleManager.h"
#include "game/ai/paths/GroupManager.h"
#include "game/ai/paths/PathNetwork.h"
#include "game/ai/paths/PathNode.h"
#include "game/ai/paths/PathRoadIntersection.h"
#include "game/ai/paths/PathUrban.h"
#include "game/ai/population/ProcTaxiDestination.h"
#include "game/characters/CharacterDef.h"
#include "game/characters/PlayerController.h"
#include "game/characters/Vehicle.h"
#include "game/characters/actor/ActorStateCollection.h"
#include "game/combat/AimTarget.h"
#include "game/combat/DamageReceiver.h"
#include "game/combat/ProjectilePool.h"
#include "game/level/GameScriptFunctions.h"
#include "game/objects/AmbientMap.h"
#include "game/objects/CampsiteRegistry.h"
#include "game/objects/Cover.h"
#include "game/objects/FogManager.h"
#include "game/objects/InDoorArea.h"
#include "game/objects/Interactible.h"
#include "game/objects/LensFlare.h"
#include "game/objects/LevelDef.h"
#include "game/objects/LostRoomRegistry.h"
#include "game/objects/NPCSpawnArea.h"
#include "game/objects/PointLight.h"
#include "game/objects/SoulPool.h"
#include "game/objects/camera/CameraEffect.h"
#include "game/objects/camera/CameraManager.h"
#include "game/objects/camera/CameraSettings.h"
#include "game/quests/AchievementManager.h"
#include "game/quests/Inventory.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestStep.h"
#include "game/script/LuaManager.h"
#include "gui/FloatingTextManager.h"
#include "render/driver/DeviceProfile.h"
#include "render/driver/RenderTargetBase.h"
#include "render/driver/Renderer.h"
#include "render/driver/SplitString.h"
#include "scene/animation/AnimationCache.h"
#include "scene/collision/CollisionGeometryCache.h"
#include "scene/collision/CollisionWorld.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/RenderScene.h"
#include "scene/graph/SceneBatch.h"
#include "scene/models/MeshData.h"
#include "scene/models/ModelManager.h"
#include "sound/MusicManager.h"
#include "world/CameraTarget.h"
#include "world/Entity.h"
#include "world/PlaceholderTextTable.h"
#include "world/TypeIndexMap.h"
#include "world/WorldObjectEnvironment.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace {

// The delimiters of a level path; its second piece names the level.
constexpr char LevelPathDelimiters[] = "/.";
// The empty box that corners extend.
constexpr float LargeExtent = 3.4028235e38f;
// The scene: its forward and up axes, light limits and culling radius limit.
constexpr Vec3 SceneForward{0.0f, -1.0f, 0.0f};
constexpr Vec3 SceneUp{0.0f, 0.0f, 1.0f};
constexpr std::array<int32_t, RenderScene::LightListCount> SceneLightLimits{6, 0, 2};
constexpr float SceneCullRadiusLimit = 100000000.0f;
// The scene camera: a half turn about z times a quarter turn about x, a quarter turn of
// field of view, near and far planes.
constexpr Quat CameraStartRotation{0.0f, 0.70710678f, 0.70710678f, 0.0f};
constexpr float CameraFieldOfView = 0.7853982f;
constexpr float CameraNearPlane = 0.5f;
constexpr float CameraFarPlane = 10000.0f;
// The level's default camera: type, field of view, offsets and interpolation speed.
constexpr int32_t DefaultCameraType = 1;
// In radians; this is 60 degrees.
constexpr float DefaultCameraFieldOfView = 1.0471976f;
constexpr Vec3 DefaultCameraOffset{0.0f, -5.0f, 0.0f};
constexpr Vec3 DefaultFocusOffset{0.0f, 0.0f, 2.0f};
constexpr float DefaultInterpolationSpeed = 1.0f;
constexpr int32_t NoBlend = -1;
// The distortion target the high-quality profiles draw with.
constexpr const char* DistortTargetName = "distort_fb";
constexpr const char* DistortTargetFormat = "T888";
// Saving and loading meet under this key. If it changes, the script globals and the music state in
// existing saves are no longer found.
constexpr const char* LevelScriptKey = "levelScript";
// The order is that of the slots in shakeEffects: name i fills slot i.
constexpr std::array<const char*, 3> ShakeEffectNames = {
    "CameraEffect_shakeSoft", "CameraEffect_shakeMedium", "CameraEffect_shakeHard"};

bool OnHighQualityProfile() {
    return IsHighQualityProfile(Renderer::GetDeviceProfileId());
}

// Null while there is no system, so callers test the result before they use it.
Renderer* SystemRenderer() {
    System* system = System::GetInstance();
    return system ? system->GetRenderer() : nullptr;
}

// A process-wide manager of one level: a new one replaces any left behind.
template <class T, class... Arguments>
void CreateInstance(Arguments&&... arguments) {
    // The old instance goes before the new one is made, so that its destructor cannot undo the
    // registration of its successor. Deleting null does nothing.
    delete T::GetInstance();
    // The pointer is not kept here: the constructor of T has to make the object known to
    // GetInstance, or it is lost.
    new T(std::forward<Arguments>(arguments)...);
}

// The destructor of T has to clear what GetInstance returns, since CreateInstance deletes whatever
// it finds there for the next level.
template <class T>
void DestroyInstance() {
    delete T::GetInstance();
}

// The second piece of the path at '/' and '.', lower-cased; empty without one.
std::string LevelNameOf(const char* path) {
    // "levels/Harbor.bin" splits into "levels", "Harbor" and "bin", which gives "harbor". A path
    // one folder deeper would give the name of a folder.
    const std::vector<std::string> pieces = SplitString(path, LevelPathDelimiters);
    std::string name = pieces.size() > 1 ? pieces[1] : std::string();
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return name;
}

// An entity without a type name matches nothing.
bool SameTypeName(const Entity* entity, const PooledString& name) {
    const PooledString* type = entity->GetTypeName();
    return type && *type == name;
}

// The box of an area: its eight corners turned by its rotation and moved by its position.
AxisBox WorldBoxOf(const Entity& area) {
    // Starts inside out, so that the first corner sets both ends. The result lies along the
    // world's axes and so can be larger than a turned area: one of 2 by 2 turned by 45 degrees
    // about z gets a box about 2.83 wide, and points near the corners of that box lie outside the
    // area itself.
    AxisBox box{{LargeExtent, LargeExtent, LargeExtent},
                {-LargeExtent, -LargeExtent, -LargeExtent}};
    const Transform* transform = area.GetTransform();
    const Vec3 position = transform ? transform->position : Vec3{};
    const Quat rotation = transform ? transform->rotation : Quat{};
    // The scale is the full size of the area, centred on its position.
    const Vec3 half{area.GetScale().x * 0.5f, area.GetScale().y * 0.5f, area.GetScale().z * 0.5f};
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of the corner number choose the sides. Corner 5, binary 101, is at +x,
        // -y, +z.
        const Vec3 local{corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                         corner & 4 ? half.z : -half.z};
        Vec3 turned;
        QuaternionRotateVector(turned, rotation, local);
        const Vec3 point{turned.x + position.x, turned.y + position.y, turned.z + position.z};
        box.min = {std::min(box.min.x, point.x), std::min(box.min.y, point.y),
                   std::min(box.min.z, point.z)};
        box.max = {std::max(box.max.x, point.x), std::max(box.max.y, point.y),
                   std::max(box.max.z, point.z)};
    }
    return box;
}

// Names compared with 'A'..'Z' folded, the empty name first; a null name or a shared text is
// never less. Nulls go last, so that the order stays a strict weak one for the sort.
bool CheckpointNameLess(const Entity* a, const Entity* b) {
    // "b", "A" and an entity without a name sort as "A", "b", nameless. Two nameless ones are
    // equal, as neither is less.
    const PooledString* x = a->GetName();
    const PooledString* y = b->GetName();
    if (!x) return false;
    if (!y) return true;
    if (*x == *y) return false;
    return CompareNoCase(x->c_str(), y->c_str()) < 0;
}

} // namespace

// Makes the ambient texture of this World the current one; the destructor takes it back.
World::World() {
    AmbientMapTexture::SetCurrent(&ambientMapTexture);
    // Destinations of a level before do not send travellers into this one.
    ProcTaxiDestination::ClearRegistry();
}

// Takes the level apart from its users down to what they use: first the managers and screens that
// look at objects, then the objects, then the effects, scene and script host, and last the shared
// models, meshes, animations and collision geometry.
World::~World() {
    // First of all, so that no script hook calls into a World that is half gone.
    SetScriptWorldHooks(ScriptWorldHooks{});
    ActorStateCollection::DestroyAll();
    defaultCamera.reset();
    lensFlare.reset();
    // The networks hold path nodes, which are entities, so they go before the objects are deleted.
    urbanNetworks.clear();

    DestroyInstance<CameraManager>();
    DestroyInstance<ProjectilePool>();
    DestroyInstance<Inventory>();
    ProcTaxiDestination::ClearRegistry();
    DestroyInstance<SoulPool>();
    DestroyInstance<LostRoomRegistry>();
    DestroyInstance<CampsiteRegistry>();
    DestroyInstance<FloatingTextManager>();
    DestroyInstance<MusicManager>();

    PointLight::ClearLists();
    FogManager::DestroyInstance();
    AchievementManager::DestroyInstance();
    DestroyInstance<PlaceholderTextTable>();
    // The screens keep nothing of this level: the quest log's selection (one of this World's
    // linkers), the world map's markers, the minimap.
    if (WorldObjectEnvironment* environment = WorldObjectEnvironment::Get())
        environment->ForgetWorld(this);

    // The renderer only borrows the camera. Its pointer is cleared before the camera goes, and
    // only if it is this World's, so that another camera set meanwhile stays.
    if (Renderer* renderer = SystemRenderer(); renderer && renderer->camera == camera.get())
        renderer->camera = nullptr;
    camera.reset();

    // The objects go before anything they point at.
    player = nullptr;
    currentCheckpoint = nullptr;
    shakeEffects = {};
    // The lists own nothing. They are emptied before DeleteObjects, so that no destructor finds a
    // neighbour through them that is already deleted.
    updateList.clear();
    drawList.clear();
    characters.clear();
    vehicles.clear();
    destroyQueue.clear();
    DeleteObjects();
    Clear();

    // Kept until here so that the destructors of the objects can still reach the pool, the trails,
    // the effects and the particles.
    if (ModelInstancePool* pool = ModelInstancePool::GetInstance()) pool->Clear();
    DestroyInstance<TrailManager>();
    DestroyInstance<EffectManager>();
    DestroyInstance<ParticleManager>();
    DestroyPlayerController();

    indoorAreas.clear();
    // The batch leaves the scene it joined, so it goes first.
    DestroyInstance<SceneBatch>();
    renderScene.reset();
    // The registry borrows the host. It must let go before the host is deleted, but only of this
    // one.
    if (StateDataRegistry* states = StateDataRegistry::GetInstance();
        states && states->GetScriptHost() == luaHost.get())
        states->SetScriptHost(nullptr);
    luaHost.reset();
    roadNetwork.reset();
    groupManager.reset();

    // Model instances go before the mesh data they draw, and both after the objects that used
    // them.
    if (ModelManager* models = ModelManager::GetInstance()) models->DestroyAllInstances();
    DestroyAllMeshData();
    if (AnimationCache* animations = AnimationCache::GetInstance()) animations->Clear();
    if (CollisionGeometryCache* geometry = CollisionGeometryCache::GetInstance()) geometry->Clear();
    ambientMapTexture.Unload();
    // Only if it is still this World's, so that a texture made current by another World is not
    // taken away.
    if (AmbientMapTexture::GetCurrent() == &ambientMapTexture)
        AmbientMapTexture::SetCurrent(nullptr);
    checkpoints.FreeIndexes();
}

// Resets what the level before left in process-wide lists, then reads the objects. Afterwards the
// level may be empty: a refused path or a file that does not open returns early, with the name and
// index already set, and a damaged file is emptied again. Init and the step functions do the rest
// of the setting-up.
void World::LoadLevel(const char* path) {
    RegisterBuiltinTypeIndices();
    const char* text = path ? path : "";
    levelName = LevelNameOf(text);
    // Compared without regard to case. A path that is not in the table leaves levelIndex as it
    // was.
    for (size_t i = 0; i < LevelPaths.size(); ++i) {
        if (CompareNoCase(text, LevelPaths[i]) == 0) {
            levelIndex = int32_t(i);
            break;
        }
    }
    LogPrintf("World: loading the level %s, level index %d", text, int(levelIndex));
    // Level objects of the previous level are gone: nothing may point at them.
    Vehicle::allVehicles.ClearAll();
    // This clearing has to stand before Load; done later, it would also drop the entries that the
    // new objects made while loading.
    AimTarget::aimTargets.ClearAll();
    DamageReceiver::receivers.ClearAll();
    CharacterDef::ResetDefinitionCounter();
    Cover::ClearAll();
    ActorStateCollection::DestroyAll();
    NPCSpawnArea::ClearAll();
    QuestStep::ResetLists();
    Interactible::ClearAll();
    CreateInstance<LostRoomRegistry>();
    CreateInstance<CampsiteRegistry>();

    const PooledString name(text);
    // The path is checked before any file is opened with it.
    if (!IsSafeResourceName(name)) {
        LogPrintf("World: the level path %s is refused", text);
        return;
    }
    FileStream stream;
    if (!stream.OpenFile(name, FileStream::ModeRead)) {
        LogPrintf("World: cannot open the level %s", text);
        return;
    }
    loaded = Load(stream);
    stream.CloseFile();
    if (!loaded) {
        LogPrintf("World: the level %s is damaged; it is left empty", text);
        // A failed Load may have made some of the objects already. They are deleted first, and
        // then the lists are emptied, including the three below, which would otherwise keep
        // pointers to them.
        DeleteObjects();
        Clear();
        mapIcons.clear();
        campsites.clear();
        lostRoomDoors.clear();
    }
}

// Needs the entities of LoadLevel in place: it makes the managers, sorts the entities into the
// lists play works with, and builds the scene, the camera and the script host. The objects
// themselves are set up afterwards, by InitLevelStep.
void World::Init() {
    urbanNodes.clear();
    // The networks of a level before hold its nodes, which went with it.
    urbanNetworks.clear();
    roadNetwork = std::make_unique<PathNetwork>();
    groupManager = std::make_unique<GroupManager>();
    CreateInstance<TrailManager>();
    CreateInstance<SoulPool>();
    CreateInstance<MusicManager>();
    CreateInstance<ParticleManager>();
    CreateInstance<Inventory>();
    CreateInstance<FloatingTextManager>();
    CreateInstance<AchievementManager>();
    CreateInstance<PlaceholderTextTable>();

    static const PooledString checkpointName("checkpoint"), campsiteName("Campsite"),
        urbanName("pathUrban"), indoorName("inDoorArea");
    const TypeIndexMap& indices = TypeIndexMap::Instance();
    const int32_t playerIndex = indices.Find(PooledString("player"));
    const int32_t npcIndex = indices.Find(PooledString("npc"));
    // A type index of 0 is every plain entity's: only a made class's index counts.
    const int32_t roadIndex = PathRoadIntersection::typeIndex;
    // An entity joins at most one of these lists; the first test that fits decides.
    for (Entity* entity : entities) {
        const int32_t index = entity->GetTypeIndex();
        // Campsites count as checkpoints, so warps stop at them too.
        if (SameTypeName(entity, checkpointName) || SameTypeName(entity, campsiteName)) {
            checkpoints.Add(entity);
        } else if (index > 0 && (index == playerIndex || index == npcIndex)) {
            characters.push_back(entity);
        } else if (roadIndex > 0 && index == roadIndex) {
            roadNetwork->AddNode(static_cast<PathNode*>(entity));
        } else if (SameTypeName(entity, urbanName)) {
            // Only collected here. They are grouped into networks in InitLevelStep, once their
            // links are built.
            urbanNodes.push_back(entity);
        } else if (SameTypeName(entity, indoorName)) {
            // The box is computed once, from the placement in the level file; an area moved later
            // keeps its old box.
            static_cast<InDoorArea*>(entity)->SetBounds(WorldBoxOf(*entity));
            indoorAreas.push_back(entity);
        }
    }
    // Gives warps their order: first, last and the steps between go by name and not by the order
    // in the file.
    checkpoints.Sort(CheckpointNameLess);

    renderScene = std::make_unique<RenderScene>();
    renderScene->SetWorldAxes(SceneForward, SceneUp, true);
    renderScene->lightLimits = SceneLightLimits;
    renderScene->maxCullRadius = SceneCullRadiusLimit;
    camera = std::make_unique<CameraNode>(Vec3{}, CameraStartRotation);
    camera->fieldOfView = CameraFieldOfView;
    camera->nearPlane = CameraNearPlane;
    camera->farPlane = CameraFarPlane;
    Renderer* renderer = SystemRenderer();
    // Without a viewport, or with one of no height, the camera keeps its own aspect ratio and
    // there is no division by 0. A viewport of 1280 by 720 gives about 1.78.
    if (const Rect* viewport = renderer ? renderer->GetViewport() : nullptr;
        viewport && viewport->Height() > 0)
        camera->SetAspectRatio(float(viewport->Width()) / float(viewport->Height()));
    renderScene->SetCamera(camera.get());

    // The manager borrows the camera, which the World owns; the destructor therefore deletes the
    // manager before it.
    CreateInstance<CameraManager>(camera.get());
    CreateInstance<ProjectilePool>();
    CreateInstance<SceneBatch>();
    CreateInstance<EffectManager>();
    if (renderer && renderer->DefaultRenderTarget())
        renderer->DefaultRenderTarget()->clearColor = 0;

    // Null in a level without an entity of this name, so users of player have to test it.
    player = entities.FindByName(PooledString("Player"));
    luaHost = std::make_unique<LuaManager>();
    // Before the host is given to the registry, so that no machine's script runs on it while the
    // functions are missing.
    RegisterScriptFunctions(*luaHost);
    // The state machines' scripts run on the level's host too.
    StateDataRegistry::SetScriptCollector(LuaManager::CollectGarbage);
    if (StateDataRegistry* states = StateDataRegistry::GetInstance())
        states->SetScriptHost(luaHost.get());
    ScriptWorldHooks hooks;
    // The hooks capture nothing and ask for the World at each call, so they hold no pointer that
    // could outlive it.
    hooks.hideCharacters = [] {
        if (World* world = World::GetInstance()) world->HideCharacters();
    };
    hooks.hideVehicles = [] {
        if (World* world = World::GetInstance()) world->HideVehicles();
    };
    SetScriptWorldHooks(hooks);
    if (LevelDef* level = LevelDef::GetCurrent()) level->LoadProperties();
    lensFlare = std::make_unique<LensFlare>();
    if (Inventory* inventory = Inventory::GetInstance()) inventory->CreatePopup();
}

// Does a part of the objects within the time budget and returns false while some are left;
// initCursor keeps the place for the next call. What follows the first line runs only in the call
// that finishes the objects, so it can count on all of them being set up.
bool World::InitLevelStep() {
    if (!InitObjectsStep(initCursor, LoadingStepBudgetMs)) return false;
    if (LostRoomRegistry* rooms = LostRoomRegistry::GetInstance()) rooms->Refresh();
    if (CampsiteRegistry* camps = CampsiteRegistry::GetInstance()) camps->Refresh(levelIndex);
    const int32_t roadIndex = PathRoadIntersection::typeIndex;
    const int32_t urbanIndex = PathUrban::typeIndex;
    for (Entity* entity : entities) {
        const int32_t index = entity->GetTypeIndex();
        // The cast relies on the type index alone. An index of 0 would let plain entities through,
        // hence the test that the class has been given one.
        if ((roadIndex > 0 && index == roadIndex) || (urbanIndex > 0 && index == urbanIndex))
            static_cast<PathNode*>(entity)->BuildLinks();
    }
    GroupUrbanNodes();
    // The networks hold the nodes from here on; this list served only to carry them over from
    // Init.
    urbanNodes.clear();
    // Rebuilt once, after the objects have been set up, instead of for each of them.
    if (CollisionWorld* collision = CollisionWorld::GetInstance()) collision->RebuildTree();
    return true;
}

void World::GroupUrbanNodes() {
    std::vector<PathNode*> nodes;
    // The cast is unchecked: it rests on Init collecting nothing but entities of the urban path
    // type.
    for (Entity* entity : urbanNodes) nodes.push_back(static_cast<PathNode*>(entity));
    PathNetwork::GroupNodes(nodes, urbanNetworks);
}

// Works like InitLevelStep, with a cursor of its own: false while objects are left, and the
// closing work once, in the call that returns true.
bool World::FinishLevelStep() {
    if (!FinishObjectsStep(finishCursor, LoadingStepBudgetMs)) return false;
    Renderer* renderer = SystemRenderer();
    if (renderer && OnHighQualityProfile()) {
        RenderTargetBase* distort = renderer->FindRenderTarget(PooledString(DistortTargetName));
        // The target belongs to the renderer and outlives a level, so it is made only if an
        // earlier level has not done so.
        if (distort && !distort->created)
            distort->Create(distort->name, DistortTargetFormat, {0, 0});
    }
    Cover::ConnectAdjacentCovers();

    defaultCamera = std::make_unique<CameraSettings>();
    defaultCamera->cameraType = DefaultCameraType;
    defaultCamera->fov = DefaultCameraFieldOfView;
    defaultCamera->cameraOffset = DefaultCameraOffset;
    defaultCamera->focusOffset = DefaultFocusOffset;
    defaultCamera->interpolationSpeed = DefaultInterpolationSpeed;
    defaultCamera->rotatable = true;
    // Null if the level has no player or the player is no camera target.
    defaultCamera->target1 = dynamic_cast<CameraTarget*>(player);
    if (CameraManager* cameras = CameraManager::GetInstance())
        cameras->SetCamera(defaultCamera.get(), NoBlend, 1.0f, -1, false);

    if (groupManager) groupManager->ResetCount();
    Quest::CollectAllSteps(*this);
    if (SoulPool* souls = SoulPool::GetInstance()) souls->ResetAll();
    // The level definition made its "DefaultBGMMusic" array current when it loaded.
    if (MusicManager* music = MusicManager::GetInstance()) music->Reset();
    // A slot stays null if the level has no entity of that name or it is not a camera effect.
    for (size_t i = 0; i < ShakeEffectNames.size(); ++i)
        shakeEffects[i] =
            dynamic_cast<CameraEffect*>(entities.FindByName(PooledString(ShakeEffectNames[i])));
    // Last, when the temporary texts and script values of the loading are no longer in use.
    PurgeUnused();
    return true;
}

void World::PurgeUnused() {
    // The registry collects the level's host with its machines' hosts, each once.
    StateDataRegistry* states = StateDataRegistry::GetInstance();
    // Collects the host directly only if the registry does not hold it; otherwise it would be
    // collected twice.
    if (!states || states->GetScriptHost() != luaHost.get())
        LuaManager::CollectGarbage(luaHost.get());
    if (states) states->CollectScriptGarbage();
    // After the script collections, so that texts let go by collected script objects can leave the
    // pool in the same pass.
    StringPool::Get().PurgeUnused();
    if (Renderer* renderer = SystemRenderer()) renderer->ReleaseShaderCompiler();
    groups.FreeIndexes();
    entities.FreeIndexes();
}

// Changes the running level as well: the spawn areas are stopped, and with destroyQueued the
// waiting objects are deleted before the entity states are written, apart from what the player
// rides.
void World::SaveLevelState(KeyValueTable& table, bool destroyQueued) {
    NPCSpawnArea::StopAll();
    if (destroyQueued) DestroyAllQueued();
    SaveEntityStates(table);
    // Globals and music share one stream without a mark between them, so LoadLevelState has to
    // read them in this same order. Without a host the music stands first, on both sides.
    MemoryStream script;
    if (luaHost) luaHost->SaveGlobals(script);
    if (MusicManager* music = MusicManager::GetInstance()) music->Save(script);
    KeyValue blob(KeyValue::TypeBlob);
    script.TakeBytes(blob.GetBlobBuffer());
    table.SetValue(PooledString(LevelScriptKey), blob);
}

void World::LoadLevelState(KeyValueTable& table) {
    // Stopped before the queue is emptied, so that the areas add nothing while the saved state is
    // put in place.
    NPCSpawnArea::StopAll();
    DestroyAllQueued();
    LoadEntityStates(table);
    KeyValue& saved = table.GetValue(PooledString(LevelScriptKey));
    // If the table has no such blob, the script globals and the music stay as they are, while the
    // entity states above have already been loaded.
    if (saved.type == KeyValue::TypeBlob && saved.blob) {
        MemLinkStream stream(*saved.blob, PooledString("MemLinkStream"));
        // The music state follows the globals; after damaged globals it cannot be found.
        const bool globalsRead = !luaHost || luaHost->LoadGlobals(stream);
        MusicManager* music = MusicManager::GetInstance();
        if (music && globalsRead) music->Load(stream);
    }
    if (AmbientMap* ambient = AmbientMap::GetCurrent()) ambient->SetEnabled(true);
}
