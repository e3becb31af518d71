// The demo's menu and HUD layouts as the game loads them from the built packs: every menu
// layout number is there, each menu's page has the buttons and elements it acts on, the
// language menu names the ten languages, the banner has the elements its queue addresses, and
// play loads the HUD layouts; the title level opens the title menu. What the pages and the HUD
// draw lands where their layouts place it: the HUD's counters, the pause options' slider knobs,
// the quest log's lines.
#include "engine/core/SaveFileSettings.h"
#include "game/objects/Campsite.h"
#include "game/objects/LostRoomDoor.h"
#include "game/objects/Trigger.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestLinker.h"
#include "gui/AnimatedGauge.h"
#include "gui/GuiButton.h"
#include "gui/GuiLevel.h"
#include "gui/GuiLevelManager.h"
#include "gui/GuiList.h"
#include "gui/GuiPage.h"
#include "gui/GuiScrollPanel.h"
#include "gui/GuiSlider.h"
#include "gui/GuiSprite.h"
#include "gui/GuiTextBox.h"
#include "gui/HudNotificationQueue.h"
#include "gui/InterfaceManager.h"
#include "gui/SpriteBank.h"
#include "gui/SpritePaintLog.h"
#include "gui/TextRenderer.h"
#include "gui/menus/CreditsMenu.h"
#include "gui/menus/HelpMenu.h"
#include "gui/menus/LanguageMenu.h"
#include "gui/menus/LevelSelectMenu.h"
#include "gui/menus/MessagePanelMenu.h"
#include "gui/menus/OptionsMenu.h"
#include "gui/menus/PauseMenu.h"
#include "gui/menus/PauseOptionsMenu.h"
#include "gui/menus/QuestLogMenu.h"
#include "gui/menus/TitleMenu.h"
#include "platform/AndroidLog.h"
#include "tests/app/game/DemoGameTest.h"
#include "tools/lib/KeyValueFileWriter.h"

#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int32_t FirstLanguageName = 70;
constexpr int32_t HudLayouts = 5;
constexpr int32_t BackKey = 4;
// The on-foot layout's counters with their font colours, and how far from the screen's corner
// the level would be written without its record's place.
constexpr int32_t CoinsRecord = 56, CashRecord = 57;
constexpr int32_t CoinsColour = 6, CashColour = 1;
constexpr int32_t LevelTextCorner = 12;
// The second menu sheet: the popup's faces, the page dots and the sliders' knobs.
constexpr int32_t MenuSheetEntry = 5;
// The first level's texts: its quest's name and the names of its campsites and lost room.
constexpr int32_t QuestNameText = 9700;
constexpr int32_t CampBridgeText = 93, CampStablesText = 94, CellarRoomText = 95;

using GameDemoInterfaceTest = DemoGameTest;

// The text ids of a page's buttons, in record order.
std::vector<int32_t> ButtonTexts(const GuiPage* page) {
    std::vector<int32_t> texts;
    for (int32_t i = 0; i < page->GetElementCount(); ++i)
        if (const auto* button = dynamic_cast<const GuiButton*>(page->GetElement(i)))
            texts.push_back(button->GetTextId());
    return texts;
}

TEST_F(GameDemoInterfaceTest, EveryMenuLayoutIsInTheInterfacePack) {
    AndroidLogClearCapture();
    ASSERT_GT(RunToPlay(), 0);
    InterfaceManager* menus = InterfaceManager::GetInstance();
    ASSERT_NE(menus, nullptr);
    EXPECT_EQ(menus->levels.size(), size_t(InterfaceManager::LevelFileCount));
    EXPECT_FALSE(AndroidLogContains("KESTRIN", "is missing"));
    EXPECT_FALSE(AndroidLogContains("KESTRIN", "is damaged"));
    EXPECT_FALSE(AndroidLogContains("KESTRIN", "has no container"));

    // Each language's button names it; the confirm follows the flags.
    const GuiPage* languages = menus->Find<LanguageMenu>()->GetPage();
    for (int32_t i = 0; i < Game::LanguageCount; ++i) {
        const auto* button = dynamic_cast<const GuiButton*>(
            languages->GetElement(LanguageMenu::ButtonElements[size_t(i)]));
        ASSERT_NE(button, nullptr) << i;
        EXPECT_EQ(button->GetTextId(), FirstLanguageName + i);
        EXPECT_NE(dynamic_cast<const GuiSprite*>(
                      languages->GetElement(LanguageMenu::ButtonElements[size_t(i)] + 1)),
                  nullptr);
    }
    EXPECT_EQ(ButtonTexts(languages).back(), LanguageMenu::ConfirmText);
    EXPECT_EQ(ButtonTexts(menus->Find<TitleMenu>()->GetPage()),
              (std::vector<int32_t>{TitleMenu::StartRanchText, TitleMenu::StartTownText,
                                    TitleMenu::LevelSelectText, TitleMenu::OptionsText,
                                    TitleMenu::AchievementsText, TitleMenu::DeleteSavesText}));
    // The pause hub's keys highlight its map, quest log, options, extras and back buttons.
    const GuiPage* pause = menus->Find<PauseMenu>()->GetPage();
    const int32_t hubTexts[] = {PauseMenu::MapText, PauseMenu::QuestLogText, PauseMenu::OptionsText,
                                PauseMenu::ExtrasText, Menu::BackButtonText};
    for (size_t i = 0; i < std::size(hubTexts); ++i) {
        const auto* button =
            dynamic_cast<const GuiButton*>(pause->GetElement(PauseMenu::ButtonElements[i]));
        ASSERT_NE(button, nullptr) << i;
        EXPECT_EQ(button->GetTextId(), hubTexts[i]) << i;
    }
    const GuiPage* options = menus->Find<OptionsMenu>()->GetPage();
    EXPECT_EQ(ButtonTexts(options),
              (std::vector<int32_t>{OptionsMenu::LanguageText, OptionsMenu::DeleteSavesText,
                                    Menu::BackButtonText}));
    for (int32_t slider : {OptionsMenu::MusicSliderElement, OptionsMenu::SoundSliderElement})
        EXPECT_NE(dynamic_cast<const GuiSlider*>(options->GetElement(slider)), nullptr) << slider;
    // The level buttons start levels that are in the game data.
    for (int32_t text : ButtonTexts(menus->Find<LevelSelectMenu>()->GetPage())) {
        ASSERT_GE(text, LevelSelectMenu::FirstLevelButtonText);
        ASSERT_LE(text, LevelSelectMenu::LastLevelButtonText);
        const std::string level = Menu::Text(text + LevelSelectMenu::LevelNameTextOffset);
        struct stat file {};
        EXPECT_EQ(stat(("levels/" + level + ".bquarn").c_str(), &file), 0) << level;
    }
    EXPECT_EQ(ButtonTexts(menus->FindMenu(MessagePanelMenu::Id)->GetPage()),
              std::vector<int32_t>{MessagePanelMenu::ContinueText});
    for (const Menu* scrolling :
         {menus->FindMenu(CreditsMenu::Id), menus->FindMenu(HelpMenu::Id)}) {
        const GuiPage* page = scrolling->GetPage();
        EXPECT_EQ(page->GetElement(ScrollingTextMenu::PanelElement)->GetType(),
                  GuiElement::ScrollPanelType);
        EXPECT_EQ(page->GetElement(ScrollingTextMenu::LineContainer)->GetType(),
                  GuiElement::ListType);
    }

    const GuiPage* banner = HudNotificationQueue::GetInstance()->GetPage();
    ASSERT_NE(banner, nullptr);
    using Queue = HudNotificationQueue;
    for (int32_t panel : {Queue::IconBackground, Queue::IconPanel, Queue::TextPanel})
        EXPECT_EQ(banner->GetElement(panel)->GetType(), GuiElement::ScrollPanelType) << panel;
    for (int32_t list : {Queue::IconTextContainer, Queue::TextContainer})
        EXPECT_EQ(banner->GetElement(list)->GetType(), GuiElement::ListType) << list;
    EXPECT_NE(dynamic_cast<GuiSprite*>(banner->GetElement(Queue::Icon)), nullptr);
    EXPECT_NE(banner->GetElement(Queue::HintDecoration), nullptr);
    for (int32_t button : {Queue::PreviousHint, Queue::NextHint})
        EXPECT_NE(dynamic_cast<GuiButton*>(banner->GetElement(button)), nullptr) << button;

    EXPECT_EQ(GuiLevelManager::GetInstance()->GetLayoutCount(), HudLayouts);
}

TEST_F(GameDemoInterfaceTest, TheTitleLevelOpensTheTitleMenu) {
    KeyValueFileWriter lastLevel;
    lastLevel.String("last_level", "levels/title.bquarn");
    ASSERT_TRUE(lastLevel.SaveFile(bed.saveFolder.Path() + "/save_llvl", GetSaveScrambleByte()));
    ASSERT_GT(RunToPlay(), 0);
    EXPECT_EQ(World::GetInstance()->GetLevelName(), "title");
    EXPECT_EQ(GS_GamePlay::GetInstance()->GetHudMode(), GS_GamePlay::HudTitle);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(InterfaceManager::GetInstance()->GetTopMenuId(), TitleMenu::Id);
}

TEST_F(GameDemoInterfaceTest, PlayShowsTheOpeningObjectiveInTheBanner) {
    ASSERT_GT(RunToPlay(), 0);
    HudNotificationQueue* banner = HudNotificationQueue::GetInstance();
    for (int i = 0; i < 3 && !banner->GetShownText(); ++i) Frame();
    ASSERT_NE(banner->GetShownText(), nullptr);
    EXPECT_STREQ(banner->GetShownText(), "Meet the sheriff");
    // Queued once: it is not shown again once its time is over. The level's start script shows
    // a dialog, which holds the HUD (and the banner's time) until it is tapped away.
    GS_GamePlay* play = GS_GamePlay::GetInstance();
    ASSERT_NE(play, nullptr);
    for (int ms = 0; ms <= HudNotificationQueue::ShowMs; ms += Game::NominalStepMs) {
        if (play->GetMessageKind() == GS_GamePlay::MessageDialog) play->HideMessage();
        Frame();
    }
    EXPECT_EQ(banner->GetCurrent(), nullptr);
    EXPECT_EQ(banner->GetPendingCount(), 0u);
}

// The on-foot layout places the HUD's coins and cash counters and the player's level; each is
// drawn at its own place, none at the screen's corner.
TEST_F(GameDemoInterfaceTest, PlayDrawsTheCountersAndTheLevelWhereTheHudLayoutPlacesThem) {
    ASSERT_GT(RunToPlay(), 0);
    Frame();
    TextRenderer* texts = TextRenderer::GetInstance();
    texts->ClearDrawnTexts();
    Frame();
    const GuiLevel* onFoot = GuiLevelManager::GetInstance()->GetLevel(0);
    ASSERT_NE(onFoot, nullptr);
    const struct {
        int32_t record, colour;
    } counters[] = {{CoinsRecord, CoinsColour}, {CashRecord, CashColour}};
    std::set<std::pair<int32_t, int32_t>> places;
    for (const auto& counter : counters) {
        int32_t x = 0, y = 0, anchor = 0;
        onFoot->GetTextAnchor(counter.record, &x, &y, &anchor);
        const auto& drawn = texts->GetDrawnTexts();
        const auto found = std::find_if(drawn.begin(), drawn.end(), [&](const auto& text) {
            return text.text == "0" && text.colour == counter.colour;
        });
        ASSERT_NE(found, drawn.end()) << counter.record;
        EXPECT_EQ(std::make_pair(found->x, found->y), std::make_pair(x, y)) << counter.record;
        places.emplace(found->x, found->y);
    }
    const auto& drawn = texts->GetDrawnTexts();
    const auto level = std::find_if(drawn.begin(), drawn.end(), [](const auto& text) {
        return text.text == "1" && text.font == AnimatedGauge::LabelFont;
    });
    ASSERT_NE(level, drawn.end());
    places.emplace(level->x, level->y);
    EXPECT_EQ(places.size(), 3u);
    for (const auto& [x, y] : places) EXPECT_GT(x + y, LevelTextCorner) << x << ", " << y;
}

// Opened from the pause hub, the pause options paint each slider's knob from the second menu
// sheet, centred in the slider's box.
TEST_F(GameDemoInterfaceTest, ThePauseOptionsPaintTheirSliderKnobsInTheirBoxes) {
    ASSERT_GT(RunToPlay(), 0);
    game->OnKeyUp(BackKey);
    for (int i = 0; i < 5; ++i) Frame();
    InterfaceManager* menus = InterfaceManager::GetInstance();
    ASSERT_EQ(menus->GetTopMenuId(), PauseMenu::Id);
    menus->RequestPush(PauseOptionsMenu::Id);
    for (int i = 0; i < 5; ++i) Frame();
    ASSERT_EQ(menus->GetTopMenuId(), PauseOptionsMenu::Id);
    std::vector<SpritePaint> paints;
    SetSpritePaintLog(&paints);
    Frame();
    SetSpritePaintLog(nullptr);
    const Sprite* sheet = SpriteBank::GetInstance()->GetSprite(MenuSheetEntry);
    ASSERT_NE(sheet, nullptr);
    const GuiPage* page = menus->Find<PauseOptionsMenu>()->GetPage();
    for (int32_t element : {PauseOptionsMenu::MusicSlider, PauseOptionsMenu::SoundSlider,
                            PauseOptionsMenu::AimSlider}) {
        const auto* slider = dynamic_cast<const GuiSlider*>(page->GetElement(element));
        const auto* box = dynamic_cast<const GuiScrollPanel*>(page->GetElement(element - 1));
        ASSERT_NE(slider, nullptr) << element;
        ASSERT_NE(box, nullptr) << element;
        const float top = box->GetY(), bottom = top + box->GetHeight();
        const auto knob = std::find_if(paints.begin(), paints.end(), [&](const SpritePaint& p) {
            return p.x == slider->GetKnobX() && p.y >= top && p.y < bottom;
        });
        ASSERT_NE(knob, paints.end()) << element;
        EXPECT_EQ(knob->sprite, sheet) << element;
        EXPECT_FLOAT_EQ(knob->y, (top + bottom) * 0.5f) << element;
    }
}

// The first level's travel places and its quest's linker, and the quest log built from them
// once the quest runs.
TEST_F(GameDemoInterfaceTest, TheFirstLevelHoldsItsTravelPlacesAndTheQuestLogShowsItsQuest) {
    ASSERT_GT(RunToPlay(), 0);
    const World* world = World::GetInstance();
    ASSERT_NE(world, nullptr);
    std::vector<int32_t> camps;
    for (Entity* entity : world->campsites) {
        const auto* campsite = dynamic_cast<const Campsite*>(entity);
        ASSERT_NE(campsite, nullptr);
        camps.push_back(campsite->GetGlobalId());
    }
    EXPECT_EQ(camps, (std::vector<int32_t>{CampBridgeText, CampStablesText}));
    ASSERT_EQ(world->lostRoomDoors.size(), 1u);
    const auto* door = dynamic_cast<const LostRoomDoor*>(world->lostRoomDoors.front());
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->GetDoorId(), CellarRoomText);
    ASSERT_EQ(Trigger::TripList.size(), 1u);
    EXPECT_STREQ(Trigger::TripList.front()->GetLevelToLoad().c_str(), "a03");

    QuestLinker* linker = nullptr;
    for (QuestLinker* each : QuestLinker::linkers.Items())
        if (each->nameTextID == QuestNameText) linker = each;
    ASSERT_NE(linker, nullptr);
    EXPECT_EQ(linker->iterations.size(), 3u);
    ASSERT_NE(linker->quest, nullptr);
    EXPECT_EQ(linker->quest->numLevels, 3);

    // The quest starts by the saloon, where the player stands; the start script's dialog is put
    // away meanwhile.
    GS_GamePlay* play = GS_GamePlay::GetInstance();
    for (int i = 0; i < 120 && !linker->IsStarted(); ++i) {
        if (play->GetMessageKind() == GS_GamePlay::MessageDialog) play->HideMessage();
        Frame();
    }
    ASSERT_TRUE(linker->IsStarted());
    QuestLogMenu* log = InterfaceManager::GetInstance()->Find<QuestLogMenu>();
    ASSERT_NE(log, nullptr);
    log->SetState(Menu::Active);
    EXPECT_EQ(log->GetTab(), QuestLogMenu::StartedTab);
    EXPECT_EQ(QuestLogMenu::GetSelectedLinker(), linker);
    EXPECT_STREQ(log->GetProgressLine(), "Times done 0/3");

    // Opened over the pause hub, the log's objective and progress lines lie inside their
    // panels, where they are drawn (a line past its panel's bottom is clipped away).
    game->OnKeyUp(BackKey);
    for (int i = 0; i < 5; ++i) Frame();
    InterfaceManager* menus = InterfaceManager::GetInstance();
    ASSERT_EQ(menus->GetTopMenuId(), PauseMenu::Id);
    menus->RequestPush(QuestLogMenu::Id);
    for (int i = 0; i < 5; ++i) Frame();
    ASSERT_EQ(menus->GetTopMenuId(), QuestLogMenu::Id);
    const GuiPage* page = log->GetPage();
    const struct {
        int32_t panel, list;
        const char* line;
    } lines[] = {
        {QuestLogMenu::ObjectiveContainer - 1, QuestLogMenu::ObjectiveContainer,
         "( ) Meet the sheriff"},
        {QuestLogMenu::ProgressContainer - 1, QuestLogMenu::ProgressContainer, "Times done 0/3"}};
    for (const auto& line : lines) {
        const auto* panel = dynamic_cast<const GuiScrollPanel*>(page->GetElement(line.panel));
        const auto* list = dynamic_cast<const GuiList*>(page->GetElement(line.list));
        ASSERT_NE(panel, nullptr) << line.line;
        ASSERT_NE(list, nullptr) << line.line;
        const GuiTextBox* box = nullptr;
        for (const GuiElement* child : list->GetDisplay())
            if (const auto* text = dynamic_cast<const GuiTextBox*>(child))
                if (text->GetText() && std::string(text->GetText()) == line.line) box = text;
        ASSERT_NE(box, nullptr) << line.line;
        EXPECT_GE(box->GetY(), panel->GetY()) << line.line;
        EXPECT_LE(box->GetY() + box->GetHeight(), panel->GetY() + panel->GetHeight()) << line.line;
    }
}

} // namespace
