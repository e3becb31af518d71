// The player's death on the built first level, driven by Game frames: a bandit's round fells
// him; the level's death camera circles the body, its eye above the ground and looking at the
// body, and once the revive offer is answered it turns to the killer. The revive offer lists the
// store's tonic, owned or for sale, and its card's button brings the player back.
#include "game/ai/Npc.h"
#include "game/combat/Damage.h"
#include "game/objects/camera/Camera.h"
#include "game/objects/camera/CameraController.h"
#include "game/objects/camera/CameraManager.h"
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "gui/GuiButton.h"
#include "gui/GuiList.h"
#include "gui/GuiPage.h"
#include "gui/TouchManager.h"
#include "gui/hud/GuiItemCard.h"
#include "gui/menus/Popup.h"
#include "gui/menus/PopupElements.h"
#include "scene/collision/CollisionMath.h"
#include "tests/app/game/DemoGameplayTest.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Open ground behind the sheriff's office, east of the bandits' crates.
const Vec3 BehindTheOffice{-40.0f, 57.0f, 0.0f};
constexpr int DeathFrames = 20;
// The death camera's look point is this far above the body; its eye stands 5 behind and 2.5 above
// the body, and the offset camera lifts it by the look point's height along its up axis.
constexpr float LookHeight = 0.5f;
const float EyeDistance = std::sqrt(5.0f * 5.0f + 2.0f * 2.0f + LookHeight * LookHeight);
// One turn of the orbit in 8 s: the bearing a second of frames adds.
constexpr int OrbitFrames = 25;
constexpr float OrbitPerSecond = 0.785398f;
constexpr float Pi = 3.14159265f;
// The turn to the killer: at most a turn of the orbit, then its wait.
constexpr int TurnFrames = 300;
constexpr int32_t TurnPhase = 2;
// The revive action the card's button plays leaves the player this much health: the tonic's.
constexpr float TonicHealth = 1.0f;
constexpr int TapPointerId = 3;
constexpr int OfferFrames = 5;
constexpr int32_t QuickBuyPrompt = 10;

float Bearing(const Vec3& from, const Vec3& to) {
    return std::atan2(to.y - from.y, to.x - from.x);
}
// The unit vector from one point toward another.
Vec3 Direction(const Vec3& from, const Vec3& to) {
    const Vec3 d = collision::Sub(to, from);
    const float length = collision::Length(d);
    return length > 0.0f ? collision::Scale(d, 1.0f / length) : d;
}

class GameDemoDeathTest : public DemoGameplayTest {
protected:
    void SetUp() override {
        DemoGameplayTest::SetUp();
        if (HasFatalFailure()) return;
        bandit = dynamic_cast<Npc*>(Named("BanditNorth"));
        ASSERT_NE(bandit, nullptr);
        popup = Popup::GetInstance();
        ASSERT_NE(popup, nullptr);
    }
    // Behind the office, a bandit's round fells the player; frames until the revive offer.
    void FellThePlayer() {
        Place(BehindTheOffice);
        Frames(2);
        body = *player->GetPosition();
        Damage shot;
        shot.Kinetic = 10000.0f;
        player->OnDamage(bandit, shot, nullptr);
        for (int i = 0; i < DeathFrames && !popup->IsVisible(); ++i) Frame();
        ASSERT_TRUE(player->IsDying() || player->IsDead());
        ASSERT_EQ(gameplay->GetHudMode(), GS_GamePlay::HudDeathCamera);
        ASSERT_TRUE(popup->IsVisible());
        ASSERT_EQ(popup->GetKind(), Popup::KindList);
        // The offer's page lays its cards out in its steps.
        Frames(OfferFrames);
    }
    const CameraController* View() const {
        const CameraManager* cameras = CameraManager::GetInstance();
        return cameras ? cameras->GetActiveController() : nullptr;
    }
    Vec3 LookPoint() const { return Vec3{body.x, body.y, body.z + LookHeight}; }
    // A tap on the middle of the button, in its touch units, on a page placed at (dx, dy).
    void TapOn(const GuiButton& button, float dx = 0.0f, float dy = 0.0f) {
        const TouchRect& r = button.GetTouchRect();
        ASSERT_LT(r.left, r.right) << "the button has its size";
        TouchManager* touches = TouchManager::GetInstance();
        const auto x = int32_t(dx + (r.left + r.right) / 2),
                   y = int32_t(dy + (r.top + r.bottom) / 2);
        touches->PushTouchDown(TapPointerId, x, y);
        Frames(2);
        touches->PushTouchUp(TapPointerId, x, y);
        Frames(3);
    }
    const GuiItemCard* TonicCard() const {
        const auto* list = dynamic_cast<const GuiList*>(
            popup->GetPage()->GetElement(popup_elements::ReviveListElement));
        return list ? dynamic_cast<const GuiItemCard*>(list->FindItemByValue(0)) : nullptr;
    }

    Npc* bandit = nullptr;
    Popup* popup = nullptr;
    Vec3 body;
};

TEST_F(GameDemoDeathTest, TheDeathCameraCirclesTheBodyThenTurnsToTheKiller) {
    FellThePlayer();
    if (HasFatalFailure()) return;
    ASSERT_EQ(gameplay->killer, bandit);
    Entity* dying = Named("DyingCamera");
    ASSERT_NE(dying, nullptr) << "the level holds its death camera";
    Frames(OrbitFrames);
    const CameraManager* cameras = CameraManager::GetInstance();
    ASSERT_EQ(cameras->GetActiveCamera(), Camera::SettingsOf(dying));
    const CameraController* view = View();
    ASSERT_NE(view, nullptr);

    // Above the ground, at its distance from the body, looking at it.
    const Vec3 look = LookPoint();
    const Vec3 eye = view->eye;
    EXPECT_GT(eye.z, look.z) << "the eye looks down on the body";
    EXPECT_NEAR(collision::Length(collision::Sub(eye, look)), EyeDistance, 0.1f);
    EXPECT_GT(collision::Dot(Direction(eye, view->focus), Direction(eye, look)), 0.99f);

    // A second later the eye has gone an eighth of a turn round the body.
    Frames(OrbitFrames);
    float turned = std::fabs(Bearing(look, View()->eye) - Bearing(look, eye));
    if (turned > Pi) turned = 2.0f * Pi - turned;
    EXPECT_NEAR(turned, OrbitPerSecond, 0.1f);
    EXPECT_GT(collision::Dot(Direction(View()->eye, View()->focus), Direction(View()->eye, look)),
              0.99f);

    // Given up, the offer closes; the camera turns until it looks toward the killer.
    const auto* giveUp =
        dynamic_cast<const GuiButton*>(popup->GetPage()->GetElement(popup_elements::GiveUpButton));
    ASSERT_NE(giveUp, nullptr);
    TapOn(*giveUp);
    EXPECT_FALSE(popup->IsVisible());
    int frames = 0;
    for (; frames < TurnFrames && gameplay->deathPhase < TurnPhase; ++frames) Frame();
    ASSERT_EQ(gameplay->deathPhase, TurnPhase) << "after " << frames << " frames";
    const Vec3 killerAt = *bandit->GetPosition();
    const auto towardTheKiller = [&] {
        const Vec3 e = View()->eye, f = View()->focus;
        Vec3 seen = Direction(e, f), wanted = Direction(e, killerAt);
        seen.z = wanted.z = 0.0f;
        return collision::Dot(Direction(Vec3{}, seen), Direction(Vec3{}, wanted));
    };
    for (frames = 0; frames < TurnFrames && towardTheKiller() < 0.99f; ++frames) Frame();
    EXPECT_GT(towardTheKiller(), 0.99f) << "after " << frames << " frames";
}

// The offer lists the tonic: from the bag with a use button, else from the store at its price.
struct ReviveCase {
    const char* name;
    int32_t tonicsOwned, coins;
    bool revives;
    int32_t tonicsLeft, coinsLeft;
};
constexpr ReviveCase ReviveCases[] = {
    {"OwnedTonicIsUsed", 2, 0, true, 1, 0},
    {"StoreTonicIsBoughtAndUsed", 0, 20, true, 0, 5},
    {"StoreTonicTooDear", 0, 10, false, 0, 10},
};

class GameDemoReviveTest : public GameDemoDeathTest,
                           public ::testing::WithParamInterface<ReviveCase> {};

TEST_P(GameDemoReviveTest, TheReviveOffersTonicCardBringsThePlayerBack) {
    const ReviveCase& c = GetParam();
    Inventory* inventory = Inventory::GetInstance();
    auto* tonic = dynamic_cast<ItemDef*>(Named("TonicItem"));
    ASSERT_TRUE(inventory && tonic);
    for (int32_t i = 0; i < c.tonicsOwned; ++i)
        ASSERT_TRUE(inventory->AddItem(tonic, false, false));
    inventory->AddMoney(c.coins - inventory->GetCoins(), Inventory::Coins);
    FellThePlayer();
    if (HasFatalFailure()) return;
    ASSERT_EQ(popup->GetReviveEntries().size(), 1u);
    EXPECT_EQ(popup->GetReviveEntries()[0].item, tonic);
    const GuiItemCard* card = TonicCard();
    ASSERT_NE(card, nullptr);
    // An owned tonic's card shows its use button once it is picked.
    if (c.tonicsOwned > 0) {
        const auto* pick =
            dynamic_cast<const GuiButton*>(card->GetElement(GuiItemCard::MainButton));
        ASSERT_NE(pick, nullptr);
        TapOn(*pick, card->GetX(), card->GetY());
    }
    const auto* button = dynamic_cast<const GuiButton*>(
        c.tonicsOwned > 0 ? card->GetElement(GuiItemCard::UseAction) : card->GetCoinButton());
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->IsVisible());

    TapOn(*button, card->GetX(), card->GetY());
    EXPECT_EQ(inventory->GetItemCount(tonic), c.tonicsLeft);
    EXPECT_EQ(inventory->GetCoins(), c.coinsLeft);
    if (!c.revives) {
        EXPECT_TRUE(player->IsDying() || player->IsDead());
        EXPECT_TRUE(popup->IsVisible()) << "the shortfall opens over the offer";
        return;
    }
    EXPECT_FALSE(player->IsDying() || player->IsDead());
    EXPECT_FLOAT_EQ(player->health, TonicHealth);
    EXPECT_FALSE(popup->IsVisible());
    EXPECT_EQ(gameplay->GetHudMode(), GS_GamePlay::HudPlaying);
    EXPECT_FALSE(gameplay->cinematic);
    // The view leaves the death camera for the play camera: the level names none, so the one
    // the World made at the load.
    Frames(OfferFrames);
    EXPECT_EQ(CameraManager::GetInstance()->GetActiveCamera(),
              World::GetInstance()->GetDefaultCamera());
    // Play goes on, but at a tonic's health the quick-buy offer comes, and its prompt, new to
    // this game, holds play.
    Frames(OfferFrames);
    EXPECT_TRUE(gameplay->IsTutorialHoldingPlay());
    EXPECT_EQ(gameplay->tutorialPage, QuickBuyPrompt);
}

INSTANTIATE_TEST_SUITE_P(Cards, GameDemoReviveTest, ::testing::ValuesIn(ReviveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The owned tonic's use button answers a finger on the lower half of the face it draws, not
// only on its top row: the face's pieces, painted top row first, down its left column.
TEST_F(GameDemoDeathTest, TheUseButtonAnswersOnTheLowerHalfOfItsFace) {
    Inventory* inventory = Inventory::GetInstance();
    auto* tonic = dynamic_cast<ItemDef*>(Named("TonicItem"));
    ASSERT_TRUE(inventory && tonic);
    ASSERT_TRUE(inventory->AddItem(tonic, false, false));
    const int32_t owned = inventory->GetItemCount(tonic);
    FellThePlayer();
    if (HasFatalFailure()) return;
    const GuiItemCard* card = TonicCard();
    ASSERT_NE(card, nullptr);
    const auto* pick = dynamic_cast<const GuiButton*>(card->GetElement(GuiItemCard::MainButton));
    ASSERT_NE(pick, nullptr);
    TapOn(*pick, card->GetX(), card->GetY());
    const auto* use = dynamic_cast<const GuiButton*>(card->GetElement(GuiItemCard::UseAction));
    ASSERT_TRUE(use && use->IsVisible());

    // The bed has no viewport, without which a group leaves its buttons undrawn: the button
    // paints its face where the card's group draws it.
    std::vector<SpritePaint> paints;
    SetSpritePaintLog(&paints);
    const_cast<GuiButton*>(use)->Draw(int32_t(card->GetX()), int32_t(card->GetY()));
    SetSpritePaintLog(nullptr);
    const Sprite* faces = GuiButton::FaceSprite(use->GetDrawnFaceBase());
    const float left = card->GetX() + use->GetTouchRect().left;
    const float top = card->GetY() + use->GetTouchRect().top;
    const auto at = [](const SpritePaint& p, float x, float y) {
        return std::fabs(p.x - x) < 0.5f && (y < 0 || std::fabs(p.y - y) < 0.5f);
    };
    auto first = std::find_if(paints.begin(), paints.end(), [&](const SpritePaint& p) {
        return p.sprite == faces && at(p, left, top);
    });
    ASSERT_NE(first, paints.end()) << "the face's top left piece is painted at the button";
    auto last = first;
    while (last + 1 != paints.end() && (last + 1)->sprite == faces && at(*(last + 1), left, -1))
        ++last;
    ASSERT_NE(last, first) << "the face has more than one row";
    const float pieceHeight = last->y - (last - 1)->y;
    const float bottom = last->y + pieceHeight;
    const int32_t x = int32_t(left + (use->GetTouchRect().right - use->GetTouchRect().left) / 2);
    const int32_t y = int32_t(bottom - pieceHeight / 2);
    ASSERT_GT(float(y), (top + bottom) / 2) << "the finger is on the lower half";

    TouchManager* touches = TouchManager::GetInstance();
    touches->PushTouchDown(TapPointerId, x, y);
    Frames(2);
    touches->PushTouchUp(TapPointerId, x, y);
    Frames(3);
    EXPECT_EQ(inventory->GetItemCount(tonic), owned - 1);
    EXPECT_FALSE(player->IsDying() || player->IsDead());
    EXPECT_FALSE(popup->IsVisible());
}

} // namespace
