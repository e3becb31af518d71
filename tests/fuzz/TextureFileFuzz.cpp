// A texture file as a texture reads it: the header, then the whole file with every level
// checked against its size. Without a GL context no name is made, so the run covers the
// header and the level plan, where every count and offset of the file is used.
#include "render/effects/Texture.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto stream = FuzzStream(data, size, "fuzz.tex");
    {
        Texture texture;
        texture.InitLod(int32_t(size % 4));
        if (texture.SetStream(stream.get())) texture.Load();
        texture.Bind(0);
    }
    EndFuzzInput();
    return 0;
}
