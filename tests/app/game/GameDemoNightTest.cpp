// The town's air and light on the built first level, driven by Game frames: the street's haze is
// the level's fog and the plain's dust blends in near the street's east end, the sun is the
// scene's first light, and a rest at the bridge camp (its use, the campsite menu's rest button,
// the fade) brings the night: the night fog, the camp's fire (a particle system lit at night
// only), its glow in the scene, its warm tint on the player and the night ambient map, then a save.
#include "fx/particles/ParticleEffect.h"
#include "fx/particles/ParticleEmitter.h"
#include "game/characters/PlayerController.h"
#include "game/objects/AmbientMap.h"
#include "game/objects/Campsite.h"
#include "game/objects/FogArea.h"
#include "game/objects/FogManager.h"
#include "game/objects/LensFlare.h"
#include "game/objects/LightDef.h"
#include "game/objects/ParticleSystem.h"
#include "game/objects/PointLight.h"
#include "gui/GuiButton.h"
#include "gui/InterfaceManager.h"
#include "gui/menus/CampsiteMenu.h"
#include "scene/graph/RenderScene.h"
#include "tests/app/game/DemoGameplayTest.h"
#include "world/AmbientMapTexture.h"

#include <algorithm>
#include <filesystem>
#include <functional>

namespace {

constexpr Vec3 BridgeCamp{-34.0f, 14.0f, 0.0f};
constexpr Vec3 StreetEastEnd{50.0f, 10.0f, 0.0f};
// The fade out of a rest (1500 ms) and a margin, in steps.
constexpr int RestFrames = 80;
constexpr int MaxWaitFrames = 100;

class GameDemoNightTest : public DemoGameplayTest {
protected:
    template <typename T>
    static T* Object(const char* name) {
        auto* object = dynamic_cast<T*>(Named(name));
        EXPECT_NE(object, nullptr) << name;
        return object;
    }
    static FogZone* ZoneOf(const char* name) {
        const FogArea* area = Object<FogArea>(name);
        return area ? area->GetFogZone() : nullptr;
    }
    static size_t LiveParticles(const ParticleEffect& effect) {
        size_t count = 0;
        for (const auto& emitter : effect.GetEmitters())
            count += emitter->CurrentParticles().size();
        return count;
    }
    static bool SceneLightAt(const Vec3& at) {
        const auto& lights = RenderScene::GetInstance()->GetLightData();
        return std::any_of(lights.begin(), lights.end(), [&](const LightDescription& light) {
            return light.position.x == at.x && light.position.y == at.y;
        });
    }
    bool FramesUntil(const std::function<bool()>& done) {
        for (int i = 0; i < MaxWaitFrames; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
};

TEST_F(GameDemoNightTest, TheStreetsHazeTheSunTheCampFireAndTheAmbientMapComeWithTheLevel) {
    Frames(2);
    FogZone* street = ZoneOf("StreetAir");
    FogZone* plain = ZoneOf("PlainDust");
    ASSERT_TRUE(street && plain);
    EXPECT_EQ(FogManager::GetInstance()->GetActiveZone(), street) << "the level's fog outdoors";
    EXPECT_FLOAT_EQ(street->weightParams, 1.0f) << "far from the plain only the haze counts";
    EXPECT_FLOAT_EQ(plain->weightParams, 0.0f);

    const LightNode* sun = RenderScene::GetInstance()->GetLight(0);
    ASSERT_NE(sun, nullptr) << "the lens flare's sun";
    EXPECT_EQ(sun, &Object<LightDef>("Sun")->node);
    EXPECT_TRUE(LensFlare::GetInstance()->IsDay());
    EXPECT_FALSE(SceneLightAt(Vec3{-34.0f, 14.0f, 1.0f})) << "the camp's glow lights by night";

    EXPECT_EQ(AmbientMap::GetCurrent(), Object<AmbientMap>("TownAmbient"));
    const AmbientMapTexture* ambient = AmbientMapTexture::GetCurrent();
    ASSERT_NE(ambient, nullptr);
    EXPECT_EQ(ambient->GetWidth(), 2) << "the day map's TGA is read";

    auto* fire = Object<ParticleSystem>("CampFire");
    ASSERT_NE(fire, nullptr);
    ASSERT_NE(fire->GetEffect(), nullptr) << "template 4150 is the level's";
    EXPECT_FALSE(fire->GetEffect()->active) << "the fire is lit at night only";
    EXPECT_FLOAT_EQ(fire->GetEffect()->GetPosition().x, BridgeCamp.x);

    // Where the street opens to the plain, the dust blends in around the camera.
    Place(StreetEastEnd);
    Frames(4);
    EXPECT_GT(plain->weightParams, 0.0f);
    EXPECT_LT(street->weightParams, 1.0f);
}

TEST_F(GameDemoNightTest, ARestAtTheBridgeCampBringsTheNightFogGlowTintAndAmbientMap) {
    auto* camp = Object<Campsite>("CampBridge");
    ASSERT_NE(camp, nullptr);
    FogZone* street = ZoneOf("StreetAir");
    ASSERT_NE(street, nullptr);
    const Vec3 dayAmbient = AmbientMapTexture::GetCurrent()->GetColorAt(BridgeCamp);

    Place(Vec3{BridgeCamp.x + 1.0f, BridgeCamp.y, BridgeCamp.z});
    ASSERT_TRUE(FramesUntil([&] {
        const InteractionComponent* current = InteractionComponent::GetCurrent();
        return current && current->GetInteractionOwner() == camp;
    })) << "the camp is offered for use";
    // As the HUD's use button does.
    PlayerController::hooks.useObject(camp, false);
    ASSERT_TRUE(FramesUntil([] {
        return InterfaceManager::GetInstance()->GetTopMenuId() == GS_GamePlay::CampsiteMenu;
    }));
    InterfaceManager* menus = InterfaceManager::GetInstance();
    auto* menu = dynamic_cast<CampsiteMenu*>(menus->GetStackMenu(menus->GetTopIndex()));
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->GetRestButton(), nullptr);
    const TouchRect rest = menu->GetRestButton()->GetRect();
    // The level's save goes, so that the rest's own save shows.
    const std::string levelSave = bed.saveFolder.File(Game::LevelSaveName("a04"));
    ASSERT_TRUE(std::filesystem::remove(levelSave));
    Tap(int((rest.left + rest.right) / 2), int((rest.top + rest.bottom) / 2));
    Frames(RestFrames);

    EXPECT_FALSE(LensFlare::GetInstance()->IsDay()) << "a rest by day ends at night";
    EXPECT_EQ(camp->GetRestState(), Campsite::Idle);
    EXPECT_TRUE(SceneLightAt(Vec3{-34.0f, 14.0f, 1.0f})) << "the camp's glow joins the scene";
    const Vec3 tint = PointLight::ComputeLightAt(*player->GetPosition());
    EXPECT_FLOAT_EQ(tint.x, 1.0f);
    EXPECT_LT(tint.z, tint.y) << "the fire's warm tint on the player";
    EXPECT_LT(tint.y, 1.0f);
    const Vec3 nightAmbient = AmbientMapTexture::GetCurrent()->GetColorAt(BridgeCamp);
    EXPECT_LT(nightAmbient.x, dayAmbient.x) << "the night map is loaded";
    EXPECT_GT(nightAmbient.z, nightAmbient.x) << "bluer";
    EXPECT_FLOAT_EQ(street->farDistance[1], 90.0f);
    EXPECT_EQ(FogManager::GetInstance()->GetActiveZone(), street);
    ParticleEffect* flames = Object<ParticleSystem>("CampFire")->GetEffect();
    EXPECT_TRUE(flames->active) << "night lights the camp's fire";
    EXPECT_GT(LiveParticles(*flames), 0u) << "its flames rise by the resting player";
    EXPECT_TRUE(std::filesystem::exists(levelSave)) << "getting up saves the progress";
}

} // namespace
