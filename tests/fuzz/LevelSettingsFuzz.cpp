// A level entity record read as each of the level's settings objects: the level definition,
// a material definition with embedded render passes, a map icon, a marker and a LOD cut-off,
// each then loaded. Links may name the placed fog area, music array or a plain object, or
// nothing; counts, labels, value kinds and map layers are as hostile as the input makes them.
#include "game/objects/FogArea.h"
#include "game/objects/FogManager.h"
#include "game/objects/LevelDef.h"
#include "game/objects/LodCutoff.h"
#include "game/objects/MapIcon.h"
#include "game/objects/Marker.h"
#include "game/objects/MaterialDef.h"
#include "game/quests/CurrentMapLayer.h"
#include "scene/models/ModelInstance.h"
#include "sound/MusicArray.h"
#include "sound/MusicManager.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/LevelSettingsKeys.h"
#include "tests/world/LevelFixture.h"

#include <functional>
#include <memory>

namespace {

using namespace level_settings;

void Place(LevelFixture& f, Entity* object, int32_t id) {
    EntityRecordDesc record;
    record.id = id;
    f.ReadInto(*object, record);
    f.owned.emplace_back(object);
    f.scene.entities.Add(object);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        LevelFixture f;
        for (const char* key : Keys) f.S(key);
        f.Install({{RenderPassTypeId, IndexOf("renderpass"), 0}});
        Place(f, new FogArea, FogAreaId);
        Place(f, new MusicArray, MusicArrayId);
        Place(f, new Entity, PlainObjectId);
        MusicManager music;
        // The first byte picks the map layer the level definition reads.
        SetCurrentMapLayer(size > 0 ? int32_t(int8_t(data[0])) : 0);

        const std::function<Entity*()> kinds[] = {
            [] { return new LevelDef; }, [] { return new MaterialDef; }, [] { return new MapIcon; },
            [] { return new Marker; },   [] { return new LodCutoff; },
        };
        for (const auto& make : kinds) {
            std::unique_ptr<Entity> object(make());
            auto stream = FuzzStream(data, size, "levels/fuzz.bquarn");
            if (!object->ReadRecord(*f.ReaderOf(*stream))) continue;
            object->LoadProperties();
            object->LoadProperties();
            if (auto* lod = dynamic_cast<LodCutoff*>(object.get())) {
                ModelInstance model;
                lod->Apply(&model);
            }
        }
    }
    SetCurrentMapLayer(0);
    FogManager::DestroyInstance();
    EndFuzzInput();
    return 0;
}
