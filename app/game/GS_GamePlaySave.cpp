// What the gameplay state writes into the level's save table and reads back from it.
#include "app/game/GS_GamePlay.h"

#include "app/game/Game.h"
#include "engine/core/KeyValueTable.h"
#include "engine/core/MemLinkStream.h"
#include "engine/core/MemoryStream.h"
#include "engine/core/StreamStrings.h"
#include "game/combat/ProjectilePool.h"
#include "game/objects/LevelDef.h"
#include "gui/hud/Minimap.h"
#include "world/Entity.h"
#include "world/World.h"

#include <strings.h>

namespace {

constexpr const char* VersionKey = "save_version";
constexpr const char* MarkersKey = "markControls";
constexpr int32_t FadeInMs = 1500;
constexpr float FullStrength = 1.0f;

bool LevelIsPlayable() {
    const LevelDef* def = LevelDef::GetCurrent();
    return def && def->IsPlayable();
}

} // namespace

// Writes the version, the world and then the markers as one blob. Every marker slot writes a name
// and a frame, even when empty, because ReadMarkers relies on their order and has no count to go
// by.
void GS_GamePlay::SaveLevelState(KeyValueTable& table, bool destroyQueued) {
    KeyValue version(KeyValue::TypeInteger);
    version.number = Game::SaveVersion;
    table.SetValue(PooledString(VersionKey), version);
    if (World* world = World::GetInstance()) world->SaveLevelState(table, destroyQueued);
    MemoryStream record;
    for (const Marker& marker : markers) {
        if (marker.entity && marker.entity->GetName()) {
            WritePooledString(record, *marker.entity->GetName());
        } else {
            WriteCString(record, "");
        }
        // An empty slot stores NoFrame and not whatever frame it last held. An entity without a
        // name does store its frame, but the empty name makes the reader drop it.
        const int32_t frame = marker.entity ? marker.frame : NoFrame;
        record.Write(&frame, sizeof frame);
    }
    table.SetValue(PooledString(MarkersKey),
                   KeyValue(record.GetBuffer().Data(), record.GetBuffer().Size()));
}

void GS_GamePlay::LoadLevelState(KeyValueTable& table) {
    const KeyValue& versionValue = table.GetValue(PooledString(VersionKey));
    const int32_t version = versionValue.GetInt(0);
    // Nothing in flight or on screen survives into the loaded state.
    if (ProjectilePool* projectiles = ProjectilePool::GetInstance()) projectiles->ClearAll();
    World* world = World::GetInstance();
    if (world && LevelIsPlayable()) {
        if (Minimap* minimap = Minimap::GetInstance()) minimap->ResetUpdateCounter();
        // Only an exact match is loaded, so changing the layout of the saved data calls for a new
        // Game::SaveVersion.
        if (version == Game::SaveVersion) {
            world->LoadLevelState(table);
            // The markers come after the world because their entities are looked up by name among
            // those it holds.
            ReadMarkers(table.GetValue(PooledString(MarkersKey)), *world);
        } else if (Game* game = Game::GetInstance()) {
            // A save of another format goes; the next logic step writes the level afresh.
            table.DeleteFile(game->GetSaveFolder());
            game->saveRequested = true;
            game->saveRequestFlag = 1;
        }
    }
    messageKind = MessageNone;
    // The fade-in runs on every path, including a level that is not playable and a save that was
    // discarded.
    StartFade(FadeIn, FadeInMs, FullStrength);
}

// Must read exactly what SaveLevelState writes, a name and a four-byte frame for each slot.
// Markers are matched by position, so reordering the slots would mix up saved ones.
void GS_GamePlay::ReadMarkers(KeyValue& blob, World& world) {
    MemLinkStream stream(blob.GetBlobBuffer(), PooledString("MemLinkStream"));
    for (Marker& marker : markers) {
        const PooledString name = ReadPooledString(stream);
        uint32_t frame = 0;
        // A blob that ends early gives NoFrame instead of a partly read number.
        if (stream.ReadU32(frame) != 4) frame = uint32_t(NoFrame);
        const bool empty = strcasecmp(name.c_str(), "") == 0;
        // An empty name clears both fields, which removes a marker set before the load.
        marker.entity = empty ? nullptr : world.entities.FindByName(name);
        marker.frame = empty ? NoFrame : int32_t(frame);
    }
}
