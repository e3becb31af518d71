/*
 * Feeds the HUD banner queue with notifications and moves it forward in fixed time steps, checking
 * what is shown, for how long and what is dropped. Pushing only queues an entry; a later Update
 * puts it on show, and further Updates count its time. The first fixture looks at the queue's
 * state alone, while the second also draws the banner and reads the icon's quad back from the
 * sprite batch. Both need the banner layout placed at its level index before CreatePage runs.
 */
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

// Five of these steps make up the 5000 ms a message stays on show.
constexpr int32_t SecondMs = 1000;
constexpr int16_t NoIcon = -1;

// The banner's layout: the containers and the hint buttons at their element numbers.
std::unique_ptr<InterfaceLevel> BannerLayout() {
    LayoutWriter writer;
    // The position in this array is the element number on the page, so inserting or reordering a
    // type moves the elements behind it. The two buttons at the end are elements 10 and 11.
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
    // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
    // returns a value.
    EXPECT_TRUE(level->Parse(stream));
    return level;
}

class HudNotificationQueueTest : public ::testing::Test {
protected:
    HudNotificationQueueTest() {
        // Empty levels fill the indices below PageLevel, so that the banner layout pushed next
        // lands exactly on PageLevel.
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

    // Members are built from top to bottom and destroyed in reverse, so both managers exist before
    // the queue and outlive it.
    TouchManager touches;
    InterfaceManager menus;
    HudNotificationQueue queue;
};

// The first Update puts 3 on show at 0 ms. Four more reach 4000 ms and the fifth reaches 5000 ms,
// which removes it. The order is then 2 and 1, the reverse of the pushes.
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
        // The update that removes a notification leaves the banner empty; the next one is shown an
        // update later.
        queue.Update(SecondMs);
        EXPECT_EQ(Shown(), expected);
    }
}

TEST_F(HudNotificationQueueTest, DuplicatesAndUnknownTextsAreDropped) {
    Message(1);
    Message(1);
    // The id that stands for no text is refused, so together with the dropped repeat one entry of
    // the three pushes is left.
    queue.PushId(HudNotificationQueue::Message, HudNotificationQueue::NoTextId, NoIcon);
    EXPECT_EQ(queue.GetPendingCount(), 1u);
    queue.Update(SecondMs);
    Message(1); // while shown
    EXPECT_EQ(queue.GetPendingCount(), 0u);
    // A different argument makes it a different notification, so it is queued although text 1 is
    // on show.
    queue.Push(HudNotificationQueue::Message, 1, NoIcon, "other argument");
    EXPECT_EQ(queue.GetPendingCount(), 1u);
}

// The update shows 4 and leaves 1 to 3 waiting. Pushing the objective drops those three and the
// shown one, so the pending count of 1 is the objective itself.
TEST_F(HudNotificationQueueTest, AnObjectiveClearsTheQueueAndTheShownOne) {
    for (int32_t id = 1; id <= 4; ++id) Message(id);
    queue.Update(SecondMs);
    ASSERT_EQ(queue.GetPendingCount(), 3u);
    queue.PushId(HudNotificationQueue::Objective, 9, NoIcon);
    // The shown message is gone at the push itself, before another update runs.
    EXPECT_EQ(queue.GetCurrent(), nullptr);
    EXPECT_EQ(queue.GetPendingCount(), 1u);
    queue.Update(SecondMs);
    EXPECT_EQ(Shown(), 9);
}

// With ten entries waiting, 11 and 12 are turned away instead of pushing out older ones. The
// newest entry kept is therefore 10, and it is shown first.
TEST_F(HudNotificationQueueTest, TwelvePushesKeepTheFirstTen) {
    for (int32_t id = 1; id <= 12; ++id) Message(id);
    EXPECT_EQ(queue.GetPendingCount(), HudNotificationQueue::Capacity);
    queue.Update(SecondMs);
    EXPECT_EQ(Shown(), 10);
}

TEST_F(HudNotificationQueueTest, AHintWaitsForItsButtons) {
    queue.PushId(HudNotificationQueue::Hint, 5, NoIcon);
    // Twenty seconds is well past the 5000 ms of a message. The hint's time stops at HintHoldMs,
    // where the opacity is still 1, so it doesn't run on into the fade-out.
    for (int i = 0; i < 20; ++i) queue.Update(SecondMs);
    EXPECT_EQ(Shown(), 5);
    EXPECT_EQ(queue.GetShownMs(), HudNotificationQueue::HintHoldMs);
    EXPECT_FLOAT_EQ(HudNotificationQueue::OpacityAt(queue.GetShownMs()), 1.0f);
    // The click is delivered as an event on the page's button element. One update takes it, closes
    // the hint and leaves the direction, -1 for the previous hint, in GetLastHintStep.
    menus.PushEvent(queue.GetPage()->GetElement(HudNotificationQueue::PreviousHint));
    queue.Update(SecondMs);
    EXPECT_EQ(queue.GetCurrent(), nullptr);
    EXPECT_EQ(queue.GetLastHintStep(), -1);
}

// In browse mode the hint ticker shows the browsed hint and pages by the banner's buttons.
TEST_F(HudNotificationQueueTest, TheHintBrowserPagesByTheHintsButtons) {
    HintTicker ticker;
    ticker.SetBrowseMode(true);
    // The queue goes first, so a click has already closed the hint and set the step when the
    // ticker runs. A hint pushed by the ticker can then be shown in the following step at the
    // earliest, which is why two steps are needed before the first check.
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
        // The click is cleared by hand, so that the second step runs without it and has just the
        // new hint to show.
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

// Text 1 has been on show for 2000 ms when text 2 replaces it. After the 5000 ms of text 2 it
// returns with its time at 0 instead of 2000, so four more steps still leave it on show.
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
    // These are bank entry numbers, one above the sprite index the icon reports; hence the - 1 in
    // the cases and the + 1 when drawing.
    static constexpr int32_t PlainSheetEntry = 1;
    static constexpr int32_t ItemSheetEntry = 10;
    static constexpr int32_t SecondItemSheetEntry = 11;
    void SetUp() override {
        ASSERT_TRUE(bed.IsValid()) << bed.Error();
        Install(PlainSheetEntry, PlainFrames(4, 16, 16));
        Install(ItemSheetEntry, PlainFrames(8, 40, 30));
        // This sheet has just four frames, 0 to 3, which the case with frame 78 relies on.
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
    // Draws the banner into an empty batch with only the icon and its background left to draw,
    // so that the icon's quad stays in the batch: the vertex count of its sheet, 0 when nothing
    // was drawn.
    int32_t DrawnIconVertices(int32_t sheetEntry) {
        for (int32_t n = 1; n < queue.GetPage()->GetElementCount(); ++n)
            if (n != HudNotificationQueue::Icon) queue.GetPage()->GetElement(n)->SetVisible(false);
        // Emptying the batch first makes the vertex count below belong to this draw alone.
        SpriteBank::GetInstance()->FlushAll();
        queue.Draw();
        return bank.GetSprite(sheetEntry)->GetVertexCount();
    }
    // The width and the alpha byte of the icon's quad in the batch, after DrawnIconVertices.
    static float IconWidth(int32_t vertices) { return QuadWidth(vertices - 4); }
    static uint32_t IconAlpha(int32_t vertices) {
        return SpriteBatchColours()[size_t(vertices - 4)] >> 24;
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
    // Item value 5 is frame 5 of the first item sheet, and 81 is frame 81 - 79 = 2 of the second.
    // The value 157 gives frame 78, past the end of that sheet, so the icon gets the size 0 by 0.
    // A message takes its value as the frame of the plain sheet.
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
        // A step of 0 ms puts the notification on show without using up any of its time.
        queue.Update(0);
        ASSERT_NE(queue.GetCurrent(), nullptr) << c.value;
        GuiSprite* icon = Icon();
        EXPECT_EQ(icon->GetSpriteIndex(), c.sheet) << c.value;
        EXPECT_EQ(icon->frame, c.frame) << c.value;
        EXPECT_FLOAT_EQ(icon->GetContentWidth(), c.width) << c.value;
        EXPECT_FLOAT_EQ(icon->GetHeight(), c.height) << c.value;
        EXPECT_TRUE(queue.GetPage()->GetElement(HudNotificationQueue::IconBackground)->IsVisible());
        // Items are drawn at half scale (a quarter of the frame in the HUD's half units), and
        // the icon is back to full scale afterwards.
        queue.Update(HudNotificationQueue::FadeMs);
        const int32_t vertices = DrawnIconVertices(c.sheet + 1);
        // A frame outside the sheet has no size to compare, and with no quad in the batch the
        // vertex index would be negative.
        if (c.width > 0) {
            ASSERT_GE(vertices, 4) << c.value;
            const bool item = c.kind == HudNotificationQueue::ItemReceived;
            // For the first item 40 * 0.25 = 10, and for the message 16 * 0.5 = 8.
            EXPECT_FLOAT_EQ(IconWidth(vertices), c.width * (item ? 0.25f : 0.5f)) << c.value;
        }
        EXPECT_FLOAT_EQ(icon->scaleX, 1.0f);
        EXPECT_FLOAT_EQ(icon->scaleY, 1.0f);
        // The next case checks its own icon right after Update(0), so the notification on show has
        // to be gone by then too, not just the waiting ones.
        queue.ClearPending();
    }
    // The last quads are still in the batch, so they are flushed while the frame is open.
    SpriteBank::GetInstance()->FlushAll();
    bed.renderer->EndFrame();
}

// The banner fades in over its first 500 ms and out over its last: the icon is drawn at half
// opacity a quarter of a second into either.
TEST_F(HudBannerIconTest, TheBannerFadesInAndOut) {
    bed.renderer->BeginFrame();
    queue.PushId(HudNotificationQueue::ItemReceived, 3, 5);
    queue.Update(0);
    struct Case {
        int32_t advanceMs;
        uint32_t alpha;
    };
    // At 250, 2500 and 4750 ms shown.
    for (const Case& c : {Case{250, 128}, Case{2250, 255}, Case{2250, 128}}) {
        // Half opacity is 0.5 * 255 = 127.5, which arrives as 128 in the alpha byte. At 4750 ms,
        // 250 of the 500 ms fade-out are left, which gives the same value as 250 ms into the
        // fade-in.
        queue.Update(c.advanceMs);
        const int32_t vertices = DrawnIconVertices(ItemSheetEntry);
        ASSERT_GE(vertices, 4) << queue.GetShownMs();
        EXPECT_EQ(IconAlpha(vertices), c.alpha) << queue.GetShownMs();
    }
    SpriteBank::GetInstance()->FlushAll();
    bed.renderer->EndFrame();
}

// Under the game's own text of play nothing is drawn, and the banner still counts its time.
TEST_F(HudBannerIconTest, PlaysOwnTextHidesTheBanner) {
    bed.renderer->BeginFrame();
    queue.PushId(HudNotificationQueue::ItemReceived, 3, 5);
    queue.Update(0);
    // Moves past the fade-in, so that a missing quad can't be put down to an opacity of 0.
    queue.Update(HudNotificationQueue::FadeMs);
    HudNotificationQueue::playShowsOwnText = [] { return true; };
    EXPECT_EQ(DrawnIconVertices(ItemSheetEntry), 0);
    HudNotificationQueue::playShowsOwnText = [] { return false; };
    EXPECT_EQ(DrawnIconVertices(ItemSheetEntry), 4);
    // The hook is static and outlasts the fixture, so it is reset to keep it from reaching later
    // tests.
    HudNotificationQueue::playShowsOwnText = nullptr;
    SpriteBank::GetInstance()->FlushAll();
    bed.renderer->EndFrame();
}

} // namespace
