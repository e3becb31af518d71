// The demo content that the build makes from data/ with the content tools, read back through
// the game's own readers.
#include "app/android/DeviceConfigTable.h"
#include "engine/core/CheckedFormat.h"
#include "engine/core/DataPack.h"
#include "engine/core/FileStream.h"
#include "engine/core/StateDataRegistry.h"
#include "engine/core/TextTable.h"
#include "game/characters/HudLayoutRecords.h"
#include "game/characters/actor/ActorStateCollection.h"
#include "gui/GlesSprite.h"
#include "gui/GuiButton.h"
#include "gui/GuiList.h"
#include "gui/InterfaceLevel.h"
#include "gui/PuzzleSet.h"
#include "gui/SpriteBank.h"
#include "gui/hud/GuiMapView.h"
#include "gui/hud/Minimap.h"
#include "gui/menus/MapMenu.h"
#include "gui/menus/QuestLogMenu.h"
#include "online/tracking/TrackingManager.h"
#include "platform/ApplicationPath.h"
#include "scene/animation/Animation.h"
#include "tests/world/LevelFileFixture.h"
#include "tools/lib/LayoutWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string GameFile(const std::string& name) {
    return std::string(TARNWICK_GAMEDATA_DIR) + "/" + name;
}

// Loads the interface sprite of that bank name from the game data.
bool LoadSheet(const std::string& name, GlesSprite* sheet) {
    FileStream file(PooledString(GameFile("sprites/" + name + ".bsprite").c_str()),
                    FileStream::ModeRead, PooledString(name.c_str()));
    file.Open();
    return file.IsOpen() && sheet->Load(file);
}

} // namespace

TEST(GameData, TheTextsPackHoldsTheGamesTextsInTenLanguages) {
    TextTable table;
    table.SetPackName(PooledString(GameFile("texts").c_str()));
    const char* play[TextTable::LanguageCount] = {"Play",   "Jouer", "Spielen", "Gioca",
                                                  "Jugar",  "Jogar", "プレイ",  "开始游戏",
                                                  "플레이", "Играть"};
    for (int language = 0; language < TextTable::LanguageCount; ++language) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(table.Load(language));
        EXPECT_EQ(table.GetLanguage(), language);
        EXPECT_EQ(table.GetLanguageCount(), TextTable::LanguageCount);
        EXPECT_STREQ(table.GetText(0), play[language]);
        EXPECT_EQ(table.GetTextByName(PooledString("REMINDER_BUTTON")), table.GetText(604));
        // The texts the game reaches by number: the reminders and the offer-wall award unit.
        for (int index : {604, 5238, 9399, 9400, 9405, 9406}) {
            ASSERT_NE(table.GetText(index), nullptr) << index;
            EXPECT_GT(std::string(table.GetText(index)).size(), 0u) << index;
        }
        std::string reminder;
        EXPECT_TRUE(CheckedFormat(reminder, table.GetText(9406), "s", "Lasso"));
        EXPECT_NE(reminder.find("Lasso"), std::string::npos) << reminder;
        // The upgrade grid's values are formats of one number (a cell's and the chosen cell's).
        for (int index : {737, 768}) {
            std::string value;
            EXPECT_TRUE(CheckedFormat(value, table.GetText(index), "d", 12)) << index;
            EXPECT_NE(value.find("12"), std::string::npos) << index;
        }
    }
    // The level's own texts keep clear of the ids the interface reads by number: the shortfall's
    // headings, the upgrade kinds' names, the full bag's message, the equipment's word, the store's
    // delivery and the chosen cell's value.
    ASSERT_TRUE(table.Load(0));
    for (const char* name :
         {"QUEST_NEW_IN_TOWN_NAME", "QUEST_NEW_IN_TOWN_DESCRIPTION", "QUEST_NEW_IN_TOWN_WON",
          "QUEST_BANDITS_NAME", "QUEST_BANDITS_DESCRIPTION", "OBJECTIVE_RECOVER_KEY",
          "OBJECTIVE_KEY_RECOVERED", "SHERIFF_ASKS_FOR_KEY"}) {
        const char* text = table.GetTextByName(PooledString(name));
        ASSERT_NE(text, nullptr) << name;
        for (int index : {90, 91, 96, 97, 98, 99, 104, 130, 763, 768})
            EXPECT_STRNE(table.GetText(index), text) << name << " at " << index;
    }
}

TEST(GameData, TheProductStoresCardTitlesAreInEveryLanguage) {
    // The titles of the store's card products, kind by kind: coins, cash, experience, health.
    constexpr struct { int first, count; } Kinds[] = {{2100, 6}, {2106, 6}, {2112, 5}, {2117, 5}};
    TextTable table;
    table.SetPackName(PooledString(GameFile("texts").c_str()));
    for (int language = 0; language < TextTable::LanguageCount; ++language) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(table.Load(language));
        for (const auto& kind : Kinds) {
            std::vector<std::string> titles;
            for (int index = kind.first; index < kind.first + kind.count; ++index) {
                const char* title = table.GetText(index);
                ASSERT_NE(title, nullptr) << index;
                EXPECT_GT(std::string(title).size(), 0u) << index;
                titles.emplace_back(title);
            }
            std::sort(titles.begin(), titles.end());
            EXPECT_EQ(std::adjacent_find(titles.begin(), titles.end()), titles.end())
                << "each product of kind " << kind.first << " has a title of its own";
        }
    }
}

TEST(GameData, TheLayoutPacksHoldWholeLayouts) {
    const struct {
        const char* pack;
        const char* file;
        int16_t firstType;
    } cases[] = {{"interface", "INTERFACE_LEVEL1.LEVEL", InterfaceLevel::ScrollPanelRecord},
                 {"gui", "GUI_LEVEL1.LEVEL", InterfaceLevel::SpriteRecord}};
    for (const auto& c : cases) {
        DataPack pack;
        ASSERT_TRUE(pack.Open(GameFile(c.pack))) << c.pack;
        MemLinkStream* stream = pack.OpenEntry(pack.FindEntry(c.file));
        ASSERT_NE(stream, nullptr) << c.file;
        InterfaceLevel level;
        EXPECT_TRUE(level.Parse(*stream)) << c.file;
        EXPECT_GE(level.GetRecordCount(), 3) << c.file;
        EXPECT_EQ(level.GetType(0), c.firstType) << c.file;
        pack.CloseEntry();
    }
}

// The pause hub's pages hold, at the element numbers its menus address, the records they
// expect: the hub's five key-driven buttons, the quit question's boxes in the 211-record popup,
// the option sliders, the extras' buttons, the browser's grid and details and its cell; and the
// tutorial page's pad prompt.
TEST(GameData, ThePauseHubsPagesHoldTheRecordsItsMenusAddress) {
    using L = InterfaceLevel;
    const struct {
        const char* file;
        int32_t records; // 0: not checked
        std::vector<std::pair<int32_t, int16_t>> types;
        std::vector<std::pair<int32_t, int16_t>> buttonTexts;
    } cases[] = {
        {"INTERFACE_LEVEL4.LEVEL",
         23,
         {{0, L::ScrollPanelRecord}},
         {{7, 10}, {13, 128}, {16, 22}, {19, 24}, {22, 607}}},
        {"INTERFACE_LEVEL28.LEVEL",
         211,
         {{0, L::ScrollPanelRecord},
          {129, L::ScrollPanelRecord},
          {133, L::ScrollPanelRecord},
          {134, L::ListRecord},
          {135, L::ScrollPanelRecord},
          {136, L::ListRecord},
          {137, L::ScrollPanelRecord},
          {138, L::ListRecord},
          {25, L::ScrollPanelRecord},
          {31, L::ScrollPanelRecord},
          {32, L::ListRecord},
          {202, L::ScrollPanelRecord},
          {206, L::ScrollPanelRecord},
          {207, L::ListRecord},
          // The lists and icons the other kinds fill: the weapons' names and icons, the sale's
          // text, the shortfall's heading, pack title, amount and price and its two icons, the
          // slot's price.
          {58, L::ListRecord},
          {59, L::SpriteRecord},
          {61, L::ListRecord},
          {62, L::SpriteRecord},
          {108, L::ListRecord},
          {146, L::ListRecord},
          {162, L::SpriteRecord},
          {164, L::ListRecord},
          {166, L::ListRecord},
          {168, L::ListRecord},
          {172, L::SpriteRecord},
          {201, L::ListRecord}},
         {{35, 602},  {38, 1105}, {210, 602}, {9, 608},   {15, 9801},  {18, 9802},  {21, 9803},
          {24, 9804}, {65, 130},  {82, 9810}, {85, 26},   {97, 9812},  {100, 9813}, {103, 9814},
          {111, 608}, {117, 105}, {155, 608}, {161, 132}, {171, 9807}, {198, 132}}},
        // The inventory: its item list in its panel, its close and back buttons; an item card:
        // its main button and its action buttons.
        {"INTERFACE_LEVEL9.LEVEL",
         144,
         {{0, L::ScrollPanelRecord}, {92, L::ScrollPanelRecord}, {93, L::ListRecord}},
         {{135, 607}, {138, 607}}},
        {"INTERFACE_LEVEL20.LEVEL",
         74,
         {{0, L::ScrollPanelRecord}, {1, L::GroupRecord}},
         {{2, -1}, {47, 1100}, {50, 1102}, {53, 1103}, {56, 1104}, {69, 608}}},
        // The pause options: the dimming panel, the sliders and the switches, each with its
        // track, and the back and stick buttons.
        {"INTERFACE_LEVEL7.LEVEL",
         55,
         {{0, L::ScrollPanelRecord},
          {16, L::ScrollPanelRecord},
          {17, L::SliderRecord},
          {29, L::SliderRecord},
          {41, L::SliderRecord},
          {15, L::SpriteRecord},
          {27, L::SpriteRecord},
          {39, L::SpriteRecord},
          {9, L::SliderRecord},
          {21, L::SliderRecord},
          {33, L::SliderRecord},
          {45, L::SliderRecord},
          {53, L::SliderRecord},
          {10, L::SpriteRecord},
          {22, L::SpriteRecord},
          {34, L::SpriteRecord},
          {46, L::SpriteRecord},
          {54, L::SpriteRecord}},
         {{3, 607}, {4, 32}}},
        {"INTERFACE_LEVEL29.LEVEL",
         0,
         {{0, L::ScrollPanelRecord}},
         {{12, 683}, {15, 45}, {18, 44}}},
        {"INTERFACE_LEVEL26.LEVEL",
         21,
         {{0, L::ScrollPanelRecord},
          {9, L::ListRecord},
          {13, L::ScrollPanelRecord},
          {14, L::ListRecord},
          {16, L::ListRecord},
          {18, L::ListRecord},
          {20, L::ListRecord}},
         {{3, 608}}},
        {"INTERFACE_LEVEL27.LEVEL", 5, {{3, L::SpriteRecord}, {4, L::SpriteRecord}}, {{2, -1}}},
        // The pad prompt's panel, list and pad sprites, the quick-buy and cover prompts' panels
        // and lists, then the continue indicator and the full-screen sprite after the skipped
        // records.
        {"INTERFACE_LEVEL18.LEVEL",
         506,
         {{0, L::ScrollPanelRecord},
          {1, L::ListRecord},
          {3, L::SpriteRecord},
          {7, L::SpriteRecord},
          {8, L::SkippedRecord},
          {70, L::SkippedRecord},
          {71, L::ScrollPanelRecord},
          {72, L::ListRecord},
          {74, L::SkippedRecord},
          {147, L::SkippedRecord},
          {148, L::ScrollPanelRecord},
          {149, L::ListRecord},
          {151, L::SkippedRecord},
          {503, L::SkippedRecord},
          {504, L::SpriteRecord},
          {505, L::SpriteRecord}},
         {{2, 113}, {73, 602}, {150, 114}}},
    };
    const int32_t text = LayoutWriter::WordIndex(L::ButtonRecord, "text");
    DataPack pack;
    ASSERT_TRUE(pack.Open(GameFile("interface")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        MemLinkStream* stream = pack.OpenEntry(pack.FindEntry(c.file));
        ASSERT_NE(stream, nullptr);
        InterfaceLevel level;
        EXPECT_TRUE(level.Parse(*stream));
        pack.CloseEntry();
        if (c.records > 0) {
            EXPECT_EQ(level.GetRecordCount(), c.records);
        }
        for (auto [record, type] : c.types) EXPECT_EQ(level.GetType(record), type) << record;
        for (auto [record, id] : c.buttonTexts) {
            EXPECT_EQ(level.GetType(record), L::ButtonRecord) << record;
            EXPECT_EQ(level.GetWord(record, text), id) << record;
        }
    }
}

// The layout record of the on-foot HUD (file gui_level1) that places the minimap, and the
// frames of the controls sheet it names that the minimap and the world map draw.
TEST(GameData, TheOnFootHudPlacesTheMinimapOnTheControlsSheet) {
    DataPack pack;
    ASSERT_TRUE(pack.Open(GameFile("gui")));
    MemLinkStream* stream = pack.OpenEntry(pack.FindEntry("GUI_LEVEL1.LEVEL"));
    ASSERT_NE(stream, nullptr);
    InterfaceLevel hud;
    ASSERT_TRUE(hud.Parse(*stream));
    pack.CloseEntry();
    const int32_t r = Minimap::HudRecord;
    ASSERT_GT(hud.GetRecordCount(), r);
    EXPECT_EQ(hud.GetType(r), InterfaceLevel::SpriteRecord);
    // Hidden: the layout's own drawing would paint the frame unturned.
    EXPECT_EQ(hud.GetWord(r, 8), 0);
    const int32_t entry = hud.GetWord(r, 5) + 1;
    ASSERT_GT(entry, 0);
    ASSERT_LT(entry, SpriteBank::NameCount);
    EXPECT_STREQ(SpriteBank::Names[entry], "ui_controls");

    GlesSprite sheet;
    ASSERT_TRUE(LoadSheet("ui_controls", &sheet));
    int32_t x = 0, y = 0, w = 0, h = 0;
    ASSERT_NE(sheet.GetFrameRectEx(hud.GetWord(r, 6), 0, &x, &y, &w, &h), 0);
    EXPECT_GT(w, 0);
    EXPECT_EQ(w, h); // the map is a circle
    for (int32_t frame :
         {int32_t(hud.GetWord(r, 6)), 162, 23, 24, Minimap::QuestStepFrame, Minimap::VehicleFrame,
          Minimap::FirstRacePlaceFrame + 2, Minimap::PlantFrame, GuiMapView::StepFrame,
          GuiMapView::RouteTargetFrame, GuiMapView::PlayerFrame}) {
        SpriteRect bounds{};
        sheet.ComputeFrameBounds(&bounds, frame);
        EXPECT_GT(bounds.right, bounds.left) << frame;
        EXPECT_GT(bounds.bottom, bounds.top) << frame;
    }
    EXPECT_GT(sheet.GetAnimLength(GuiMapView::ArrowAnimation), 0);
}

namespace {

// One HUD layout of the "gui" pack, parsed.
bool LoadHudLayout(const char* entry, InterfaceLevel* layout) {
    DataPack pack;
    if (!pack.Open(GameFile("gui"))) return false;
    MemLinkStream* stream = pack.OpenEntry(pack.FindEntry(entry));
    const bool parsed = stream && layout->Parse(*stream);
    pack.CloseEntry();
    return parsed;
}

bool FrameDraws(GlesSprite& sheet, int32_t frame) {
    SpriteRect bounds{};
    sheet.ComputeFrameBounds(&bounds, frame);
    return bounds.right > bounds.left && bounds.bottom > bounds.top;
}

} // namespace

// Every control the player's HUD draws from a layout record is a sprite record of the controls
// sheet whose frame (or animation's first frame) shows something, and none shows the pad's base
// or knob, which the HUD paints at the stick.
TEST(GameData, EveryHudControlRecordShowsAPictureOfItsOwn) {
    using namespace hud_records;
    constexpr int32_t PadBaseFrame = 0, PadKnobFrame = 6;
    constexpr int32_t SpriteWord = 5, FrameWord = 6, AnimWord = 7;
    struct Layout {
        const char* entry;
        std::vector<int32_t> records;
    };
    const Layout layouts[] = {
        {"GUI_LEVEL1.LEVEL",
         {PanelRecord,
          MapPressedRecord,
          WeaponSelectorRecord,
          BagRecord,
          BagPressedRecord,
          BagSubPageRecord,
          BagSubPagePressedRecord,
          PromotionRecord,
          PromotionPressedRecord,
          PauseRecord,
          PausePressedRecord,
          ActionRecord,
          ActionPressedRecord,
          AimRecord,
          AimPressedRecord,
          HorseCallRecord,
          HorseCallPressedRecord,
          WeaponFrameRecord,
          WeaponIconRecord,
          FireRecord,
          FireKickRecord,
          FirePressedRecord,
          TabOneRecord,
          PanelExtraRecord,
          HeartRecord,
          hud_records::LevelRecord}},
        {"GUI_LEVEL2.LEVEL",
         {BoostRecord, BoostPressedRecord, RidingWeaponIconRecord, RidingAimRecord,
          RidingAimPressedRecord, RidingFireRecord, RidingFireKickRecord, RidingFirePressedRecord,
          RidingWeaponFrameRecord, StaminaFrameRecord, HorseIconRecord, StaminaFrameRecord2,
          StaminaFillRecord, DismountRecord, DismountPressedRecord}},
        {"GUI_LEVEL5.LEVEL", {TurretFireRecord, TurretFireKickRecord, TurretFirePressedRecord}},
    };
    GlesSprite sheet;
    ASSERT_TRUE(LoadSheet("ui_controls", &sheet));
    for (const Layout& layout : layouts) {
        InterfaceLevel hud;
        ASSERT_TRUE(LoadHudLayout(layout.entry, &hud)) << layout.entry;
        for (int32_t r : layout.records) {
            ASSERT_GT(hud.GetRecordCount(), r) << layout.entry;
            EXPECT_EQ(hud.GetType(r), InterfaceLevel::SpriteRecord) << layout.entry << " " << r;
            EXPECT_STREQ(SpriteBank::Names[hud.GetWord(r, SpriteWord) + 1], "ui_controls");
            const int32_t anim = hud.GetWord(r, AnimWord);
            const int32_t frame =
                anim >= 0 ? sheet.GetAnimFrameIndex(anim, 0) : hud.GetWord(r, FrameWord);
            EXPECT_TRUE(FrameDraws(sheet, frame)) << layout.entry << " " << r << " " << frame;
            EXPECT_NE(frame, PadBaseFrame) << layout.entry << " " << r;
            EXPECT_NE(frame, PadKnobFrame) << layout.entry << " " << r;
        }
    }
    // The frames the HUD picks itself: the pad, the bars, the heart, the idle faces, the bag in
    // each language, the hit indicators after their record's frame, the stamina's cap, the
    // crosshair, the arrows, the action button's plain, take-cover and leave-cover faces and the
    // horse's exhausted and fresh animations.
    InterfaceLevel onFoot;
    ASSERT_TRUE(LoadHudLayout("GUI_LEVEL1.LEVEL", &onFoot));
    std::vector<int32_t> frames = {PadBaseFrame, PadKnobFrame, 150, 151, 152, 155, 156,
                                   157,          52,           268, 111, 113, 170, 201,
                                   154,          44,           171, 86,  87};
    for (int32_t language = 0; language < 10; ++language) frames.push_back(257 + language);
    for (int32_t d = 1; d <= 4; ++d)
        frames.push_back(onFoot.GetWord(HitIndicatorRecord, FrameWord) + d);
    for (int32_t anim : {41, 42}) frames.push_back(sheet.GetAnimFrameIndex(anim, 0));
    for (int32_t frame : frames) EXPECT_TRUE(FrameDraws(sheet, frame)) << frame;
}

TEST(GameData, TheSecondMenuSheetHoldsThePopupFacesAndThePageDots) {
    EXPECT_STREQ(SpriteBank::Names[GuiList::DotEntry], "ui_menus_2");
    GlesSprite sheet;
    ASSERT_TRUE(LoadSheet("ui_menus_2", &sheet));
    int32_t x = 0, y = 0, w = 0, h = 0;
    // Every one of the nine pieces of the popup's yes and no faces, plain and pressed, has its
    // box: a missing one makes a face of no size that draws nothing.
    for (int32_t style : {1288, 1297, 1315, 1324})
        for (int32_t piece = 0; piece < 9; ++piece) {
            const int32_t frame =
                sheet.GetAnimFrameIndex(style % GuiButton::SecondFaceSprite + piece, 0);
            w = h = 0;
            sheet.GetFrameRectEx(frame, 0, &x, &y, &w, &h);
            EXPECT_GT(w, 0) << style << " piece " << piece;
            EXPECT_GT(h, 0) << style << " piece " << piece;
        }
    for (int32_t frame : {GuiList::DotFrame, GuiList::CurrentDotFrame}) {
        w = 0;
        sheet.GetFrameRectEx(frame, 0, &x, &y, &w, &h);
        EXPECT_GT(w, 0) << frame;
    }
}

// A page of the interface pack, parsed; false when it is missing or damaged.
bool ReadInterfacePage(int32_t levelIndex, InterfaceLevel& page) {
    DataPack pack;
    if (!pack.Open(GameFile("interface"))) return false;
    const std::string name = "INTERFACE_LEVEL" + std::to_string(levelIndex + 1) + ".LEVEL";
    MemLinkStream* stream = pack.OpenEntry(pack.FindEntry(PooledString(name.c_str())));
    if (!stream) return false;
    const bool parsed = page.Parse(*stream);
    pack.CloseEntry();
    return parsed;
}

// The elements the world map and the quest log address are records of the kinds they use.
TEST(GameData, TheMapAndQuestLogPagesHoldTheElementsTheirMenusAddress) {
    using L = InterfaceLevel;
    const struct {
        int32_t levelIndex;
        std::vector<std::pair<int32_t, int16_t>> records;
    } pages[] = {
        {MapMenu::LevelIndex,
         {{0, L::ScrollPanelRecord},
          {MapMenu::MapViewElement, L::MapViewRecord},
          {MapMenu::StopQuestElement, L::ButtonRecord},
          {MapMenu::InventoryElement, L::ButtonRecord},
          {MapMenu::QuestLogElement, L::ButtonRecord},
          {MapMenu::CloseElement, L::ButtonRecord},
          {MapMenu::BackElement, L::ButtonRecord},
          {MapMenu::PanelElementA, L::ScrollPanelRecord},
          {MapMenu::MarkerScrollElement, L::ScrollPanelRecord},
          {MapMenu::MarkerTextContainer, L::ListRecord},
          {MapMenu::PanelElementB, L::ScrollPanelRecord},
          {MapMenu::ConfirmElement, L::ButtonRecord}}},
        {QuestLogMenu::LevelIndex,
         {{QuestLogMenu::HeaderElement, L::SpriteRecord},
          {QuestLogMenu::DetailElementA, L::ScrollPanelRecord},
          {QuestLogMenu::DetailElementB, L::ScrollPanelRecord},
          {QuestLogMenu::TabPanel, L::ScrollPanelRecord},
          {QuestLogMenu::NameContainer, L::ListRecord},
          {QuestLogMenu::DescriptionContainer, L::ListRecord},
          {QuestLogMenu::ObjectiveContainer, L::ListRecord},
          {QuestLogMenu::DimmedPanel, L::ScrollPanelRecord},
          {QuestLogMenu::ProgressContainer, L::ListRecord},
          {QuestLogMenu::AbandonButton, L::ButtonRecord}}},
    };
    for (const auto& expected : pages) {
        InterfaceLevel page;
        ASSERT_TRUE(ReadInterfacePage(expected.levelIndex, page)) << expected.levelIndex;
        for (const auto& [record, type] : expected.records) {
            ASSERT_LT(record, page.GetRecordCount()) << expected.levelIndex;
            EXPECT_EQ(page.GetType(record), type) << expected.levelIndex << " record " << record;
        }
    }
}

TEST(GameData, TheStateMachinesLoadAndTheirTargetsResolve) {
    StateDataRegistry registry;
    ASSERT_TRUE(registry.LoadFile(GameFile("states_game").c_str()));
    const StateMachineData* horse = registry.FindMachine(PooledString("HORSE"));
    ASSERT_NE(horse, nullptr);
    ASSERT_EQ(horse->states.size(), 8u);
    int transitions = 0;
    for (const StateData& state : horse->states)
        for (const StateTransition& t : state.transitions) {
            EXPECT_EQ(t.hasTarget, 1);
            EXPECT_GE(t.target, 0) << state.name->c_str();
            ++transitions;
        }
    EXPECT_EQ(transitions, 21);
    const StateData* walk = horse->GetState(horse->FindState(PooledString("walk")));
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->GetParamFloat(PooledString("speedFactor"), -1.0f), 0.25f);
    EXPECT_EQ(walk->GetParamInt(PooledString("driveTypeList"), 0), 1);
    EXPECT_EQ(walk->transitions[0].target, horse->FindState(PooledString("trot")));
    // Each transition's trigger track keeps it open over the whole animation.
    const StateEventTrack* trigger = walk->FindTrackEntry(0, PooledString("TRIGGER_0"));
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->GetEventStart(0, 100), 0);
    EXPECT_EQ(trigger->GetEventLength(0, 100), 30000);
    ASSERT_NE(registry.FindMachine(PooledString("player")), nullptr);
}

TEST(GameData, TheCharacterMachineGivesEveryTimelineTrack) {
    StateDataRegistry registry;
    ASSERT_TRUE(registry.LoadFile(GameFile("states_game").c_str()));
    ActorStateCollection* c =
        ActorStateCollection::GetOrCreate(registry.FindMachine(PooledString("character")));
    ASSERT_EQ(c->GetStateCount(), 11);
    EXPECT_EQ(c->idleState, 0);
    EXPECT_GE(c->fallState, 0);
    EXPECT_GE(c->corpseState, 0);
    EXPECT_EQ(c->actionTable[15], c->FindStateByName(PooledString("Shoot"))->index);
    const ActorStateDef& idle = *c->GetState(c->idleState);
    const ActorStateDef& walk = *c->FindStateByName(PooledString("Walk"));
    const ActorStateDef& shoot = *c->FindStateByName(PooledString("Shoot"));
    const ActorStateDef& reload = *c->FindStateByName(PooledString("Reload"));
    const ActorStateDef& hurt = *c->FindStateByName(PooledString("Hurt"));
    EXPECT_TRUE(idle.loops);
    EXPECT_EQ(idle.blendTime, 200);
    EXPECT_EQ(idle.GetTransitions()[1].windowEnd, 1000);
    EXPECT_EQ(idle.ambientAnimations.size(), 1u);
    EXPECT_STREQ(idle.GetAnimationName(ActorStateDef::BruteVariant).c_str(), "idle_brute");
    EXPECT_FALSE(idle.femaleAnimation.IsEmpty());
    EXPECT_FALSE(idle.playerAnimation.IsEmpty());
    EXPECT_EQ(walk.emissionEvents.size(), 2u);
    EXPECT_FALSE(walk.directionalRightAnimation.IsEmpty());
    EXPECT_FALSE(walk.directionalLeftAnimation.IsEmpty());
    EXPECT_TRUE(shoot.Has(ActorStateDef::Attack));
    EXPECT_EQ(shoot.weaponSubtype, 2);
    EXPECT_EQ(shoot.attackTracks.size(), 1u);
    ASSERT_EQ(shoot.soundEvents.size(), 1u);
    EXPECT_STREQ(shoot.soundEvents[0].label.c_str(), "gunshot");
    EXPECT_NE(shoot.cameraShakeTrack, nullptr);
    EXPECT_EQ(shoot.weaponAnimEvents.size(), 1u);
    EXPECT_EQ(shoot.weaponTrailTracks.size(), 1u);
    EXPECT_FALSE(shoot.shootAnimation.IsEmpty());
    EXPECT_TRUE(reload.Has(ActorStateDef::Reload));
    EXPECT_EQ(reload.reloadEvents.size(), 3u);
    EXPECT_EQ(reload.weaponActionEvents.size(), 1u);
    EXPECT_TRUE(hurt.Has(ActorStateDef::Hurting));
    EXPECT_NE(hurt.hurtTrack, nullptr);
    EXPECT_EQ(c->GetState(c->corpseState)->PickRandomTransition(), -1);
    ActorStateCollection::DestroyAll();
}

TEST(GameData, TheLockPackHoldsEightySetsOfPuzzlesThatFitTheBoard) {
    const std::vector<PuzzleSet> table =
        PuzzleData::LoadTable(GameFile(PuzzleData::PackName).c_str());
    ASSERT_EQ(table.size(), size_t(PuzzleData::SetCount));
    for (size_t s = 0; s < table.size(); ++s) {
        for (const Puzzle& puzzle : table[s].puzzles) {
            ASSERT_FALSE(puzzle.blocks.empty()) << "set " << s + 1;
            EXPECT_TRUE(PuzzleData::CheckPuzzle(puzzle)) << "set " << s + 1;
            EXPECT_EQ(std::count_if(puzzle.blocks.begin(), puzzle.blocks.end(),
                                    [](const PuzzleBlock& block) { return block.key; }),
                      1)
                << "set " << s + 1;
        }
    }
}

TEST(GameData, TheDeviceConfigurationDescribesTheDesktopHost) {
    DeviceConfigTable config;
    ASSERT_TRUE(config.ReadFile(GameFile(DeviceConfigTable::FileName).c_str()));
    EXPECT_STREQ(config.GetManufacturer(), "Tarnwick");
    EXPECT_STREQ(config.GetModel(), "Desktop host");
    EXPECT_STREQ(config.GetGraphicsChip(), "Mesa");
}

TEST(GameData, TheTrackingManagerReadsTheEventParameters) {
    const std::string previous = GetApplicationPath();
    SetApplicationPath(TARNWICK_GAMEDATA_DIR);
    {
        tralo::TrackingManager manager("1.0.3", 1, tralo::TRACKING_SERVER_PRODUCTION);
        EXPECT_EQ(manager.GetEventParameterCount(), 18u);
        EXPECT_EQ(manager.GetEventParameters(2699), "play_time;coins;cash;level;max_health");
        // The menus' and the popup's events.
        EXPECT_EQ(manager.GetEventParameters(2696), "action");
        EXPECT_EQ(manager.GetEventParameters(13717), "answer;source");
        EXPECT_EQ(manager.GetEventParameters(24928), "amount");
        // The shop's bag slots.
        EXPECT_EQ(manager.GetEventParameters(3025), "price;capacity");
    }
    SetApplicationPath(previous);
}

TEST(GameData, TheFirstLevelLoads) {
    const std::string path = GameFile("levels/a04.bquarn");
    FileStream stream(PooledString(path.c_str()), FileStream::ModeRead, PooledString("a04"));
    stream.Open();
    ASSERT_TRUE(stream.IsOpen());
    OwningScene scene;
    EXPECT_TRUE(scene.Load(stream));
    EXPECT_EQ(stream.Tell(), stream.GetSize());
    stream.Close();
    EXPECT_STREQ(scene.sceneName.c_str(), "a04");
    // The music array, the mill's sound, the horse and its definition, the sheriff's office too.
    // The quest's linker, two campsites, the lost-room door and the trip trigger with their
    // decos, ids and definitions; the player's definition and its revolver. The ground, the four
    // buildings and the second hitching post, and the collision objects of the ground, the
    // buildings and the props; the trigger on the sheriff's doorstep; the blob shadows' material
    // and the cover along the office's front. The people: the two new street corners and four
    // idle spots, three looks, the sheriff's definition and himself, the corners' walkers' network
    // and three townsfolk; the bandits' and the rider's definitions, two guns, two rounds, two
    // items, two bandits and two crates with their covers, the rider and his horse; the sheriff's
    // job with its linker, step and the bandits' camp; the store's eight items; the death camera
    // and the two cover cameras; the street's haze and the plain's dust, the sun, the camp fire's
    // two point lights, the ambient map and the fire's particle system; the rifle rounds' tracer;
    // the street race with its two riders, its line and the field's walk and townsfolk;
    // the stranger's job by the bank with its linker, step, ambush, opportunity, corner and
    // trigger. The town's corner: three chests and their definitions, the sage with its two bushes,
    // their definition and models, the herb job with its step, patch, marker and map icon, the
    // mounted gun with its weapon and aim camera, the dinner bell and its timer.
    EXPECT_EQ(scene.entities.GetCount(), 155u);
    EXPECT_EQ(scene.groups.GetCount(), 1u);
    ASSERT_NE(scene.entities.FindById(120), nullptr);  // the sky
    ASSERT_NE(scene.entities.FindById(790), nullptr);  // the blob shadows' material
    ASSERT_NE(scene.entities.FindById(148), nullptr);  // the cover at the office
    ASSERT_NE(scene.entities.FindById(1000), nullptr); // the store's revolver
    ASSERT_NE(scene.entities.FindById(1006), nullptr); // the store's pack of coins
    ASSERT_NE(scene.entities.FindById(310), nullptr);  // the death camera
    for (const char* camera : {"CoverCamera", "CoverCameraLow"})
        EXPECT_NE(scene.entities.FindByName(PooledString(camera)), nullptr) << camera;
    ASSERT_NE(scene.entities.FindById(200), nullptr);
    float facing = 0;
    EXPECT_TRUE(scene.entities.FindById(200)->GetFloatProperty("Facing", facing, 0));
    EXPECT_EQ(facing, 90.0f);
}

TEST(GameData, TheDemoAnimationsLoadWithTheirTracks) {
    const struct {
        const char* name;
        uint32_t lengthMs;
        const char* track;
        bool texture;
    } files[] = {{"anims/bip_idle.anim", 2000, "Bip01_Head", false},
                 {"anims/bip_walk.anim", 1000, "movement_dummy", false},
                 {"anims/windmill_turn.anim", 3200, "Sails", false},
                 {"anims/water_scroll.anim", 4000, "water", true}};
    for (const auto& file : files) {
        const std::string path = GameFile(file.name);
        FileStream stream(PooledString(path.c_str()), FileStream::ModeRead,
                          PooledString(file.name));
        stream.Open();
        ASSERT_TRUE(stream.IsOpen()) << file.name;
        Animation animation;
        animation.SetStream(&stream);
        EXPECT_EQ(animation.Load(), 0) << file.name;
        EXPECT_EQ(animation.lengthMs, file.lengthMs) << file.name;
        const PooledString track(file.track);
        EXPECT_NE(file.texture ? animation.FindTextureTrack(track) : animation.FindTrack(track),
                  AnimationSource::NoTrack)
            << file.name;
        stream.Close();
    }
}
