// A usable water trough turned a quarter in the demo level, driven by Game frames: its
// collision box lies along the turned trough, so the player's body is stopped by the trough and
// not by the empty ground beside it.
#include "game/objects/Interactible.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionWorld.h"
#include "tests/app/game/DemoGameplayTest.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace {

// The demo's trough, 2 units long along its x axis and 0.7 wide, placed at two and a half times
// its size: wide enough apart for the player's body to stand between the right box and a
// crosswise one.
constexpr float Scale = 2.5f;
constexpr float HalfLength = 1.0f * Scale;
constexpr float HalfWidth = 0.35f * Scale;

class GameModelBoxTest : public DemoGameplayTest {
protected:
    // An interactible with the trough's model and a collision box, loaded from the properties
    // a level gives one.
    struct Trough : Interactible {
        Trough(const Vec3& at, const Quat& turn) {
            static const PooledString model("Model"), file("trough.zor"), collision("HasCollision");
            properties = std::make_shared<EntityPropertyArray>(2);
            EntityProperty& modelFile = (*properties)[0];
            modelFile.SetName(&model);
            modelFile.Allocate(uint8_t(EntityPropertyType::IntLabel), 1);
            modelFile.GetPair(0)->label[1] = &file;
            EntityProperty& hasCollision = (*properties)[1];
            hasCollision.SetName(&collision);
            hasCollision.Allocate(uint8_t(EntityPropertyType::Int), 1);
            hasCollision.GetScalar(0)->i = 1;
            SetTransform(at, turn, Vec3{Scale, Scale, Scale});
            LoadProperties();
            FinishInit();
            // The level's static objects were sorted into their tree at load: one placed later
            // joins the moving ones to be found.
            CollisionWorld* world = CollisionWorld::GetInstance();
            if (CollisionBody* body = GetCollisionBody(); body && world) {
                world->RemoveObject(body);
                body->isStatic = false;
                world->AddObject(body);
            }
        }
        ~Trough() override {
            SetUpdating(false);
            SetDrawing(false);
        }
    };
};

} // namespace

TEST_F(GameModelBoxTest, AQuarterTurnedTroughBlocksWhereItLiesAndNotBesideIt) {
    ASSERT_NE(player->capsuleBody, nullptr);
    const float radius = player->capsuleBody->radius;
    ASSERT_LT(radius, HalfLength - HalfWidth - 0.1f) << "the body must fit between the boxes";
    const Vec3 home = *player->GetPosition();
    // Open ground south-west of the start, clear of the town's own objects.
    const Vec3 at{home.x - 6.0f, home.y - 8.0f, home.z};
    Quat turn;
    const float half = std::numbers::pi_v<float> / 4.0f; // a quarter turn about z
    turn.x = turn.y = 0.0f;
    turn.z = std::sin(half);
    turn.w = std::cos(half);
    Trough trough(at, turn);
    ASSERT_NE(trough.GetModel(), nullptr);
    const CollisionBody* box = trough.GetCollisionBody();
    ASSERT_NE(box, nullptr);
    Frame();
    // Turned, the trough runs along y.
    EXPECT_NEAR(box->worldMax.y - box->worldMin.y, 2.0f * HalfLength, 1e-3f);
    EXPECT_NEAR(box->worldMax.x - box->worldMin.x, 2.0f * HalfWidth, 1e-3f);

    const Quat& upright = *player->GetRotation();
    struct Case {
        Vec3 point;
        bool free;
        const char* what;
    } cases[] = {
        {{at.x + HalfWidth + radius + 0.05f, at.y, at.z}, true, "the ground beside it"},
        {{at.x, at.y + HalfLength - 0.05f, at.z}, false, "its end"},
        {{at.x + HalfWidth, at.y, at.z}, false, "across its long side"},
        {{at.x, at.y + HalfLength + radius + 0.05f, at.z}, true, "beyond its end"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(player->TestMove(c.point, upright, true), c.free) << c.what;
}
