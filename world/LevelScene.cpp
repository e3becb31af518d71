/*
 * Turns a level stream into tables of records, then brings those records to life in two passes.
 * Load fills the string table and binds it to the reader before anything that indexes into it; the
 * name-list, type and root sections follow in file order. Both passes run through ObjectsStep,
 * where the caller's cursor carries the progress from slice to slice, and the first pass has to be
 * complete before the second begins. The tables hold bare pointers, so the owner calls
 * DeleteObjects before the scene goes away.
 */
#include "world/LevelScene.h"

#include "engine/core/KeyValueTable.h"
#include "engine/core/Log.h"
#include "engine/core/MemLinkStream.h"
#include "engine/core/MemoryStream.h"
#include "engine/core/Stream.h"
#include "engine/core/System.h"
#include "world/Entity.h"
#include "world/LevelClip.h"
#include "world/LevelFolder.h"
#include "world/LevelGroup.h"
#include "world/LevelMovie.h"
#include "world/LevelSectionReaders.h"
#include "world/LevelTypeDesc.h"
#include "world/ObjectPath.h"

#include <memory>

namespace {

LevelScene* currentScene = nullptr;

constexpr uint8_t NameListTag = 'y';
constexpr uint8_t TypeTag = 't';
constexpr uint8_t FolderTag = 'f';
constexpr uint8_t GroupTag = 'g';
// The leading u32, the scene name index and the tag: the least a root record takes.
constexpr uint32_t RootRecordSize = 9;

void LogLevel(const char* text, Stream& stream) {
    LogPrintf("%s: \"%s\"", text, stream.GetName().c_str());
}

} // namespace

LevelScene::LevelScene() {
    currentScene = this;
}

// DeleteObjects has to come first, because records point into the string table that Clear empties.
// If another scene has become current meanwhile, it stays current.
LevelScene::~LevelScene() {
    Clear();
    if (currentScene == this) currentScene = nullptr;
}

LevelScene* LevelScene::GetCurrent() {
    return currentScene;
}

// The cast gives null both for a reader without a context and for one whose context is not a
// scene.
LevelScene* LevelScene::Of(const DataReader& in) {
    return dynamic_cast<LevelScene*>(in.GetContext());
}

// Passes the address and size of the string storage as they are now, so call this once strings has
// its final size.
void LevelScene::BindReader(DataReader& in) {
    in.SetStringTable(strings.data(), GetStringCount());
    in.SetContext(this);
}

void LevelScene::MakeCurrent() {
    currentScene = this;
}

LevelFolder* LevelScene::CreateFolder() {
    return new LevelFolder();
}

Entity* LevelScene::CreateObject(const LevelTypeDesc* type) {
    return new Entity(type);
}

LevelGroup* LevelScene::CreateGroup() {
    return new LevelGroup();
}

LevelClip* LevelScene::CreateClip() {
    return new LevelClip();
}

LevelMovie* LevelScene::CreateMovie() {
    return new LevelMovie();
}

bool LevelScene::Load(Stream& stream) {
    if (loadStarted) {
        LogLevel("LevelScene::Load: this scene has read a level already, refused", stream);
        return false;
    }
    // Set before anything is read, so a load that fails also uses up the scene's one attempt.
    loadStarted = true;
    MakeCurrent();
    const std::string what = "level file " + std::string(stream.GetName().c_str());
    DataReader in(stream, what.c_str());
    uint32_t ignored = 0;
    uint32_t stringCount = 0;
    // The count is checked at 2 bytes or more per string before the resize, so a damaged count is
    // refused before it can ask for a huge allocation.
    bool ok = in.U32(ignored) && in.U32(stringCount) && in.CanHold(stringCount, 2, "strings");
    if (ok) {
        strings.clear();
        strings.resize(stringCount);
        for (uint32_t i = 0; ok && i < stringCount; ++i) ok = in.Text(strings[i]);
    }
    // Every record after the table indexes into it.
    BindReader(in);
    ok = ok && ReadNameListSection(in) && ReadTypeSection(in);
    uint16_t rootCount = 0;
    // The file holds one root record more than its count says.
    ok = ok && in.U16(rootCount) && in.CanHold(uint32_t(rootCount) + 1, RootRecordSize, "roots");
    // The bound is inclusive: a count of 2 reads records 0, 1 and 2. The index is wider than the
    // count, so a count of 65535 still ends the loop.
    for (uint32_t i = 0; ok && i <= rootCount; ++i) ok = ReadRootRecord(in);
    if (!ok) LogLevel("LevelScene::Load: damaged level file", stream);
    return ok;
}

// A tag that is neither folder nor group ends the record after its 9 bytes and still counts as
// success.
bool LevelScene::ReadRootRecord(DataReader& in) {
    uint32_t ignored = 0;
    const PooledString* name = nullptr;
    uint8_t tag = 0;
    if (!in.U32(ignored) || !in.String(name) || !in.U8(tag)) return false;
    sceneName = *name;
    if (tag == FolderTag) {
        // The unique_ptr deletes the folder when its Load fails. After release the table holds a
        // pointer it does not own, and DeleteObjects has to delete it.
        std::unique_ptr<LevelFolder> folder(CreateFolder());
        if (!folder->Load(in)) return false;
        folders.Add(folder.release());
    } else if (tag == GroupTag) {
        std::unique_ptr<LevelGroup> group(CreateGroup());
        if (!group->Read(in)) return false;
        groups.Add(group.release());
    }
    return true;
}

// The caller starts cursor at 0 and passes it back unchanged for the next slice. Folders, groups,
// clips and movies are handled at cursor 0 without regard to the budget; a slice with entities
// moves the cursor to at least 1, so later slices do not repeat them.
bool LevelScene::ObjectsStep(uint32_t& cursor, uint32_t budgetMs, bool init) {
    if (cursor == 0) {
        if (init) {
            for (LevelFolder* folder : folders) folder->Init();
            // Groups and movies are handed the whole entity table, so all root records must have
            // been read by now. Clips have had their Init when the movies resolve against them.
            for (LevelGroup* group : groups) group->ResolveMembers(entities);
            for (LevelClip* clip : clips) clip->Init();
            for (LevelMovie* movie : movies) movie->Resolve(entities, clips);
        } else {
            for (LevelFolder* folder : folders) folder->FinishInit();
            for (LevelGroup* group : groups) group->FinishInit();
            for (LevelClip* clip : clips) clip->FinishInit();
            for (LevelMovie* movie : movies) movie->FinishInit();
            // Comes before the first entity's FinishInit and stays in force across slices until
            // the one that completes the pass.
            DeferTransforms();
        }
    }
    const uint32_t count = entities.GetCount();
    const int64_t start = System::GetTimeMs();
    while (cursor < count) {
        Entity* entity = entities[cursor++];
        if (init)
            entity->LoadProperties();
        else
            entity->FinishInit();
        // The time is tested after each entity. With a budget of 5 and entities of 3 ms each, 3
        // goes on and 6 stops, so the slice handles two and leaves the cursor two further.
        if (budgetMs != 0 && System::GetTimeMs() - start > int64_t(budgetMs)) break;
    }
    // When the budget runs out on the last entity, the cursor already equals count and the pass
    // still completes in this slice.
    if (cursor < count) return false;
    if (!init) PropagateDeferredTransforms();
    return true;
}

void LevelScene::DeferTransforms() {
    transformsDeferred = true;
    for (Entity* entity : entities) entity->SetTransformsDeferred(true);
}

void LevelScene::PropagateDeferredTransforms() {
    // A further step with the cursor already at the end comes here again; the flag keeps it from
    // walking the trees twice.
    if (!transformsDeferred) return;
    transformsDeferred = false;
    // All entities leave the deferred state before the first walk, since a walk from one root can
    // reach entities that come later in the table.
    for (Entity* entity : entities) entity->SetTransformsDeferred(false);
    // Every entity below a root is reached from it, so each subtree is walked once.
    for (Entity* entity : entities) {
        if (!entity->IsListed()) entity->PropagateTransform();
    }
}

bool LevelScene::InitObjectsStep(uint32_t& cursor, uint32_t budgetMs) {
    return ObjectsStep(cursor, budgetMs, true);
}

bool LevelScene::FinishObjectsStep(uint32_t& cursor, uint32_t budgetMs) {
    return ObjectsStep(cursor, budgetMs, false);
}

void LevelScene::InitAllObjects() {
    uint32_t cursor = 0;
    InitObjectsStep(cursor, 0);
}

void LevelScene::FinishAllObjects() {
    uint32_t cursor = 0;
    FinishObjectsStep(cursor, 0);
    FreeIndexes();
}

void LevelScene::FreeIndexes() {
    folders.FreeIndexes();
    entities.FreeIndexes();
    groups.FreeIndexes();
    clips.FreeIndexes();
    movies.FreeIndexes();
    particleTemplates.FreeIndexes();
}

// The stored count is that of the entities, not of the states: with 5 entities of which 2 have
// something to save, it is 5 and the nested table gets at most 2 entries. An empty scene stores
// the count alone, which LoadEntityStates takes as nothing to restore.
void LevelScene::SaveEntityStates(KeyValueTable& table) {
    static const PooledString entityCountKey("entityCount");
    static const PooledString entitiesKey("entities");
    KeyValue count(KeyValue::TypeInteger);
    count.number = int32_t(entities.GetCount());
    table.SetValue(entityCountKey, count);
    if (entities.GetCount() == 0) return;
    KeyValue& stored = table.SetValue(entitiesKey, KeyValue(KeyValue::TypeTable));
    KeyValueTable& nested = *stored.nested;
    for (Entity* entity : entities) {
        MemoryStream state;
        if (entity->Save(state) == 0) continue;
        const PooledString& name = entity->GetName() ? *entity->GetName() : PooledString::Empty;
        // States are keyed by name, so of two entities with one name the later one wins.
        if (nested.GetValue(name).type != KeyValue::TypeNone)
            LogPrintf("LevelScene::SaveEntityStates: two entities named \"%s\"; the "
                      "state of the later one is kept",
                      name.c_str());
        const ByteBuffer& bytes = state.GetBuffer();
        nested.SetValue(name, KeyValue(bytes.Data(), bytes.Size()));
    }
}

// Goes through the stored names, not the entities: a state whose entity no longer exists is passed
// over, and an entity without a stored state is left as it is. The count is tested for zero but
// not compared with the number of entries.
void LevelScene::LoadEntityStates(KeyValueTable& table) {
    static const PooledString entityCountKey("entityCount");
    static const PooledString entitiesKey("entities");
    const KeyValue& count = table.GetValue(entityCountKey);
    if (count.type != KeyValue::TypeInteger || count.number == 0) return;
    KeyValue& stored = table.GetValue(entitiesKey);
    if (stored.type != KeyValue::TypeTable || !stored.nested) return;
    for (auto& [name, value] : stored.nested->GetEntries()) {
        if (name.IsEmpty()) continue;
        Entity* entity = entities.FindByName(name);
        if (entity == nullptr) continue;
        // The entry is a copy sharing the blob, so the bytes stay alive while they are read.
        KeyValue entry = value;
        ByteBuffer& blob = entry.GetBlobBuffer();
        MemLinkStream stream(blob.Data(), blob.Size(), PooledString("MemLinkStream"));
        entity->Load(stream);
    }
}

Entity* LevelScene::FindObjectByPath(const ObjectPath& path) {
    if (path.IsEmpty() || path.IsRooted()) return nullptr;
    Entity* first = entities.FindByName(path[0]);
    if (path.GetCount() == 1 || first == nullptr) return first;
    // For "chest/lid/open" the entity is "chest" and the span holds "lid" and "open". The span
    // points into the path's own names, so nothing is copied.
    return first->FindEmbeddedObject(std::span<const PooledString>(path.GetNames()).subspan(1));
}

void LevelScene::DeleteObjects() {
    movies.DeleteAll();
    groups.DeleteAll();
    folders.DeleteAll();
    entities.DeleteAll();
    clips.DeleteAll();
    // The particle templates and any other records of the installed section readers.
    LevelSectionReaders::DeleteAll(*this);
}

// Type records belong to the scene, unlike the objects in the tables. loadStarted stays set, so a
// cleared scene still refuses another Load.
void LevelScene::Clear() {
    for (LevelTypeDesc* type : types) delete type;
    types.clear();
    strings.clear();
}

// The sign is tested before the cast to unsigned. The pointer stays good until Clear, as Load
// sizes the table once.
const PooledString* LevelScene::GetString(int32_t index) const {
    if (index < 0 || uint32_t(index) >= strings.size()) return nullptr;
    return &strings[uint32_t(index)];
}

LevelTypeDesc* LevelScene::FindType(int32_t id) const {
    for (LevelTypeDesc* type : types) {
        if (type->id == id) return type;
    }
    return nullptr;
}

bool LevelScene::SkipNameList(DataReader& in) {
    int32_t listName = 0;
    uint16_t count = 0;
    if (!in.I32(listName) || !in.U16(count) || !in.CanHold(count, 4, "name-list entries"))
        return false;
    // A count of 3 skips 12 bytes after the 6 bytes of name and count. The largest u16 count gives
    // 262140, so the product cannot overflow.
    return in.Skip(uint32_t(count) * 4);
}

bool LevelScene::ReadNameListSection(DataReader& in) {
    uint16_t count = 0;
    if (!in.U16(count)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t tag = 0;
        if (!in.U8(tag)) return false;
        // An entry with another tag is that one byte, and reading goes on with the next.
        if (tag == NameListTag && !SkipNameList(in)) return false;
    }
    return true;
}

bool LevelScene::ReadTypeSection(DataReader& in) {
    uint16_t count = 0;
    if (!in.U16(count) || !in.CanHold(count, 1, "type records")) return false;
    // The count includes entries with other tags, which add no record, so this reserves an upper
    // bound.
    types.reserve(types.size() + count);
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t tag = 0;
        if (!in.U8(tag)) return false;
        if (tag != TypeTag) continue;
        LevelTypeDesc* type = new LevelTypeDesc();
        if (!type->Load(in)) {
            // The record is not in types yet, so Clear would not reach it. Those read before it
            // stay in the list for Clear to delete.
            delete type;
            return false;
        }
        types.push_back(type);
    }
    return true;
}
