// A level file: the string table, the name-list and type sections and the root records with
// their folder trees; a level that loads is brought to life in both passes, its entities'
// states are saved, and the scene deletes its objects.
#include "engine/core/KeyValueTable.h"
#include "fx/particles/ParticleTemplateReader.h"
#include "tests/fuzz/FuzzInput.h"
#include "world/LevelScene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = (InstallParticleTemplateReader(), true);
    (void)installed;
    {
        LevelScene scene;
        auto stream = FuzzStream(data, size, "levels/fuzz.bquarn");
        if (scene.Load(*stream)) {
            scene.InitAllObjects();
            scene.FinishAllObjects();
            KeyValueTable states("states");
            scene.SaveEntityStates(states);
        }
        scene.DeleteObjects();
    }
    EndFuzzInput();
    return 0;
}
