#include "gui/HudNotificationQueue.h"
#include "engine/core/MemoryStream.h"
#include "gui/GuiPage.h"
#include "gui/GuiSprite.h"
#include "gui/HintTicker.h"
#include "gui/InterfaceManager.h"
#include "gui/TouchManager.h"
#include "tests/gui/SpriteBankBed.h"
#include "tools/lib/LayoutWriter.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t SecondMs = 1000;
constexpr int16_t NoIcon = -1;

// The banner's layout: the containers and the hint buttons at their element numbers.
std::unique_ptr<InterfaceLevel> BannerLayout() {
    LayoutWriter writer;
    const int16_t types[] = {InterfaceLevel::ScrollPanelRecord, InterfaceLevel::SpriteRecord,
                             InterfaceLevel::SpriteRecord,      InterfaceLevel::SpriteRecord,
                             InterfaceLevel::ScrollPanelRecord, InterfaceLevel::GroupRecord,
                             InterfaceLevel::ScrollPanelRecord, InterfaceLevel::GroupRecord,
                             InterfaceLevel::SpriteRecord,      InterfaceLevel::GroupRecord,
                             InterfaceLevel::ButtonRecord,      InterfaceLevel::ButtonRecord};
    for (int16_t type : types) writer.Add(type, 0, 0);
    const std::vector<uint8_t> bytes = writer.Build();
    MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString("banner.level"));
    auto level = std::make_unique<InterfaceLevel>();
    EXPECT_TRUE(level->Parse(stream));
    return level;
}

class HudNotificationQueueTest : public ::testing::Test {
protected:
    HudNotificationQueueTest() {
        for (int i = 0; i < HudNotificationQueue::PageLevel; ++i)
            menus.levels.push_back(std::make_unique<InterfaceLevel>());
        menus.levels.push_back(BannerLayout());
        queue.CreatePage();
    }
    // The text id shown, or -1.
    int32_t Shown() const {
        return queue.GetCurrent() ? queue.GetCurrent()->textId : HudNotificationQueue::NoTextId;
    }
    void Message(int32_t textId) { queue.PushId(HudNotificationQueue::Message, textId, NoIcon); }
    // Runs the steps of one notification's 5000 ms.
    void RunOut() {
        for (int i = 0; i < 5; ++i) queue.Update(SecondMs);
    }

    TouchManager touches;
    InterfaceManager menus;
    HudNotificationQueue queue;
};

TEST_F(HudNotificationQueueTest, TheNewestIsShownFirstEachForFiveSeconds) {
    Message(1);
    Message(2);
    Message(3);
    queue.Update(SecondMs);
    EXPECT_EQ(Shown(), 3);
    EXPECT_NE(queue.GetShownText(), nullptr); // the table's text, empty without one
    for (int32_t expected : {2, 1}) {
        for (int i = 0; i < 4; ++i) queue.Update(SecondMs);
        EXPECT_NE(Shown(), expected);
        queue.Update(SecondMs); // 5000 ms: gone
        EXPECT_EQ(Shown(), -1);
        queue.Update(SecondMs);
        EXPECT_EQ(Shown(), expected);
    }
}

TEST_F(HudNotificationQueueTest, DuplicatesAndUnknownTextsAreDropped) {
    Message(1);
    Message(1);
    queue.PushId(HudNotificationQueue::Message, HudNotificationQueue::NoTextId, NoIcon);
    EXPECT_EQ(queue.GetPendingCount(), 1u);
    queue.Update(SecondMs);
    Message(1); // while shown
    EXPECT_EQ(queue.GetPendingCount(), 0u);
    queue.Push(HudNotificationQueue::Message, 1, NoIcon, "other argument");
    EXPECT_EQ(queue.GetPendingCount(), 1u);
}

TEST_F(HudNotificationQueueTest, AnObjectiveClearsTheQueueAndTheShownOne) {
    for (int32_t id = 1; id <= 4; ++id) Message(id);
    queue.Update(SecondMs);
    ASSERT_EQ(queue.GetPendingCount(), 3u);
    queue.PushId(HudNotificationQueue::Objective, 9, NoIcon);
    EXPECT_EQ(queue.GetCurrent(), nullptr);
    EXPECT_EQ(queue.GetPendingCount(), 1u);
    queue.Update(SecondMs);
    EXPECT_EQ(Shown(), 9);
}

TEST_F(HudNotificationQueueTest, TwelvePushesKeepTheFirstTen) {
    for (int32_t id = 1; id <= 12; ++id) Message(id);
    EXPECT_EQ(queue.GetPendingCount(), HudNotificationQueue::Capacity);
    queue.Update(SecondMs);
    EXPECT_EQ(Shown(), 10);
}

TEST_F(HudNotificationQueueTest, AHintWaitsForItsButtons) {
    queue.PushId(HudNotificationQueue::Hint, 5, NoIcon);
    for (int i = 0; i < 20; ++i) queue.Update(SecondMs);
    EXPECT_EQ(Shown(), 5);
    EXPECT_EQ(queue.GetShownMs(), HudNotificationQueue::HintHoldMs);
    EXPECT_FLOAT_EQ(HudNotificationQueue::OpacityAt(queue.GetShownMs()), 1.0f);
    menus.PushEvent(queue.GetPage()->GetElement(HudNotificationQueue::PreviousHint));
    queue.Update(SecondMs);
    EXPECT_EQ(queue.GetCurrent(), nullptr);
    EXPECT_EQ(queue.GetLastHintStep(), -1);
}

// In browse mode the hint ticker shows the browsed hint and pages by the banner's buttons.
TEST_F(HudNotificationQueueTest, TheHintBrowserPagesByTheHintsButtons) {
    HintTicker ticker;
    ticker.SetBrowseMode(true);
    const auto step = [&] {
        queue.Update(SecondMs);
        ticker.Update(SecondMs);
    };
    step();
    step();
    EXPECT_EQ(Shown(), HintTicker::FirstHintText);
    const auto click = [&](int32_t button) {
        menus.PushEvent(queue.GetPage()->GetElement(button));
        step();
        menus.ClearEvents();
        step();
    };
    click(HudNotificationQueue::NextHint);
    EXPECT_EQ(ticker.GetBrowseIndex(), 1);
    EXPECT_EQ(Shown(), HintTicker::FirstHintText + 1);
    click(HudNotificationQueue::PreviousHint);
    click(HudNotificationQueue::PreviousHint); // stays at the first
    EXPECT_EQ(ticker.GetBrowseIndex(), 0);
    EXPECT_EQ(Shown(), HintTicker::FirstHintText);
    // Waiting pages nothing.
    for (int i = 0; i < 10; ++i) step();
    EXPECT_EQ(ticker.GetBrowseIndex(), 0);
}

TEST_F(HudNotificationQueueTest, TheBannerFadesInAndOut) {
    EXPECT_FLOAT_EQ(HudNotificationQueue::OpacityAt(0), 0.0f);
    EXPECT_FLOAT_EQ(HudNotificationQueue::OpacityAt(250), 0.5f);
    EXPECT_FLOAT_EQ(HudNotificationQueue::OpacityAt(2500), 1.0f);
    EXPECT_FLOAT_EQ(HudNotificationQueue::OpacityAt(4750), 0.5f);
}

TEST_F(HudNotificationQueueTest, AReplacedNotificationComesBackForFiveSeconds) {
    Message(1);
    queue.Update(SecondMs);
    queue.Update(SecondMs);
    queue.Update(SecondMs);
    queue.PushReplacingCurrent(HudNotificationQueue::Message, 2, NoIcon);
    EXPECT_EQ(queue.GetCurrent(), nullptr);
    queue.Update(SecondMs);
    EXPECT_EQ(Shown(), 2);
    RunOut();
    queue.Update(SecondMs);
    EXPECT_EQ(Shown(), 1);
    EXPECT_EQ(queue.GetShownMs(), 0);
    for (int i = 0; i < 4; ++i) queue.Update(SecondMs);
    EXPECT_EQ(Shown(), 1);
}

// The icon takes its sheet, frame and the size of that frame from the notification.
class HudBannerIconTest : public SpriteBankBed {
protected:
    static constexpr int32_t PlainSheetEntry = 1;
    static constexpr int32_t ItemSheetEntry = 10;
    static constexpr int32_t SecondItemSheetEntry = 11;
    void SetUp() override {
        ASSERT_TRUE(bed.IsValid()) << bed.Error();
        Install(PlainSheetEntry, PlainFrames(4, 16, 16));
        Install(ItemSheetEntry, PlainFrames(8, 40, 30));
        Install(SecondItemSheetEntry, PlainFrames(4, 24, 12));
        LoadBank(SecondItemSheetEntry);
        for (int i = 0; i < HudNotificationQueue::PageLevel; ++i)
            menus.levels.push_back(std::make_unique<InterfaceLevel>());
        menus.levels.push_back(BannerLayout());
        queue.CreatePage();
    }
    GuiSprite* Icon() {
        return dynamic_cast<GuiSprite*>(queue.GetPage()->GetElement(HudNotificationQueue::Icon));
    }

    TouchManager touches;
    InterfaceManager menus;
    HudNotificationQueue queue;
};

TEST_F(HudBannerIconTest, TheIconTakesItsSheetFrameAndSize) {
    struct Case {
        int16_t kind, value;
        int32_t sheet, frame;
        float width, height;
    };
    const Case cases[] = {
        {HudNotificationQueue::ItemReceived, 5, ItemSheetEntry - 1, 5, 40, 30},
        {HudNotificationQueue::ItemReceived, 81, SecondItemSheetEntry - 1, 2, 24, 12},
        {HudNotificationQueue::Message, 1, PlainSheetEntry - 1, 1, 16, 16},
        {HudNotificationQueue::ItemReceived, 78 + 79, SecondItemSheetEntry - 1, 78, 0, 0},
    };
    ASSERT_NE(Icon(), nullptr);
    bed.renderer->BeginFrame();
    for (const Case& c : cases) {
        queue.PushId(c.kind, 3, c.value);
        queue.Update(0);
        ASSERT_NE(queue.GetCurrent(), nullptr) << c.value;
        GuiSprite* icon = Icon();
        EXPECT_EQ(icon->GetSpriteIndex(), c.sheet) << c.value;
        EXPECT_EQ(icon->frame, c.frame) << c.value;
        EXPECT_FLOAT_EQ(icon->GetContentWidth(), c.width) << c.value;
        EXPECT_FLOAT_EQ(icon->GetHeight(), c.height) << c.value;
        EXPECT_TRUE(queue.GetPage()->GetElement(HudNotificationQueue::IconBackground)->IsVisible());
        // Items are drawn at half scale, and the icon is back to full scale afterwards.
        queue.Update(HudNotificationQueue::FadeMs);
        queue.Draw();
        EXPECT_FLOAT_EQ(icon->scaleX, 1.0f);
        EXPECT_FLOAT_EQ(icon->scaleY, 1.0f);
        queue.ClearPending();
    }
    SpriteBank::GetInstance()->FlushAll();
    bed.renderer->EndFrame();
}

} // namespace
