// A level file: the string table, the name-list and type sections and the root records with
// their folder trees; a level that loads is brought to life in both passes, its entities'
// states are saved, and its objects are deleted as the World deletes them.
#include "engine/core/KeyValueTable.h"
#include "fx/ParticleEffectPool.h"
#include "tests/fuzz/FuzzInput.h"
#include "world/Entity.h"
#include "world/LevelClip.h"
#include "world/LevelFolder.h"
#include "world/LevelGroup.h"
#include "world/LevelMovie.h"
#include "world/LevelScene.h"

namespace {

void DeleteObjects(LevelScene& scene) {
    scene.movies.DeleteAll();
    scene.groups.DeleteAll();
    scene.entities.DeleteAll();
    scene.clips.DeleteAll();
    scene.folders.DeleteAll();
    scene.particleTemplates.DeleteAll();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        LevelScene scene;
        auto stream = FuzzStream(data, size, "levels/fuzz.bquarn");
        if (scene.Load(*stream)) {
            scene.InitAllObjects();
            scene.FinishAllObjects();
            KeyValueTable states("states");
            scene.SaveEntityStates(states);
        }
        DeleteObjects(scene);
    }
    EndFuzzInput();
    return 0;
}
