#include "tests/support/TextureTestBed.h"

void TextureTestBed::SetUp() {
    ASSERT_TRUE(gl.IsValid()) << gl.Error();
    renderer = engine.Start("Textures");
    ASSERT_NE(renderer, nullptr);
}

void TextureTestBed::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        renderer->BeginFrame();
        renderer->EndFrame();
    }
}

std::array<uint8_t, 4> TextureTestBed::Draw(TextureBase* texture) {
    texture->Bind(0);
    return quad.DrawAndRead(Side, Side);
}
