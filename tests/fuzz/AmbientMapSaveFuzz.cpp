// The ambient map's part of a level save: the current map's name, which loading looks up in
// the level's object table; a name of no ambient map leaves none current.
#include "game/objects/AmbientMap.h"
#include "tests/fuzz/FuzzInput.h"
#include "world/LevelScene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        LevelScene scene;
        AmbientMap map;
        auto stream = FuzzStream(data, size, "save_a04");
        map.Load(*stream);
    }
    EndFuzzInput();
    return 0;
}
