// The gameplay HUD over a loaded sprite bank and HUD layouts, read back from the recorded sprite
// paints: which records paint (each layout record paints its own frame), in which colour and
// scale, and the damage indicators' values.
#include "engine/core/TextTable.h"
#include "game/ai/Npc.h"
#include "game/characters/HudLayoutRecords.h"
#include "game/characters/NPCDef.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/characters/PlayerDef.h"
#include "game/characters/Vehicle.h"
#include "game/characters/VehicleDef.h"
#include "game/characters/actor/ActorStateDef.h"
#include "game/combat/AimTarget.h"
#include "game/combat/WeaponDef.h"
#include "game/objects/camera/CameraManager.h"
#include "game/quests/Inventory.h"
#include "game/quests/InventoryServices.h"
#include "game/quests/ItemDef.h"
#include "gui/GuiLevelManager.h"
#include "gui/GuiSettings.h"
#include "gui/InputState.h"
#include "gui/SpriteBatch.h"
#include "gui/SpritePaintLog.h"
#include "gui/SpriteTween.h"
#include "gui/TextRenderer.h"
#include "gui/TouchManager.h"
#include "gui/hud/PlayerHud.h"
#include "render/driver/Renderer.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/RenderScene.h"
#include "tests/gui/SpriteBankBed.h"
#include "tests/scene/graph/SquareLens.h"
#include "tests/support/TempDir.h"
#include "tools/lib/DataPackWriter.h"
#include "tools/lib/LayoutWriter.h"
#include "world/Entity.h"
#include "world/World.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace hud_records;

// Layout record r paints frame FirstFrame[layout] + r, so a paint names its record.
constexpr int16_t OnFootFirstFrame = 100;
constexpr int16_t TurretFirstFrame = 200;
constexpr int16_t RidingFirstFrame = 250;
constexpr int16_t TweenedInFile = 1;
constexpr int16_t IndicatorFrame = 10;
constexpr int32_t OnFootRecords = 78;
constexpr int32_t FrameCount = 300;
constexpr uint16_t FrameSide = 8;

int32_t OnFoot(int32_t record) {
    return OnFootFirstFrame + record;
}

// The riding layout's stamina area: 200 x 20 units painted.
constexpr int16_t StaminaAreaWidth = 400;

std::vector<uint8_t> Layout(int32_t records, int16_t firstFrame) {
    LayoutWriter writer;
    for (int32_t r = 0; r < records; ++r) {
        const size_t at = writer.Add(GuiLevel::SpriteRecordType, int16_t(r * 10), 40);
        writer.SetWord(at, GuiLevel::SpriteWord, 0);
        writer.SetWord(at, GuiLevel::FrameWord,
                       r == 1 && firstFrame == OnFootFirstFrame ? IndicatorFrame
                                                                : int16_t(firstFrame + r));
        writer.SetWord(at, GuiLevel::AnimWord, -1);
        // Drawn only by the HUD code, never with the layout.
        writer.SetWord(at, GuiLevel::VisibleWord, 0);
        writer.SetWord(at, GuiLevel::TextureWord, -1);
        // The fire button's kicking record swings by its tween.
        const bool kicks = firstFrame == OnFootFirstFrame && r == FireKickRecord;
        writer.SetWord(at, GuiLevel::TweenWord, kicks ? TweenedInFile : GuiLevel::NoTween);
        writer.SetWord(at, GuiLevel::AlphaWord, 255);
        if (firstFrame == RidingFirstFrame && r == StaminaAreaRecord) {
            writer.SetWord(at, GuiLevel::WidthWord, StaminaAreaWidth);
            writer.SetWord(at, GuiLevel::HeightWord, 40);
        }
    }
    return writer.Build();
}

class PlayerControllerHudTest : public SpriteBankBed {
protected:
    void SetUp() override {
        ASSERT_TRUE(bed.IsValid()) << bed.Error();
        Install(1, PlainFrames(FrameCount, FrameSide, FrameSide));
        LoadBank(1);
        DataPackWriter pack;
        pack.Add("gui_level1.level", Layout(OnFootRecords, OnFootFirstFrame));
        pack.Add("gui_level2.level", Layout(22, RidingFirstFrame));
        for (const char* name : {"gui_level3.level", "gui_level4.level"})
            pack.Add(name, Layout(2, 0));
        pack.Add("gui_level5.level", Layout(6, TurretFirstFrame));
        ASSERT_TRUE(pack.Save(dir.File("gui")));
        ASSERT_TRUE(layouts.Load(dir.File("gui").c_str()));
        SetSpritePaintLog(&paints);
    }
    void TearDown() override {
        SetSpritePaintLog(nullptr);
        SpriteBankBed::TearDown();
    }
    std::vector<int32_t> Frames() const {
        std::vector<int32_t> frames;
        for (const SpritePaint& p : paints) frames.push_back(p.frame);
        return frames;
    }
    bool Painted(int32_t frame) const {
        const std::vector<int32_t> frames = Frames();
        return std::find(frames.begin(), frames.end(), frame) != frames.end();
    }
    const SpritePaint* Paint(int32_t frame) const {
        for (const SpritePaint& p : paints)
            if (p.frame == frame) return &p;
        return nullptr;
    }
    void Press(int32_t key) {
        input.SetKeyDown(key);
        input.Update();
    }

    TempDir dir;
    GuiLevelManager layouts;
    InputState input;
    Entity player;
    PlayerController controller{&player};
    std::vector<SpritePaint> paints;
};

TEST_F(PlayerControllerHudTest, PressedStatesFollowTheirKeys) {
    // Running badges: the tab buttons show their records' own frames, not their idle faces.
    for (PlayerController::TabBadge& badge : controller.tabBadges) badge.countdownMs = 100000;
    PlayerHud(controller).DrawGameplayHud();
    for (int32_t record :
         {PanelRecord, BagRecord, PauseRecord, ActionRecord, FireRecord, FireKickRecord,
          TabOneRecord, PanelExtraRecord, HeartRecord, LevelRecord, PromotionRecord})
        EXPECT_EQ(Painted(OnFoot(record)), record != BagRecord) << record;
    EXPECT_FALSE(Painted(OnFoot(AimRecord))); // no weapon to aim (ArmedHudTest has one)
    // The bag button shows its face for the language (0 here).
    EXPECT_TRUE(Painted(257));
    for (int32_t pressed :
         {FirePressedRecord, PausePressedRecord, ActionPressedRecord, MapPressedRecord})
        EXPECT_FALSE(Painted(OnFoot(pressed))) << pressed;
    // No damage taken: no indicator; no timer, no horse call, no turret layout.
    for (int32_t frame :
         {11, 12, 13, 14, OnFoot(HorseCallRecord), TurretFirstFrame + TurretFireRecord})
        EXPECT_FALSE(Painted(frame)) << frame;

    paints.clear();
    Press(5);
    Press(6);
    PlayerHud(controller).DrawGameplayHud();
    EXPECT_TRUE(Painted(OnFoot(FirePressedRecord)));
    // Keys held by hardware, not through a touch of their zone, show no pressed menu buttons.
    input.SetKeyDown(2);
    input.Update();
    paints.clear();
    PlayerHud(controller).DrawGameplayHud();
    EXPECT_FALSE(Painted(OnFoot(PausePressedRecord)));
}

TEST_F(PlayerControllerHudTest, SwitchesDecideWhatDraws) {
    controller.promotionsOff = true;
    controller.horseCallAllowed = true;
    controller.controlsLocked = true;
    PlayerHud(controller).DrawGameplayHud();
    EXPECT_FALSE(Painted(OnFoot(PromotionRecord)));
    EXPECT_TRUE(Painted(OnFoot(HorseCallRecord)));
    EXPECT_FALSE(Painted(OnFoot(AimRecord)));    // locked controls: no aim button
    EXPECT_FALSE(Painted(OnFoot(ActionRecord))); // nor the context button

    // Manning a turret: its fire button and the weapon button, none of the on-foot HUD.
    Entity turret;
    controller.turret = &turret;
    controller.controlsLocked = false;
    paints.clear();
    Press(5);
    PlayerHud(controller).DrawGameplayHud();
    for (int32_t record : {TurretFireRecord, TurretFireKickRecord, TurretFirePressedRecord})
        EXPECT_TRUE(Painted(TurretFirstFrame + record)) << record;
    EXPECT_TRUE(Painted(OnFoot(WeaponFrameRecord)));
    EXPECT_TRUE(Painted(OnFoot(WeaponIconRecord)));
    EXPECT_FALSE(Painted(OnFoot(FireRecord)));
    EXPECT_FALSE(Painted(OnFoot(PanelRecord)));
}

TEST_F(PlayerControllerHudTest, DamageIndicatorsRiseCapAndPaintOverTheViewport) {
    // A hit from behind at 0: 50 plus the share; a second adds the share; never above 100.
    controller.RaiseHitIndicators(2, 10.0f, 100.0f);
    EXPECT_FLOAT_EQ(controller.hitIndicators[2], 55.0f);
    controller.RaiseHitIndicators(2, 10.0f, 100.0f);
    EXPECT_FLOAT_EQ(controller.hitIndicators[2], 60.0f);
    controller.RaiseHitIndicators(2, 90.0f, 100.0f);
    EXPECT_FLOAT_EQ(controller.hitIndicators[2], 100.0f);
    EXPECT_FLOAT_EQ(controller.hitIndicators[0], 0.0f);
    // No attacker: all four. A fading indicator below 50 comes back at 50 plus the share.
    controller.FadeHitIndicators(3000); // 60 units
    EXPECT_FLOAT_EQ(controller.hitIndicators[2], 40.0f);
    controller.RaiseHitIndicators(PlayerController::AllDirections, 4.0f, 100.0f);
    for (float value : controller.hitIndicators) EXPECT_FLOAT_EQ(value, 52.0f);
    controller.RaiseHitIndicators(1, 5.0f, 0.0f); // no maximum health yet: nothing
    EXPECT_FLOAT_EQ(controller.hitIndicators[1], 52.0f);

    controller.FadeHitIndicators(3000);
    controller.hitIndicators[0] = 100.0f;
    controller.hitIndicators[3] = 20.0f;
    PlayerHud(controller).DrawDamageIndicators();
    ASSERT_EQ(Frames(), (std::vector<int32_t>{IndicatorFrame + 1, IndicatorFrame + 4}));
    const Rect& viewport = *GetSpriteRenderer()->GetViewport();
    EXPECT_EQ(paints[0].colour >> 24, 255u);
    EXPECT_EQ(paints[1].colour >> 24, 51u);
    EXPECT_FLOAT_EQ(paints[0].scaleX, float(viewport.Width()) / FrameSide);
    EXPECT_FLOAT_EQ(paints[0].scaleY, float(viewport.Height()) / FrameSide);
    // The sprite is left as the layout records expect it.
    EXPECT_EQ(paints[0].sprite->colour, Sprite::DefaultColour);
    EXPECT_FLOAT_EQ(paints[0].sprite->scale[0], 0.5f);
}

TEST_F(PlayerControllerHudTest, OffscreenArrowTakesTheEdgeAndItsFrame) {
    const Rect& viewport = *GetSpriteRenderer()->GetViewport();
    const float width = float(viewport.Width()), height = float(viewport.Height());
    PlayerHud(controller).DrawOffscreenArrow(width + 100.0f, height / 2, true, false);
    ASSERT_EQ(Frames(), std::vector<int32_t>{154});
    EXPECT_NEAR(paints[0].x, 50.0f, 0.51f); // mirrored onto the left edge
    paints.clear();
    PlayerHud(controller).DrawOffscreenArrow(width + 100.0f, height / 2, false, true);
    ASSERT_EQ(Frames(), std::vector<int32_t>{44});
    EXPECT_NEAR(paints[0].x, width - 20.0f, 0.51f);
    paints.clear();
    PlayerHud(controller)
        .DrawOffscreenArrow(width / 4, height / 4, false, false); // on screen: none
    EXPECT_TRUE(paints.empty());
}

} // namespace

namespace {

// Stamina bar on the riding layout (record r paints frame 250 + r there).
TEST_F(PlayerControllerHudTest, StaminaBarEndsShowTheHorseIconAndTheMiddleTheFill) {
    GuiLevel* riding = layouts.GetLevel(PlayerController::RidingLayout);
    ASSERT_NE(riding, nullptr);
    constexpr int32_t FillFrame = RidingFirstFrame + StaminaFillRecord, CapFrame = 170;
    const struct {
        float ratio;
        int16_t animation; // of the horse icon, -1 left as it was
        bool fill;
    } cases[] = {{0.0f, 41, false}, {-0.5f, 41, false}, {1.0f, 42, false}, {0.5f, -1, true}};
    for (const auto& c : cases) {
        riding->SetWord(HorseIconRecord, GuiLevel::AnimWord, -1);
        paints.clear();
        PlayerHud(controller).DrawRidingHud(c.ratio);
        EXPECT_EQ(riding->GetWord(HorseIconRecord, GuiLevel::AnimWord), c.animation) << c.ratio;
        EXPECT_EQ(Painted(FillFrame), c.fill) << c.ratio;
        EXPECT_EQ(Painted(CapFrame), c.fill) << c.ratio;
        // The cap sits at the fill's end: the fill record's x (70) - 5 + (200 x 0.5 - 5).
        if (c.fill) {
            EXPECT_FLOAT_EQ(Paint(CapFrame)->x, 160.0f);
        }
        EXPECT_TRUE(Painted(RidingFirstFrame + StaminaFrameRecord) &&
                    Painted(RidingFirstFrame + StaminaFrameRecord2))
            << c.ratio;
    }
}

TEST_F(PlayerControllerHudTest, StepFadesColoursEasesTheButtonAndPulsesTheWarning) {
    Entity target;
    controller.autoAimTarget = &target;
    controller.crosshairOnTarget = true;
    controller.OnPlayerFired();
    EXPECT_TRUE(controller.crosshairKick);
    controller.UpdateHud(100, false); // half the way
    EXPECT_FLOAT_EQ(controller.buttonScale, 2.5f);
    EXPECT_EQ(controller.hudRgb & 0xFFFFFFu, 0xFF7F7Fu); // rounded toward red
    // The button takes the faded colour while the crosshair is on a target; the crosshair fades.
    EXPECT_EQ(controller.buttonColour, 0xFFFF7F7Fu);
    EXPECT_EQ(controller.crosshairColour >> 24, 134u);
    for (int i = 0; i < 40; ++i) controller.UpdateHud(40, false);
    EXPECT_EQ(controller.hudRgb & 0xFFFFFFu, 0xFF0000u);
    EXPECT_NEAR(controller.buttonScale, 1.0f, 0.001f);
    EXPECT_EQ(controller.msCounter, 1700);

    // The gauge's character (the auto target with auto-aim off) beside the crosshair, not
    // aiming: the button fades, white, and the crosshair shows; on it, the button is red again.
    AimTarget::aimAssistHook = [] { return AimTarget::AimAssist{false, 1.0f}; };
    Npc bandit;
    bandit.maxHealth = bandit.health = 10.0f;
    controller.autoAimTarget = &bandit;
    const struct {
        bool on;
        uint32_t button, crosshair;
    } cases[] = {{false, 0x0DFFFFFFu, 0xFFFFFFFFu}, {true, 0xFFFF0000u, 0x0DFFFFFFu}};
    for (const auto& c : cases) {
        controller.crosshairOnTarget = c.on;
        for (int i = 0; i < 40; ++i) controller.UpdateHud(40, false);
        EXPECT_EQ(controller.gaugeTarget, &bandit);
        EXPECT_EQ(controller.buttonColour, c.button) << c.on;
        EXPECT_EQ(controller.crosshairColour, c.crosshair) << c.on;
    }
    AimTarget::aimAssistHook = nullptr;
    controller.autoAimTarget = nullptr;

    // The low-health warning: a quarter turn in 250 ms, the indicators at |cos| x 70.
    controller.UpdateHud(250, true);
    for (float value : controller.hitIndicators) EXPECT_NEAR(value, 0.0f, 0.01f);
    controller.UpdateHud(250, true);
    for (float value : controller.hitIndicators) EXPECT_NEAR(value, 70.0f, 0.01f);
    controller.UpdateHud(500, false); // then they fade by 0.02 a millisecond
    for (float value : controller.hitIndicators) EXPECT_NEAR(value, 60.0f, 0.01f);

    // A focus change leaves aim mode and forgets the warning sound.
    controller.EnterAimMode();
    controller.warningSound = 3;
    controller.StopAimAndWarning();
    EXPECT_FALSE(controller.aiming);
    EXPECT_EQ(controller.aimModeExits, 1);
    EXPECT_EQ(controller.warningSound, PlayerController::NoSound);
    controller.StopAimAndWarning(); // not aiming: no second exit
    EXPECT_EQ(controller.aimModeExits, 1);
}

} // namespace

namespace {

// The weapon button of an armed player on foot: the frame with the crosshair while the weapon is
// drawn and not aimed, the weapon's icon while aiming, nothing while holstered.
TEST_F(PlayerControllerHudTest, WeaponButtonShowsTheFrameOrTheIcon) {
    constexpr int32_t IconIndex = 60, CrosshairFrame = 201;
    WeaponDef rifle;
    rifle.aimUi = IconIndex;
    rifle.iconFrame = IconIndex + 1; // the weapon selector's icon, not the HUD's
    rifle.weaponType = 1;            // a firearm: only those aim
    Player armed;
    armed.AllocateSlots(1);
    armed.SetWeapon(0, &rifle);
    armed.SelectWeaponDef(&rifle, false);
    ASSERT_NE(armed.GetCurrent(), nullptr);
    PlayerController hud{&armed};
    hud.buttonColour = 0x80FFFFFFu;
    hud.crosshairColour = 0x40FFFFFFu;
    armed.SetHolstered(false);

    PlayerHud(hud).DrawWeaponButton();
    ASSERT_NE(Paint(OnFoot(WeaponFrameRecord)), nullptr);
    EXPECT_EQ(Paint(OnFoot(WeaponFrameRecord))->colour, 0x80FFFFFFu);
    ASSERT_NE(Paint(CrosshairFrame), nullptr);
    EXPECT_EQ(Paint(CrosshairFrame)->colour, 0x40FFFFFFu);
    EXPECT_FALSE(Painted(OnFoot(WeaponIconRecord)));

    paints.clear();
    hud.buttonScale = 2.0f;
    hud.EnterAimMode();
    PlayerHud(hud).DrawWeaponButton();
    GuiLevel* onFoot = layouts.GetLevel(PlayerController::OnFootLayout);
    EXPECT_EQ(onFoot->GetWord(WeaponIconRecord, GuiLevel::FrameWord), 130 + IconIndex);
    ASSERT_NE(Paint(130 + IconIndex), nullptr);
    EXPECT_FLOAT_EQ(Paint(130 + IconIndex)->scaleX, 1.0f); // twice the records' half scale
    EXPECT_FALSE(Painted(OnFoot(WeaponFrameRecord)));

    paints.clear();
    armed.SetHolstered(true);
    PlayerHud(hud).DrawWeaponButton();
    hud.ExitAimMode(true);
    PlayerHud(hud).DrawWeaponButton();
    EXPECT_TRUE(paints.empty());
}

} // namespace

namespace {

TEST_F(PlayerControllerHudTest, CrosshairKicksWhileFireIsHeldAfterAShot) {
    SpriteTween* tween = layouts.GetLevel(PlayerController::OnFootLayout)->GetTween(FireKickRecord);
    ASSERT_NE(tween, nullptr);
    Press(5);
    controller.UpdateCrosshairKick(); // no shot yet
    EXPECT_FALSE(tween->HasKeyframes());

    tween->SetAngle(0.9f);
    controller.OnPlayerFired();
    EXPECT_FLOAT_EQ(tween->GetAngle(), 0.0f);
    controller.UpdateCrosshairKick();
    controller.UpdateCrosshairKick(); // queued once while the swing runs
    EXPECT_EQ(tween->GetKeyframeCount(), 2u);
    // The swing eases out past its end before settling: 40 ms into the 50 ms swing the back
    // ease-out stands at 1.04645 of the way, where a linear swing would be at 0.8.
    tween->Advance(0.04f);
    EXPECT_NEAR(tween->GetAngle(), 0.5235988f * 1.04645f, 1e-4f);
    tween->Advance(0.01f);
    EXPECT_NEAR(tween->GetAngle(), 0.5235988f, 1e-4f);
    EXPECT_TRUE(controller.crosshairKick);

    // Swung past 72 degrees, the kick ends.
    tween->SetAngle(1.3f);
    controller.UpdateCrosshairKick();
    EXPECT_FALSE(controller.crosshairKick);
}

// The use and mount icons paint at their point only inside record 77, and the lit frame goes
// over them while a touch is down near the point.
TEST_F(PlayerControllerHudTest, TheFloatingIconShowsInsideItsAreaAndLightsUnderATouch) {
    constexpr int32_t UseIcon = 10;
    constexpr int32_t MountIcon = 12;
    constexpr int32_t LitFrame = 120;
    // The area in HUD units: (0, 0) to (200, 100).
    GuiLevel* onFoot = layouts.GetLevel(PlayerController::OnFootLayout);
    onFoot->SetWord(FloatingIconArea, GuiLevel::XWord, 0);
    onFoot->SetWord(FloatingIconArea, GuiLevel::YWord, 0);
    onFoot->SetWord(FloatingIconArea, GuiLevel::WidthWord, 400);
    onFoot->SetWord(FloatingIconArea, GuiLevel::HeightWord, 200);
    TouchManager touches;
    struct Case {
        int32_t icon;
        float x, y;
        bool touched;
        bool shown;
    };
    const Case cases[] = {
        {UseIcon, 100.0f, 50.0f, false, true},
        {MountIcon, 200.0f, 100.0f, true, true}, // the area's far corner still counts
        {UseIcon, 201.0f, 50.0f, true, false},
        {UseIcon, 100.0f, -1.0f, false, false},
        {PlayerController::NoIcon, 100.0f, 50.0f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.icon << " at " << c.x << ", " << c.y);
        touches.Reset();
        if (c.touched) {
            // Down 15 units from the point: within the 20-unit reach.
            touches.PushTouchDown(0, int32_t(c.x) - 9, int32_t(c.y) + 12);
            touches.Update();
        }
        controller.interactIcon = c.icon;
        controller.interactIconPos[0] = c.x;
        controller.interactIconPos[1] = c.y;
        paints.clear();
        PlayerHud(controller).DrawActionButton();
        const SpritePaint* icon = c.icon == PlayerController::NoIcon ? nullptr : Paint(c.icon);
        EXPECT_EQ(icon != nullptr, c.shown);
        if (icon) {
            EXPECT_FLOAT_EQ(icon->x, c.x);
            EXPECT_FLOAT_EQ(icon->y, c.y);
        }
        const SpritePaint* lit = Paint(LitFrame);
        EXPECT_EQ(lit != nullptr, c.shown && c.touched);
        if (lit && icon) {
            EXPECT_GT(lit - icon, 0) << "the lit frame goes over the icon";
        }
    }

    // A touch beyond the reach leaves the icon unlit.
    touches.Reset();
    touches.PushTouchDown(0, 100 + 21, 50);
    touches.Update();
    controller.interactIcon = UseIcon;
    controller.interactIconPos[0] = 100.0f;
    controller.interactIconPos[1] = 50.0f;
    paints.clear();
    PlayerHud(controller).DrawActionButton();
    EXPECT_TRUE(Painted(UseIcon));
    EXPECT_FALSE(Painted(LitFrame));
}

bool stickHiddenForTest = false;

// The stick's knob paints unless the shown tutorial page draws the stick itself.
TEST_F(PlayerControllerHudTest, ATutorialPageThatDrawsTheStickHidesTheHudsStick) {
    constexpr int32_t StickKnob = 6;
    controller.pad.alpha = 1.0f;
    controller.pad.knobPos[0] = 123.0f;
    controller.pad.knobPos[1] = 77.0f;
    PlayerController::hooks.tutorialHidesStick = [] { return stickHiddenForTest; };
    for (const bool hidden : {false, true}) {
        stickHiddenForTest = hidden;
        paints.clear();
        PlayerHud(controller).DrawGameplayHud();
        const bool stickPainted =
            std::any_of(paints.begin(), paints.end(), [](const SpritePaint& p) {
                return p.frame == StickKnob && p.x == 123.0f && p.y == 77.0f;
            });
        EXPECT_EQ(stickPainted, !hidden) << hidden;
    }
    PlayerController::hooks = {};
}

} // namespace

namespace {

// An armed player and its controller over the fixture's layouts and sprite bank.
class ArmedHudTest : public PlayerControllerHudTest {
protected:
    void SetUp() override {
        PlayerControllerHudTest::SetUp();
        rifle.weaponType = 1;
        armed.AllocateSlots(1);
        armed.SetWeapon(0, &rifle);
        armed.SelectWeaponDef(&rifle, false);
        armed.SetHolstered(false);
        armed.maxHealth = 100.0f;
        armed.health = 100.0f;
        hud = std::make_unique<PlayerController>(&armed);
    }
    void TearDown() override {
        hud.reset();
        PlayerController::hooks = {};
        AimTarget::aimAssistHook = nullptr;
        PlayerControllerHudTest::TearDown();
    }

    WeaponDef rifle;
    Player armed;
    std::unique_ptr<PlayerController> hud;
};

Entity* focusForTest = nullptr;
bool autoAimForTest = true;

// The bar shows the lock while aiming, else the auto target with auto-aim off, else the
// gameplay state's focus; only characters, coloured by the rested pool, then by hostility.
TEST_F(ArmedHudTest, TargetBarPicksItsCharacterAndColour) {
    Npc locked, automatic, focused;
    Entity prop;
    locked.maxHealth = 60.0f;
    locked.health = 30.0f;
    PlayerController::hooks.focusEntity = [] { return focusForTest; };
    AimTarget::aimAssistHook = [] { return AimTarget::AimAssist{autoAimForTest, 1.0f}; };
    const struct {
        bool aiming, autoAim, withLock;
        Entity* focus;
        const Entity* expected;
    } cases[] = {
        {true, true, true, nullptr, &locked},       {true, false, true, nullptr, &locked},
        {true, true, false, nullptr, nullptr},      {true, false, false, nullptr, &automatic},
        {false, false, true, &focused, &automatic}, {false, true, true, &focused, &focused},
        {false, true, false, &prop, nullptr}, // not a character
    };
    for (const auto& c : cases) {
        hud->aiming = c.aiming;
        autoAimForTest = c.autoAim;
        hud->lockTarget = c.withLock ? &locked : nullptr;
        hud->autoAimTarget = &automatic;
        focusForTest = c.focus;
        hud->UpdateTargetGauge();
        EXPECT_EQ(hud->gaugeTarget, c.expected) << c.aiming << c.autoAim << c.withLock;
    }
    hud->aiming = true;
    hud->lockTarget = &locked;
    hud->UpdateTargetGauge();
    EXPECT_EQ(hud->targetGauge.fillColour, 0x7f00ff00u); // not hostile: green
    EXPECT_FLOAT_EQ(hud->targetGauge.value, 30.0f);
    EXPECT_FLOAT_EQ(hud->targetGauge.maxValue, 60.0f);
    EXPECT_FALSE(hud->targetGauge.visible); // no camera to place it with
    armed.bonusXpPool = 5;
    hud->UpdateTargetGauge();
    EXPECT_EQ(hud->targetGauge.fillColour, 0x7f671baeu);
}

// A hostile character's bar is red: one that preys on the player's kind.
TEST_F(ArmedHudTest, TheTargetBarOfAHostileCharacterIsRed) {
    World world;
    world.SetPlayer(&armed);
    PlayerDef heroDef;
    armed.definition = &heroDef;
    NPCDef wolfDef;
    wolfDef.relations.Reset(0);
    Npc wolf;
    wolf.definition = &wolfDef;
    wolf.maxHealth = 40.0f;
    wolf.health = 40.0f;
    hud->aiming = true;
    hud->lockTarget = &wolf;
    hud->UpdateTargetGauge();
    EXPECT_EQ(hud->targetGauge.fillColour, 0x7f00ff00u) << "no relation: green";
    wolfDef.relations.Mark(heroDef.GetDefinitionIndex(), RelationTable::Preys);
    hud->UpdateTargetGauge();
    EXPECT_EQ(hud->targetGauge.fillColour, 0x7fff0000u) << "a hunter of the player: red";
    armed.definition = nullptr;
    world.SetPlayer(nullptr);
    hud.reset(); // before the World, which ends the controller it finds
}

// The threat icon over a locked character: how many of the player's hits it takes over how many
// of its hits the player takes.
TEST_F(ArmedHudTest, ThreatIconOverTheLockedCharacter) {
    Npc target;
    target.maxHealth = 100.0f;
    hud->lockTarget = &target;
    hud->gaugeTarget = &target;
    hud->targetGauge.visible = true;
    hud->targetGauge.x = 40;
    hud->targetGauge.y = 20;
    const struct {
        float playerDamage, targetDamage;
        int32_t frame; // -1 none
    } cases[] = {
        {10.0f, 90.0f, 231}, // 10 hits against 1.1: above 8
        {10.0f, 30.0f, 230}, // exactly 3
        {10.0f, 20.0f, -1},  // 2
        {10.0f, 0.0f, -1},   // the NPC's figure is not there yet
    };
    for (const auto& c : cases) {
        armed.weaponDamageEstimate[0] = c.playerDamage;
        target.weaponDamage = c.targetDamage;
        paints.clear();
        PlayerHud(*hud).DrawTargetGauge();
        for (int32_t frame : {230, 231}) {
            const SpritePaint* p = Paint(frame);
            EXPECT_EQ(p != nullptr, frame == c.frame) << c.targetDamage << " " << frame;
            if (p) {
                EXPECT_FLOAT_EQ(p->x, 40.0f);
                EXPECT_FLOAT_EQ(p->y, 20.0f);
            }
        }
    }
    // The bar of a character that is not the lock shows no icon.
    Npc other;
    other.maxHealth = 10.0f;
    hud->gaugeTarget = &other;
    armed.weaponDamageEstimate[0] = 10.0f;
    target.weaponDamage = 90.0f;
    paints.clear();
    PlayerHud(*hud).DrawTargetGauge();
    EXPECT_FALSE(Painted(231));
}

// The slider's knob runs from the bottom at the weakest zoom to the top at the strongest, and
// shows only while aiming a zooming weapon.
TEST_F(ArmedHudTest, ZoomSliderKnobFollowsTheZoom) {
    constexpr int32_t Knob = 137, Track = 136, Held = 120;
    rifle.minFov = 1.0f;
    rifle.maxFov = 5.0f;
    hud->zoomSliderRect[0] = 400;
    hud->zoomSliderRect[1] = 420;
    hud->zoomSliderRect[2] = 100; // top
    hud->zoomSliderRect[3] = 300; // bottom
    PlayerHud(*hud).DrawZoomSlider();
    EXPECT_TRUE(paints.empty()); // not aiming
    hud->aiming = true;
    for (const auto& [zoom, y] : {std::pair{1.0f, 300.0f}, {5.0f, 100.0f}, {2.0f, 250.0f}}) {
        hud->zoom = zoom;
        paints.clear();
        PlayerHud(*hud).DrawZoomSlider();
        ASSERT_NE(Paint(Knob), nullptr) << zoom;
        EXPECT_FLOAT_EQ(Paint(Knob)->y, y) << zoom;
        EXPECT_FLOAT_EQ(Paint(Track)->y, 200.0f);
        EXPECT_FLOAT_EQ(Paint(Track)->x, 410.0f);
        EXPECT_FALSE(Painted(Held));
    }
    Press(6);
    paints.clear();
    PlayerHud(*hud).DrawZoomSlider();
    ASSERT_NE(Paint(Held), nullptr);
    EXPECT_FLOAT_EQ(Paint(Held)->y, Paint(Knob)->y);
    rifle.maxFov = rifle.minFov; // no zoom range: no slider
    paints.clear();
    PlayerHud(*hud).DrawZoomSlider();
    EXPECT_TRUE(paints.empty());
}

// Aiming a scoped weapon: the lens in place of the HUD; without a scope the HUD stays, the
// crosshair at the controller's point.
TEST_F(ArmedHudTest, ScopeLensReplacesTheHudAndTheCrosshairSitsAtTheControllersPoint) {
    constexpr int32_t Crosshair = 201;
    hud->screenCentre[0] = 123.0f;
    hud->screenCentre[1] = 77.0f;
    PlayerHud(*hud).DrawGameplayHud();
    ASSERT_NE(Paint(Crosshair), nullptr);
    // The controller's points are two pixels a unit; sprites paint in the sprite unit.
    const float toPaint = 2.0f / GetSpriteUnitScale();
    EXPECT_FLOAT_EQ(Paint(Crosshair)->x, 123.0f * toPaint);
    EXPECT_FLOAT_EQ(Paint(Crosshair)->y, 77.0f * toPaint);
    EXPECT_TRUE(Painted(OnFoot(PanelRecord)));

    rifle.aimLens = 4;
    hud->EnterAimMode();
    ASSERT_TRUE(hud->aiming);
    paints.clear();
    PlayerHud(*hud).DrawGameplayHud();
    EXPECT_TRUE(Painted(133 + 4));
    for (int32_t record : {PanelRecord, PauseRecord, TabOneRecord, LevelRecord})
        EXPECT_FALSE(Painted(OnFoot(record))) << record;
}

// The panel: both bars, the coins and cash, the level, and the tab buttons' idle faces until
// their badges run.
TEST_F(ArmedHudTest, PanelDrawsBarsCountersAndBadgeFaces) {
    TextTable table;
    TextRenderer texts;
    Inventory inventory;
    inventory.AddMoney(1250, Inventory::Coins);
    inventory.AddMoney(7, Inventory::Cash);
    armed.level = 4;
    armed.health = 50.0f;
    hud->InitHudGauges();
    hud->healthGauge.SetValue(armed.health, armed.maxHealth);
    hud->experienceGauge.SetValue(10.0f, 20.0f);
    PlayerHud(*hud).DrawHud(true);
    for (int32_t frame : {150, 151, 152, 155, 156}) EXPECT_TRUE(Painted(frame)) << frame;
    EXPECT_TRUE(Painted(113)); // tab 1 idle
    EXPECT_TRUE(Painted(111)); // level idle
    EXPECT_FALSE(Painted(OnFoot(TabOneRecord)));
    std::vector<std::string> drawn;
    for (const TextRenderer::DrawnText& t : texts.GetDrawnTexts()) drawn.push_back(t.text);
    const std::string coins = table.FormatNumberLocal(1250.0f, false);
    // The coin change the inventory just gave follows the counters and the level; the weapon
    // box adds the rifle's rounds in the clip and in the inventory.
    EXPECT_EQ(drawn, (std::vector<std::string>{coins, "7", "5", "+1250", "0/0"}));

    hud->tabBadges[0].countdownMs = 3000;
    hud->tabBadges[1].blinkMs = 200;
    paints.clear();
    PlayerHud(*hud).DrawHud(true);
    EXPECT_TRUE(Painted(OnFoot(TabOneRecord)));
    EXPECT_TRUE(Painted(OnFoot(LevelRecord)));
    EXPECT_FALSE(Painted(113));
    EXPECT_FALSE(Painted(111));
    // The idle face leaves the record's own frame as it was.
    GuiLevel* onFoot = layouts.GetLevel(PlayerController::OnFootLayout);
    EXPECT_EQ(onFoot->GetWord(TabOneRecord, GuiLevel::FrameWord), OnFoot(TabOneRecord));
}

// The quick-buy page is drawn with the HUD while an item is offered; its tutorial comes with it.
TEST_F(ArmedHudTest, TheOfferedItemsPageDrawsWithItsTutorial) {
    class TutorialServices : public InventoryServices {
    public:
        bool IsTutorialShown(int32_t) override { return false; }
        void ShowTutorialOnce(int32_t n) override { shown.push_back(n); }
        std::vector<int32_t> shown;
    };
    auto owned = std::make_unique<TutorialServices>();
    TutorialServices* services = owned.get();
    InventoryServices::Install(std::move(owned));
    World world;
    world.SetPlayer(&armed);
    Inventory inventory;
    ItemDef heal;
    heal.itemType = ItemDef::TypeConsumable;
    heal.amount = 30;
    inventory.RegisterItem(&heal);
    PlayerHud(*hud).DrawGameplayHud();
    EXPECT_TRUE(services->shown.empty());
    armed.health = 10.0f;
    inventory.UpdatePopup(40);
    ASSERT_EQ(inventory.GetPendingItem(), &heal);
    PlayerHud(*hud).DrawGameplayHud();
    EXPECT_EQ(services->shown, std::vector<int32_t>{1});
    hud.reset(); // before the World, which would delete it
    world.SetPlayer(nullptr);
    InventoryServices::Install(nullptr);
}

// The heart fills from below with the point of health being regained; the weapon selector shows
// only when there is a weapon to choose.
TEST_F(ArmedHudTest, HeartFillsWhileRegeneratingAndTheSelectorShowsAChoice) {
    constexpr int32_t Heart = 268;
    armed.health = 50.25f; // regenerating, a quarter of the point back
    PlayerHud(*hud).DrawHud(true);
    const SpritePaint* heart = Paint(Heart);
    ASSERT_NE(heart, nullptr);
    ASSERT_TRUE(heart->clipped);
    // The frame is 8 high painted at half scale: its lowest unit of 4 shows.
    EXPECT_NEAR(heart->clip[3] - heart->clip[1], 1.0f, 0.51f);
    EXPECT_NEAR(heart->clip[3], heart->y + 4.0f, 0.51f);
    EXPECT_TRUE(
        Painted(OnFoot(WeaponSelectorRecord))); // no definition: no default weapon to hide behind

    armed.health = armed.maxHealth;
    PlayerDef definition;
    definition.defaultWeapon = &rifle;
    armed.definition = &definition;
    paints.clear();
    PlayerHud(*hud).DrawHud(true);
    ASSERT_NE(Paint(Heart), nullptr);
    EXPECT_FALSE(Paint(Heart)->clipped);
    EXPECT_FALSE(Painted(OnFoot(WeaponSelectorRecord))); // only the default weapon

    WeaponDef pistol;
    armed.AllocateSlots(2);
    armed.SetWeapon(0, &rifle);
    armed.SetWeapon(1, &pistol);
    armed.UnlockWeapon(&pistol);
    armed.SelectWeaponDef(&rifle, false);
    paints.clear();
    PlayerHud(*hud).DrawHud(true);
    EXPECT_TRUE(Painted(OnFoot(WeaponSelectorRecord)));
    paints.clear();
    PlayerHud(*hud).DrawHud(false);
    EXPECT_FALSE(Painted(OnFoot(WeaponSelectorRecord)));
    armed.definition = nullptr;
}

bool padForTest = false;
bool racingForTest = false;

// The aim button needs a weapon to aim; the touch buttons stand back for a hardware controller,
// and a race leaves only the HUD around them.
TEST_F(ArmedHudTest, AimFireAndActionButtonsFollowTheWeaponThePadAndTheRace) {
    PlayerController::hooks.hardwarePadInput = [] { return padForTest; };
    PlayerController::hooks.raceRunning = [] { return racingForTest; };
    const struct {
        int32_t weaponType;
        bool pad, racing, aim, fireAndAction;
    } cases[] = {
        {1, false, false, true, true},
        {0, false, false, false, true}, // a melee weapon
        {1, true, false, false, false}, // the pad is the input
        {1, false, true, false, false}, // a race runs
    };
    for (const auto& c : cases) {
        armed.weaponType = c.weaponType;
        padForTest = c.pad;
        racingForTest = c.racing;
        paints.clear();
        PlayerHud(*hud).DrawGameplayHud();
        EXPECT_EQ(Painted(OnFoot(AimRecord)), c.aim) << c.weaponType << c.pad << c.racing;
        EXPECT_EQ(Painted(OnFoot(FireRecord)), c.fireAndAction)
            << c.weaponType << c.pad << c.racing;
        EXPECT_EQ(Painted(OnFoot(ActionRecord)), c.fireAndAction)
            << c.weaponType << c.pad << c.racing;
        EXPECT_TRUE(Painted(OnFoot(PanelRecord))); // the panel always
    }
    armed.weaponType = 1;
    padForTest = racingForTest = false;
    Press(6);
    paints.clear();
    PlayerHud(*hud).DrawGameplayHud();
    EXPECT_TRUE(Painted(OnFoot(AimPressedRecord)));
}

// The bar sits centred above the target's head (its model height, 1.8 without a model) as the
// camera sees it, in sprite units; a target behind the camera has no bar.
TEST_F(ArmedHudTest, TargetBarSitsAboveTheHeadAndHidesBehindTheCamera) {
    Npc target; // at the origin
    target.maxHealth = 10.0f;
    target.health = 10.0f;
    hud->aiming = true;
    hud->lockTarget = &target;
    for (const float cameraY : {10.0f, -10.0f}) { // looking along -y: toward it, then away
        CameraNode node{Vec3{0.0f, cameraY, 1.3f}, Quat{}};
        SetSquareLens(node, 1.0f, 100.0f);
        node.Update();
        CameraManager cameras(&node);
        node.Update();
        hud->UpdateTargetGauge();
        ScreenPoint head;
        const bool inFront = node.WorldToScreen(Vec3{0.0f, 0.0f, 1.8f}, head);
        EXPECT_EQ(hud->targetGauge.visible, inFront) << cameraY;
        if (!inFront) continue;
        const float unit = GetSpriteUnitScale();
        EXPECT_EQ(hud->targetGauge.x, int32_t(head.x / unit - 15.0f));
        EXPECT_EQ(hud->targetGauge.y, int32_t(head.y / unit - 5.0f - 2.5f));
        // The head is above the camera's height: the bar is above the screen's middle.
        const Rect& viewport = *GetSpriteRenderer()->GetViewport();
        EXPECT_LT(float(hud->targetGauge.y) * unit, float(viewport.Height()) / 2.0f);
    }
}

// The indicator a hit lights is the camera's view of the attacker, its ground-plane axes
// normalised by the approximate inverse root: under a camera looking 45 degrees down, a hit a
// hair off the forward diagonal already counts as from the side.
TEST_F(ArmedHudTest, AHitLightsTheIndicatorOfTheAttackersSideAsTheCameraSeesIt) {
    const float half = 0.3926991f; // half of 45 degrees, about x: the camera looks down
    RenderScene scene;
    RenderScene* before = RenderScene::GetCurrent();
    RenderScene::SetCurrent(&scene);
    CameraNode node{Vec3{0.0f, 10.0f, 10.0f}, Quat{std::sin(half), 0.0f, 0.0f, std::cos(half)}};
    SetSquareLens(node, 1.0f, 100.0f);
    node.Update();
    CameraManager cameras(&node);
    node.Update();
    const Vec3 f = node.GetWorldForward(), r = node.GetWorldRight();
    const float fl = std::hypot(f.x, f.y), rl = std::hypot(r.x, r.y);
    ASSERT_NEAR(fl * fl, 0.5f, 1e-4f);
    const struct {
        float ahead, aside;
        int32_t lit;
    } cases[] = {
        {5.0f, 0.0f, 0}, {-5.0f, 1.0f, 2}, {1.0f, 5.0f, 3}, {1.0f, -5.0f, 1}, {5.0f, 4.995f, 3}};
    for (const auto& c : cases) {
        Entity attacker;
        attacker.SetTransform({f.x / fl * c.ahead + r.x / rl * c.aside,
                               f.y / fl * c.ahead + r.y / rl * c.aside, 0.0f},
                              Entity::IdentityRotation, Entity::UnitScale);
        for (float& value : hud->hitIndicators) value = 0.0f;
        hud->AddHitIndicator(&attacker, 10.0f);
        for (int32_t d = 0; d < 4; ++d)
            EXPECT_EQ(hud->hitIndicators[d] > 0.0f, d == c.lit) << c.ahead << "," << c.aside;
    }
    RenderScene::SetCurrent(before);
}

// In the saddle: the stamina bar at the mount's share of its stamina and the boost button, which
// some vehicles and the gallop's own actions go without.
TEST_F(ArmedHudTest, RidingShowsTheStaminaBarAndTheBoostButtonWhereTheMountHasOne) {
    constexpr int32_t Boost = RidingFirstFrame + BoostRecord;
    VehicleDef definition;
    definition.staminaTime = 3000;
    Vehicle horse;
    horse.definition = &definition;
    horse.stamina = 3000;
    armed.ridden = &horse;
    ASSERT_EQ(hud->CurrentLayout(), PlayerController::RidingLayout);
    ActorStateDef gallop{nullptr, 0};
    gallop.stateType = ActorStateDef::Drive;
    const struct {
        int32_t vehicleType;
        int16_t action; // of the rider's drive state, -1 none
        bool boost;
    } cases[] = {{0, -1, true},  {6, -1, false}, {1, -1, false},
                 {0, 54, false}, {0, 57, false}, {0, 58, true}};
    for (const auto& c : cases) {
        definition.vehicleType = c.vehicleType;
        gallop.action = c.action;
        armed.currentState = c.action >= 0 ? &gallop : nullptr;
        paints.clear();
        PlayerHud(*hud).DrawGameplayHud();
        EXPECT_EQ(Painted(Boost), c.boost) << c.vehicleType << " " << c.action;
        // A fresh mount's icon plays its fresh animation.
        EXPECT_EQ(layouts.GetLevel(PlayerController::RidingLayout)
                      ->GetWord(HorseIconRecord, GuiLevel::AnimWord),
                  42);
        EXPECT_FALSE(Painted(OnFoot(HorseCallRecord))); // no horse call from the saddle
    }
    // An exhausted mount, and one whose definition gives it no stamina time, show exhausted;
    // half its stamina fills half the bar.
    const struct {
        int32_t stamina, staminaTime;
        float share;
        int16_t animation;
    } shares[] = {{0, 3000, 0.0f, 41}, {3000, 0, 0.0f, 41}, {1500, 3000, 0.5f, -1}};
    for (const auto& c : shares) {
        horse.stamina = c.stamina;
        definition.staminaTime = c.staminaTime;
        EXPECT_FLOAT_EQ(hud->RidingStaminaShare(), c.share) << c.stamina << " " << c.staminaTime;
        layouts.GetLevel(PlayerController::RidingLayout)
            ->SetWord(HorseIconRecord, GuiLevel::AnimWord, -1);
        PlayerHud(*hud).DrawGameplayHud();
        EXPECT_EQ(layouts.GetLevel(PlayerController::RidingLayout)
                      ->GetWord(HorseIconRecord, GuiLevel::AnimWord),
                  c.animation);
    }
    armed.currentState = nullptr;
    armed.ridden = nullptr;
}

// The weapon box shows the held weapon's icon through the icon record and cycles the owned
// weapons of the player.
TEST_F(ArmedHudTest, TheWeaponBoxShowsAndCyclesThePlayersWeapons) {
    constexpr int16_t RifleIcon = 290, PistolIcon = 291;
    WeaponDef pistol;
    pistol.weaponType = 1;
    rifle.iconFrame = RifleIcon;
    pistol.iconFrame = PistolIcon;
    armed.AllocateSlots(2);
    armed.SetWeapon(0, &rifle);
    armed.SetWeapon(1, &pistol);
    armed.UnlockWeapon(&rifle);
    armed.SelectWeaponDef(&rifle, false);
    PlayerHud(*hud).DrawHud(true);
    EXPECT_TRUE(Painted(RifleIcon));
    EXPECT_FALSE(Painted(PistolIcon)); // the strip is at rest: no neighbours

    // The pistol is not owned: nothing to cycle to.
    hud->GetWeaponSelector().CycleWeapon(+1);
    EXPECT_EQ(armed.GetRequestedIndex(), -1);
    armed.UnlockWeapon(&pistol);
    hud->GetWeaponSelector().CycleWeapon(+1);
    EXPECT_EQ(armed.GetRequestedIndex(), 1);
}

} // namespace
