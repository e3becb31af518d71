// The countryside's mine on the built game data, driven by Game frames after the ride out of
// town: the knock on the adit's timbers is offered before the adit with its text at the top of
// the screen and its use icon where it stands and, tapped, raises the mine's dust, which stays
// still until then; the mine's rumble plays near the adit and not where the road comes in; the
// horse burns with its definition's flame ribbon and smoke.
#include "audio/SonraDriverFactory.h"
#include "engine/core/TextTable.h"
#include "fx/effects/BurnEffect.h"
#include "fx/effects/BurnEffectDef.h"
#include "fx/particles/ParticleEffect.h"
#include "fx/particles/ParticleEmitter.h"
#include "game/characters/PlayerController.h"
#include "game/characters/Vehicle.h"
#include "game/combat/AreaHit.h"
#include "game/objects/InteractionTrigger.h"
#include "game/objects/ParticleSystem.h"
#include "game/script/EntityScriptHooks.h"
#include "sound/SoundEmitter.h"
#include "sound/SoundManager.h"
#include "tests/app/game/DemoTravelTest.h"
#include "tests/support/CaptureDriver.h"

#include <algorithm>
#include <string>

namespace {

// Before the adit, inside the knock's sphere (radius about 7.35 around 40, 86).
constexpr Vec3 BeforeTheAdit{40, 87, 0};
// The use icon's frame in the interface sprites.
constexpr int32_t UseIcon = 10;
// Where the road comes in, far beyond the rumble's earshot of 20.
constexpr Vec3 RoadFromTown{-108, 0, 0};

SonraDriver* MakeCapture() {
    return new CaptureDriver();
}

// On a capture driver, so that the level's sounds get live emitters.
class GameDemoMineTest : public DemoTravelTest {
protected:
    void SetUp() override {
        SetSonraDriverFactory(MakeCapture);
        DemoTravelTest::SetUp();
        if (HasFatalFailure()) return;
        RideOut();
    }
    void TearDown() override {
        DemoTravelTest::TearDown();
        SetSonraDriverFactory(nullptr);
    }
    template <class T>
    static T* NamedAs(const char* name) {
        return dynamic_cast<T*>(Named(name));
    }
    static size_t LiveParticles(const ParticleEffect& effect) {
        size_t count = 0;
        for (const auto& emitter : effect.GetEmitters())
            count += emitter->CurrentParticles().size();
        return count;
    }
    static int Fired(const EntityScriptHooks* hooks, int event) {
        if (!hooks) return 0;
        const auto& fired = hooks->GetFired();
        return int(std::count_if(fired.begin(), fired.end(),
                                 [event](const auto& f) { return f.event == event; }));
    }
    static bool Playing(SoundEmitter& emitter) {
        SoundEventPlayer& player = emitter.GetPlayer();
        SoundManager* sounds = SoundManager::GetInstance();
        for (int32_t slot = 0; slot < 3; ++slot)
            if (player.GetPlayId(slot) >= 0 && sounds && sounds->IsPlaying(player.GetPlayId(slot)))
                return true;
        return false;
    }
};

TEST_F(GameDemoMineTest, TheKnockIsOfferedBeforeTheAditAndUsedRaisesTheMinesDust) {
    auto* knock = NamedAs<InteractionTrigger>("MineKnock");
    auto* dust = NamedAs<ParticleSystem>("MineDust");
    ASSERT_TRUE(knock && dust);
    ParticleEffect* effect = dust->GetEffect();
    ASSERT_NE(effect, nullptr) << "the dust's template is the level's";
    EXPECT_FALSE(dust->IsEnabled()) << "still until the knock";
    Frames(20);
    EXPECT_EQ(effect->active, 0);
    EXPECT_EQ(LiveParticles(*effect), 0u);

    PlaceAt(BeforeTheAdit);
    Frames(5);
    const InteractionComponent* current = InteractionComponent::GetCurrent();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->GetInteractionOwner(), knock);
    EXPECT_EQ(InteractionTrigger::GetShown(), knock);
    EXPECT_TRUE(PlayerController::GetInstance()->interactionOffered);
    const TextTable* texts = TextTable::GetInstance();
    ASSERT_NE(texts, nullptr);
    const char* text = texts->GetText(knock->GetTextIndex());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text), "Knock on the timbers");

    // The knock has no model: its use icon stands where it does, and a tap on it knocks.
    PlayerController* controller = PlayerController::GetInstance();
    for (int i = 0; i < 60 && controller->interactIcon != UseIcon; ++i) Frame();
    ASSERT_EQ(controller->interactIcon, UseIcon);
    Tap(int(controller->interactIconPos[0]), int(controller->interactIconPos[1]));
    Frames(2);
    EXPECT_EQ(Fired(knock->GetHooks(), InteractionComponent::OnInteractEvent), 1);
    EXPECT_TRUE(dust->IsEnabled()) << "the knock's handler lets the dust out";
    EXPECT_EQ(effect->active, 1);
    Frames(20);
    EXPECT_GT(LiveParticles(*effect), 0u) << "the dust rises";

    // Walked away, the knock is no longer offered.
    PlaceAt({40, 70, 0});
    Frames(5);
    EXPECT_NE(InteractionComponent::GetCurrent(), knock);
}

TEST_F(GameDemoMineTest, TheRumblePlaysNearTheAditAndNotWhereTheRoadComesIn) {
    auto* rumble = NamedAs<SoundEmitter>("MineRumble");
    ASSERT_NE(rumble, nullptr);
    EXPECT_STREQ(rumble->GetPlayer().GetLabel().c_str(), "amb_mine");
    EXPECT_TRUE(rumble->GetPlayer().IsLooping());
    PlaceAt(RoadFromTown);
    Frames(10);
    EXPECT_FALSE(Playing(*rumble));

    PlaceAt(BeforeTheAdit);
    Frames(10);
    EXPECT_TRUE(Playing(*rumble)) << "the camera within the rumble's earshot";

    // Out of earshot the loop stops, and starts again once the camera is back.
    PlaceAt(RoadFromTown);
    Frames(10);
    EXPECT_FALSE(Playing(*rumble));
    PlaceAt(BeforeTheAdit);
    Frames(10);
    EXPECT_TRUE(Playing(*rumble));
}

TEST_F(GameDemoMineTest, TheHorseBurnsWithItsRibbonBetweenTheStirrupsAndTheDustForSmoke) {
    auto* horse = NamedAs<Vehicle>("Horse");
    ASSERT_NE(horse, nullptr);
    BurnEffect& burn = horse->burnEffect;
    ASSERT_EQ(burn.GetDef(), NamedAs<BurnEffectDef>("HorseBurn"));
    burn.Start(AreaHit::BurningMs);
    EXPECT_TRUE(burn.IsBurning());
    EXPECT_NE(burn.GetTrail(0), nullptr) << "both stirrup dummies are the horse model's";
    ParticleEffect* smoke = burn.GetEffect(0);
    ASSERT_NE(smoke, nullptr) << "the saddle's dummy";
    EXPECT_EQ(smoke->active, 1);
    burn.Stop(true);
    EXPECT_FALSE(burn.IsBurning());
}

} // namespace
