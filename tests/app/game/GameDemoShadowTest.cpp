// The characters' blob shadows on the demo's first level, driven by Game frames and drawn by the
// engine's renderer on Mesa: the player's and the horse's shadows lie on the ground under them,
// follow the player as the pad walks it, go with the rider into the saddle, and darken the
// ground where they are drawn; the townsfolk's shadows go with them along the street's corners.
#include "tests/app/game/DemoDrawnTest.h"

#include "app/game/GS_GamePlay.h"
#include "game/characters/Player.h"
#include "game/characters/Vehicle.h"
#include "gui/TouchManager.h"
#include "scene/graph/SceneBatch.h"
#include "scene/graph/SceneNode.h"
#include "scene/models/ModelInstance.h"

#include <cmath>
#include <vector>

namespace {

// The shadow floats this high over the ground point, against depth fighting.
constexpr float Lift = 0.1f;
// The pad's centre in HUD units and a push up it: the player walks up the street.
constexpr int PadX = 150, PadY = 280, PadPush = 30, PadPointer = 0;
// The vertices of one shadow quad.
constexpr size_t QuadVertices = 4;
// A channel this much darker counts as shadowed.
constexpr int Darker = 24;
// A townsman this far from where he stood has walked toward a corner, within these frames.
constexpr float WalkedAway = 6.0f;
constexpr int MaxWalkFrames = 400;

class GameDemoShadowTest : public DemoDrawnTest {
protected:
    // The frame's rows, counted from the bottom, that show the street before the camera.
    static constexpr int GroundRows = Height * 2 / 5;

    // Drawn play with the player and the saddled horse at hand.
    void StartWithPlayerAndHorse() {
        ASSERT_TRUE(gl.IsValid()) << gl.Error();
        ASSERT_TRUE(StartDrawnPlay());
        player = dynamic_cast<Player*>(World::GetInstance()->GetPlayer());
        horse = dynamic_cast<Vehicle*>(Named("Horse"));
        ASSERT_NE(player, nullptr);
        ASSERT_NE(horse, nullptr);
    }
    // Pixels of the ground before the camera (the frame's lower part, where the player and the
    // horse stand; above it the sky, the water's scroll and the windmill change by themselves)
    // that are darker in a than in b in each of red, green and blue.
    static int DarkerPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        int count = 0;
        for (size_t i = 0; i < size_t(Width) * GroundRows * 4; i += 4) {
            bool darker = true;
            for (size_t c = 0; c < 3; ++c) darker = darker && a[i + c] + Darker <= b[i + c];
            count += darker ? 1 : 0;
        }
        return count;
    }
    // The shadow's root lies over the ground under the character: its x and y at the
    // character's, its height the ground's there plus the lift.
    static void ExpectOnTheGroundUnder(const Actor& character, const char* who) {
        ASSERT_NE(character.shadowModel, nullptr) << who;
        const SceneNode* root = character.shadowModel->GetNode(0);
        ASSERT_NE(root, nullptr) << who;
        const Vec3 at = root->GetPosition();
        const Vec3 body = character.GetNodePosition();
        EXPECT_NEAR(at.x, body.x, 0.3f) << who;
        EXPECT_NEAR(at.y, body.y, 0.3f) << who;
        float ground = 0.0f;
        ASSERT_TRUE(World::GetInstance()->ProbeGroundHeight(at.x, at.y, ground)) << who;
        EXPECT_NEAR(at.z, ground + Lift, 0.05f) << who;
        EXPECT_TRUE(character.shadowModel->visible) << who;
        EXPECT_GT(root->GetScale().x, 0.2f) << who << ": the shadow has the character's width";
    }

    Player* player = nullptr;
    Vehicle* horse = nullptr;
};

TEST_F(GameDemoShadowTest, ThePlayersAndTheHorsesShadowsLieOnTheGroundUnderThem) {
    StartWithPlayerAndHorse();
    if (HasFatalFailure()) return;
    for (int i = 0; i < 10; ++i) Frame();
    ExpectOnTheGroundUnder(*player, "the player");
    ExpectOnTheGroundUnder(*horse, "the horse");
    SceneBatch* batch = SceneBatch::GetInstance();
    ASSERT_NE(batch, nullptr);
    // Other characters near the camera may add theirs.
    EXPECT_GE(batch->GetVertexCount(), 2 * QuadVertices) << "both shadow quads are merged";
    EXPECT_GT(batch->GetSubmittedBytes(), 0u);

    // Drawn, the shadows darken the ground: the same view with them hidden is lighter.
    for (int i = 0; i < 30; ++i) Frame();
    const std::vector<uint8_t> shadowed = ReadFrame();
    player->shadowModel->SetVisible(false);
    horse->shadowModel->SetVisible(false);
    Frame();
    const std::vector<uint8_t> bare = ReadFrame();
    const int darkened = DarkerPixels(shadowed, bare), lightened = DarkerPixels(bare, shadowed);
    EXPECT_GT(darkened, 300) << "pixels the shadows darken";
    EXPECT_GT(darkened, 4 * lightened) << "the animations' own changes are fewer";
    player->shadowModel->SetVisible(true);
    horse->shadowModel->SetVisible(true);

    // The pad walks the player up the street: the shadow goes along under it.
    const Vec3 start = player->GetNodePosition();
    TouchManager* touches = TouchManager::GetInstance();
    touches->PushTouchDown(PadPointer, PadX, PadY);
    Frame();
    touches->PushTouchMove(PadPointer, PadX, PadY - PadPush);
    for (int i = 0; i < 40; ++i) Frame();
    touches->PushTouchUp(PadPointer, PadX, PadY - PadPush);
    Frame();
    const Vec3 walked = player->GetNodePosition();
    ASSERT_GT(std::hypot(walked.x - start.x, walked.y - start.y), 1.0f) << "the pad walks";
    ExpectOnTheGroundUnder(*player, "the walking player");
}

// Mounted, the rider's shadow goes (the horse's stays under both); off again, it is back.
TEST_F(GameDemoShadowTest, TheRidersShadowGoesIntoTheSaddleAndComesBackOnFoot) {
    StartWithPlayerAndHorse();
    if (HasFatalFailure()) return;
    for (int i = 0; i < 10; ++i) Frame();
    const size_t onFoot = SceneBatch::GetInstance()->GetVertexCount();
    player->OnMounted(horse);
    for (int i = 0; i < 10; ++i) Frame();
    ASSERT_TRUE(player->IsRiding());
    ASSERT_NE(player->shadowModel, nullptr);
    EXPECT_FALSE(player->shadowModel->visible);
    ExpectOnTheGroundUnder(*horse, "the ridden horse");
    EXPECT_EQ(SceneBatch::GetInstance()->GetVertexCount() + QuadVertices, onFoot)
        << "the rider's quad is no longer merged";

    player->OnDismounted();
    for (int i = 0; i < 10; ++i) Frame();
    ASSERT_FALSE(player->IsRiding());
    ExpectOnTheGroundUnder(*player, "the player back on foot");
}

// The stable's townsman walks the street's corners: at each of his steps his shadow lies on the
// ground under him, where the World's ground probe finds it.
TEST_F(GameDemoShadowTest, ATownsmansShadowFollowsHimOnTheGroundAlongTheCorners) {
    StartWithPlayerAndHorse();
    if (HasFatalFailure()) return;
    auto* townsman = dynamic_cast<Actor*>(Named("TownsmanStable"));
    ASSERT_NE(townsman, nullptr);
    for (int i = 0; i < 10; ++i) Frame();
    ExpectOnTheGroundUnder(*townsman, "the townsman");
    const Vec3 start = townsman->GetNodePosition();
    float walked = 0.0f;
    for (int i = 0; i < MaxWalkFrames && walked < WalkedAway && !HasFailure(); ++i) {
        Frame();
        ExpectOnTheGroundUnder(*townsman, "the walking townsman");
        const Vec3 at = townsman->GetNodePosition();
        walked = std::hypot(at.x - start.x, at.y - start.y);
    }
    EXPECT_GE(walked, WalkedAway) << "the townsman walks toward a corner";
}

} // namespace
