// Texture streaming in the demo level drawn on Mesa, driven by Game frames: each frame's render
// starts with the texture manager's step, which unloads a texture nobody uses at once and one
// without mip levels that has not been drawn for more than 400 frames, while the textures the
// level draws stay loaded; a texture a level script asks for is uploaded at once.
#include "engine/core/System.h"
#include "game/script/LuaManager.h"
#include "render/driver/Renderer.h"
#include "render/effects/TextureBase.h"
#include "render/effects/TextureManager.h"
#include "tests/app/game/DemoGameTest.h"
#include "tests/support/GlTestBed.h"
#include "world/World.h"

namespace {

// The step unloads a texture without mips once its last draw is this many frames old.
constexpr int IdleFrames = 400;

class GameTextureStreamingTest : public DemoGameTest {
protected:
    // A texture of the game's folders loaded now, as a user that wants its data at once does.
    static TextureBase* Loaded(const char* name, int32_t users) {
        TextureBase* texture = TextureManager::GetInstance()->GetTexture(PooledString(name), -1);
        if (!texture) return nullptr;
        texture->useCount += users;
        if (!texture->IsLoaded()) texture->Load();
        return texture;
    }

    GlTestBed gl{96, 64};
};

} // namespace

TEST_F(GameTextureStreamingTest, TheFramesStepUnloadsUnusedAndLongIdleTextures) {
    ASSERT_TRUE(gl.IsValid()) << gl.Error();
    ASSERT_GT(RunToPlay(true), 0);
    ASSERT_TRUE(TextureManager::GetInstance()->streamingEnabled);
    // The sky draws its white texture every frame; the crate's is held by users but not drawn
    // (the bandits' two crates, hidden here, and the test); the colour-test texture has no
    // user at all.
    TextureBase* drawn = TextureManager::GetInstance()->GetTexture(PooledString("white.dds"), -1);
    ASSERT_NE(drawn, nullptr);
    for (const char* name : {"CrateNorth", "CrateSouth"}) {
        Entity* crate = World::GetInstance()->entities.FindByName(PooledString(name));
        ASSERT_NE(crate, nullptr) << name;
        crate->SetHidden(true);
    }
    TextureBase* crate = TextureManager::GetInstance()->GetTexture(PooledString("crate.dds"), -1);
    ASSERT_NE(crate, nullptr);
    const int32_t levelUsers = crate->useCount;
    TextureBase* held = Loaded("crate.dds", 1);
    TextureBase* unused = Loaded("mip_colours.dds", 0);
    ASSERT_NE(held, nullptr);
    ASSERT_NE(unused, nullptr);
    ASSERT_TRUE(held->IsLoaded());
    ASSERT_TRUE(unused->IsLoaded());
    ASSERT_FALSE(held->HasMips());
    ASSERT_EQ(held->useCount, levelUsers + 1);
    ASSERT_EQ(unused->useCount, 0);
    // As if bound in this frame: its idle time counts from here.
    held->lastUsed = System::GetInstance()->GetRenderer()->GetFrameNumber();

    Frame();
    EXPECT_FALSE(unused->IsLoaded()) << "a texture without users goes at the next step";
    EXPECT_TRUE(held->IsLoaded());
    const uint32_t heldSince = held->lastUsed;
    // Each step sees the crate's texture one frame older: 400 frames is not yet too long, 401
    // is.
    for (int i = 1; i <= IdleFrames; ++i) Frame();
    EXPECT_EQ(held->lastUsed, heldSince) << "the crate's texture was drawn after all";
    EXPECT_TRUE(held->IsLoaded());
    Frame();
    EXPECT_FALSE(held->IsLoaded());
    EXPECT_TRUE(drawn->IsLoaded());
    EXPECT_GT(drawn->lastUsed, heldSince + IdleFrames);
    held->useCount -= 1;
}

// A level script asks for a texture it is about to show: it is on the GPU when the call
// returns, although the game otherwise defers uploads; a second call changes nothing.
TEST_F(GameTextureStreamingTest, ALevelScriptsLoadTextureUploadsTheTextureAtOnce) {
    ASSERT_TRUE(gl.IsValid()) << gl.Error();
    ASSERT_GT(RunToPlay(true), 0);
    TextureManager* textures = TextureManager::GetInstance();
    ASSERT_TRUE(textures->IsDeferredUpload());
    LuaManager* host = World::GetInstance()->GetLuaHost();
    ASSERT_NE(host, nullptr);
    // Known to the manager but not uploaded, as a deferred request leaves it.
    TextureBase* texture = textures->GetTexture(PooledString("mip_colours.dds"), -1);
    ASSERT_NE(texture, nullptr);
    ASSERT_FALSE(texture->IsLoaded());

    ASSERT_TRUE(host->RunChunk("LoadTexture('mip_colours.dds')", "test"));
    EXPECT_TRUE(texture->IsLoaded());
    ASSERT_TRUE(host->RunChunk("LoadTexture('mip_colours.dds')", "test"));
    EXPECT_TRUE(texture->IsLoaded());
    EXPECT_EQ(textures->GetTexture(PooledString("mip_colours.dds"), -1), texture);
    // A name the game's folders do not hold, or no name, loads nothing and fails nothing.
    ASSERT_TRUE(
        host->RunChunk("LoadTexture('no_such_texture.dds') LoadTexture('') LoadTexture()", "test"));
}
