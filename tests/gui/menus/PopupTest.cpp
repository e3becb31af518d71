// The popup on its page: kinds over kinds, answers, the back key, the fade-in, the revive list
// kept under an offer, the sale text, the dim, and the share dialog's channels.
#include "gui/menus/Popup.h"
#include "gui/menus/PopupElements.h"

#include "engine/core/Random.h"
#include "game/combat/WeaponDef.h"
#include "game/quests/ItemDef.h"
#include "game/quests/Quest.h"
#include "gui/GuiButton.h"
#include "gui/GuiGroup.h"
#include "gui/GuiPage.h"
#include "gui/GuiScrollPanel.h"
#include "gui/GuiTextBox.h"
#include "gui/menus/PopupServices.h"
#include "gui/menus/ShareSettings.h"
#include "social/front/ClientSNSInterface.h"
#include "social/front/SNSConfig.h"
#include "social/front/SNSTypes.h"
#include "social/sharing/SNSManager.h"
#include "tests/gui/menus/MenuTestBed.h"
#include "tests/gui/menus/PopupFixture.h"
#include "tests/support/SNSHostRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace popup_elements;
using popup_fixture::Buttons;
using popup_fixture::Panels;
using popup_fixture::PopupLayout;
using popup_fixture::ProductAmounts;
using popup_fixture::RecordingPopupServices;
using popup_fixture::WeaponIconA;
using popup_fixture::WeaponIconB;

// Steps a popup directly instead of through the menu stack, on a page built from the fixture's
// layout. Tests show a kind, tap elements by number and read back the popup's state, the recorded
// service calls and the tracked events.
class PopupTest : public ::testing::Test {
protected:
    PopupTest() {
        PopupLayout(bed.layouts[Popup::PageLevel]);
        bed.texts.SetText(0, 770, "Quit?");
        bed.texts.SetText(0, 771, "Sure?");
        bed.texts.SetText(0, 765, "offline");
        // The seven sale texts differ by their number, so a test can tell which one was drawn.
        for (int32_t id = 2129; id <= 2135; ++id)
            bed.texts.SetText(0, uint16_t(id), "sale " + std::to_string(id));
        bed.texts.SetText(0, 40, "%s is yours");
        bed.texts.SetText(0, 41, "Colt");
        bed.texts.SetText(0, 42, "Colt title");
        // A format that wants a number and a write-back instead of a name, for the test that
        // expects it to be refused.
        bed.texts.SetText(0, 43, "%d%n");
        auto owned = std::make_unique<RecordingPopupServices>();
        // Install takes the ownership, so this plain pointer is good only until the destructor
        // installs null.
        services = owned.get();
        PopupServices::Install(std::move(owned));
        bed.Start();
        // Comes after the layout, the texts, the services and the bed's start, as the popup sets
        // up its page from them.
        popup.Init();
        // Without sprites a button has no size of its own.
        for (int32_t n : Buttons) {
            auto* button = static_cast<GuiButton*>(popup.GetPage()->GetElement(n));
            button->SetGeometry(0, 0, MenuTestBed::ButtonWidth, MenuTestBed::ButtonHeight);
            button->midH = MenuTestBed::ButtonHeight;
        }
    }
    // The body runs before the members are destroyed, so the services are taken out while the bed
    // and the popup still exist.
    ~PopupTest() override { PopupServices::Install(nullptr); }

    GuiElement* Element(int32_t n) const { return popup.GetPage()->GetElement(n); }
    void Step() {
        // The touches go first, so the popup sees a press or a lift in the same step.
        bed.touches.Update();
        popup.Update(MenuTestBed::StepMs);
    }
    // A finger down in one step, up (clicking) in the next.
    void Tap(GuiElement* element) {
        // A failed assertion returns from Tap alone; the calling test is marked as failed but runs
        // on.
        ASSERT_NE(element, nullptr);
        // Tapping a closed popup does nothing and reports nothing, so a test that depends on the
        // tap has to check its effect.
        if (!popup.IsVisible()) return;
        popup.Update(MenuTestBed::StepMs); // lays the page out
        bed.Press({element});
        Step();
        bed.Lift({element});
        Step();
    }
    void Tap(int32_t n) { Tap(Element(n)); }
    // The texts of the text boxes that the page added to group element n.
    std::vector<std::string> TextsIn(int32_t n) const {
        std::vector<std::string> texts;
        const auto* group = dynamic_cast<const GuiGroup*>(Element(n));
        // An element that isn't a group gives an empty list, and a text box with a null text
        // counts as an empty string.
        if (!group) return texts;
        for (const GuiElement* child : group->GetChildren())
            if (const auto* box = dynamic_cast<const GuiTextBox*>(child))
                texts.emplace_back(box->GetText() ? box->GetText() : "");
        return texts;
    }
    std::vector<int32_t> VisiblePanels() const {
        std::vector<int32_t> shown;
        // The set is ordered, so the numbers come out rising and can be compared with a written
        // list.
        for (int32_t n : Panels)
            if (Element(n)->IsVisible()) shown.push_back(n);
        return shown;
    }

    MenuTestBed bed;
    RecordingPopupServices* services = nullptr;
    Popup popup;
};

} // namespace

TEST_F(PopupTest, EachKindShowsItsGroupAndTheMenuVariantFollowsTheStack) {
    popup.ShowKind6();
    // The full list of visible panels is compared, so a panel left over from another kind would
    // fail as well as a missing one.
    EXPECT_EQ(VisiblePanels(), (std::vector<int32_t>{72, 77, 80, 83}));
    popup.Close();
    popup.ShowKind7();
    EXPECT_EQ(VisiblePanels(), (std::vector<int32_t>{86, 92, 95, 98, 101}));
    popup.Close();
    // No menu under the top one: the first element of the pair.
    popup.ShowMessage3B("Q", "yes", "no");
    EXPECT_EQ(VisiblePanels(), (std::vector<int32_t>{129, 133, 135, 137}));
    popup.Close();
    popup.ShowKind8();
    EXPECT_EQ(VisiblePanels(), (std::vector<int32_t>{104, 107, 109, 115}));
}

TEST_F(PopupTest, AShowOverAnOpenKindReturnsToItRebuiltAndAThirdShowForgetsTheFirst) {
    popup.ShowMessage("first");
    EXPECT_EQ(popup.GetPreviousKind(), Popup::NoKind);
    popup.ShowKind7();
    EXPECT_EQ(popup.GetPreviousKind(), Popup::KindMessage);
    Tap(RateLater); // later: back to the message, rebuilt
    // Drops the event of this answer, so that the comparison at the end of the test sees just the
    // last two answers.
    bed.services->tracked.clear();
    EXPECT_TRUE(popup.IsVisible());
    EXPECT_EQ(popup.GetKind(), Popup::KindMessage);
    EXPECT_EQ(popup.GetPreviousKind(), Popup::NoKind);
    EXPECT_EQ(VisiblePanels(), (std::vector<int32_t>{202, 206, 208}));
    EXPECT_EQ(TextsIn(MessageTextElement), std::vector<std::string>{"first"});
    Tap(MessageCloseButton);
    EXPECT_FALSE(popup.IsVisible());

    // A message over a question: each shows its own text, and the question comes back with its
    // own under its yes and no buttons.
    popup.ShowMessage3("Ride on?", "yes", "no");
    popup.ShowMessage("the store is offline");
    EXPECT_EQ(popup.GetText(), "the store is offline");
    EXPECT_EQ(TextsIn(MessageTextElement), std::vector<std::string>{"the store is offline"});
    Tap(MessageCloseButton);
    ASSERT_EQ(popup.GetKind(), Popup::KindQuestion);
    EXPECT_EQ(popup.GetText(), "Ride on?");
    EXPECT_EQ(TextsIn(QuestionTextElement), std::vector<std::string>{"Ride on?"});
    // The return to the question has to bring its answer buttons back as well as its text.
    EXPECT_NE(popup.GetYesButton(), nullptr);
    popup.Close();

    popup.ShowMessage("first");
    popup.ShowKind6();
    popup.ShowKind7(); // the message is forgotten
    // One waiting kind is remembered. Message, then notifications, then rating leaves the
    // notifications waiting, so two answers are enough to close the popup.
    EXPECT_EQ(popup.GetPreviousKind(), Popup::KindPushNotifications);
    Tap(RateNever);
    EXPECT_EQ(popup.GetKind(), Popup::KindPushNotifications);
    Tap(NotificationsNotNow);
    EXPECT_FALSE(popup.IsVisible());
    using Tracked = RecordingServices::Tracked;
    // Closing the message and the question in between tracks nothing, since these two events are
    // the whole list.
    EXPECT_EQ(bed.services->tracked,
              (std::vector<Tracked>{{13718, 14089, 0}, {13717, 14100, 16418}}));
}

TEST_F(PopupTest, YesOrNoClosesEverythingEvenWithAKindWaiting) {
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes);
        popup.ShowMessage("under");
        popup.ShowMessage3("Q", "yes", "no");
        // In the second round this also shows that opening a question clears the yes left by the
        // first.
        EXPECT_EQ(popup.GetLastAnswer(), Popup::NoAnswer);
        ASSERT_NE(popup.GetYesButton(), nullptr);
        ASSERT_NE(popup.GetNoButton(), nullptr);
        // The constructor sized just the buttons of the layout, so these two get their size after
        // the question is shown; without one a tap could not hit them.
        popup.GetYesButton()->SetGeometry(0, 0, 100, 20);
        popup.GetNoButton()->SetGeometry(0, 0, 100, 20);
        Tap(yes ? popup.GetYesButton() : popup.GetNoButton());
        // Unlike a close button, an answer doesn't go back to the message below.
        EXPECT_FALSE(popup.IsVisible());
        EXPECT_EQ(popup.GetPreviousKind(), Popup::NoKind);
        EXPECT_EQ(popup.GetLastAnswer(), yes ? Popup::AnswerYes : Popup::AnswerNo);
        EXPECT_EQ(bed.TakeSounds().back(), yes ? "sfx_ui_confirm" : "sfx_ui_select");
    }
}

TEST_F(PopupTest, TheBackKeyAnswersNoToTheQuitQuestionAndClosesOtherKindsSilently) {
    // The quit question shown, and under a message shown over it: the back key answers it no.
    for (const bool messageOver : {false, true}) {
        popup.ShowMessage3B(Menu::Text(770), "yes", "no");
        // With the message on top the question is the waiting kind, yet a single back press has to
        // answer it and close both.
        if (messageOver) popup.ShowMessage("saved");
        // Drops what the opening played, so the back sound can be compared as the only one.
        bed.TakeSounds();
        bed.services->backRequest = true;
        Step();
        EXPECT_FALSE(popup.IsVisible()) << messageOver;
        EXPECT_EQ(popup.GetLastAnswer(), Popup::AnswerNo) << messageOver;
        EXPECT_EQ(bed.TakeSounds(), std::vector<std::string>{"sfx_ui_back"}) << messageOver;
    }

    // Another question: closed like a close button, without a sound, no answer.
    popup.ShowMessage("under");
    popup.ShowMessage3(Menu::Text(771), "yes", "no");
    bed.TakeSounds();
    bed.services->backRequest = true;
    Step();
    // The first back press takes off just the question, and the message below needs a press of its
    // own.
    EXPECT_TRUE(popup.IsVisible());
    EXPECT_EQ(popup.GetKind(), Popup::KindMessage);
    EXPECT_EQ(popup.GetLastAnswer(), Popup::NoAnswer);
    EXPECT_TRUE(bed.TakeSounds().empty());
    bed.services->backRequest = true;
    Step();
    EXPECT_FALSE(popup.IsVisible());
}

TEST_F(PopupTest, OpenProgressClimbsByAFifthOfTheRestAndRestartsOnlyWhenClosed) {
    popup.ShowMessage("a");
    std::vector<float> progress;
    for (int i = 0; i < 3; ++i) {
        popup.Update(40);
        progress.push_back(popup.GetOpenProgress());
    }
    // Each update adds a fifth of what is left to 100: 0 + 100 / 5 = 20, 20 + 80 / 5 = 36, 36 + 64
    // / 5 = 48.8.
    EXPECT_NEAR(progress[0], 20.0f, 1e-4);
    EXPECT_NEAR(progress[1], 36.0f, 1e-4);
    EXPECT_NEAR(progress[2], 48.8f, 1e-4);
    popup.ShowKind6(); // over the open message: no restart
    EXPECT_NEAR(popup.GetOpenProgress(), 48.8f, 1e-4);
    popup.Close();
    popup.ShowKind6();
    // Closing first is what makes the difference: the same kind now starts from 0.
    EXPECT_EQ(popup.GetOpenProgress(), 0.0f);
}

TEST_F(PopupTest, AnOfferOverTheReviveListKeepsItAndAnyOtherOpeningClearsIt) {
    popup.ShowList();
    // A card in the list's place (the cards come with the inventory).
    popup.GetPage()->AddTextBox(ReviveListElement, "card", 0, 1, 1, 12, true, 7, false, false,
                                false);
    const auto* list = static_cast<const GuiGroup*>(Element(ReviveListElement));
    // Counts anew at each call, so the same lambda serves before and after the popup changes the
    // list.
    const auto children = [&] { return list->GetChildren().size(); };
    const size_t withCard = children();
    // With no children at all, the last check of this test could not see a drop.
    ASSERT_GT(withCard, 0u);
    // Gives the offer a pack to show, since without one the plain message would open instead. The
    // old amounts return when this object leaves its scope.
    ProductAmounts packs({{0, 1000}});
    popup.ShowNotEnoughCurrency(50, 0);
    ASSERT_EQ(popup.GetKind(), Popup::KindNotEnoughCurrency);
    // Asked while the offer is on top, so the cards have to survive the opening and not just be
    // rebuilt on the return.
    EXPECT_EQ(children(), withCard);
    Tap(ShortfallCloseButton); // close: back to the list, unchanged
    EXPECT_EQ(popup.GetKind(), Popup::KindList);
    EXPECT_EQ(children(), withCard);
    popup.Close();
    popup.ShowMessage("m");
    // The message isn't an offer made from the list, so its opening has to empty the list.
    EXPECT_LT(children(), withCard);
}

TEST_F(PopupTest, TheSaleNoticeShowsOneOfItsSevenTextsFromTheSeededGenerator) {
    std::set<std::string> seen;
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u}) {
        RandomSeed(int32_t(seed));
        // Draws the number in advance; seeding again with the same value makes the popup draw it
        // too. This holds only while the popup's draw is the first after the seed. The texts run
        // from 2129 to 2135, with 2136 as the upper bound of the call.
        const int32_t expected = RandomInt(2129, 2136);
        RandomSeed(int32_t(seed));
        popup.ShowKind8();
        const auto& texts =
            static_cast<const GuiGroup*>(Element(PromotionTextElement))->GetChildren();
        ASSERT_FALSE(texts.empty());
        // The last child is the text added most recently.
        const auto* box = dynamic_cast<const GuiTextBox*>(texts.back());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(std::string(box->GetText()), "sale " + std::to_string(expected));
        seen.insert(box->GetText());
        popup.Close();
    }
    // A popup that showed the same text for all twelve seeds would fail here.
    EXPECT_GT(seen.size(), 1u);
}

TEST_F(PopupTest, AnObjectWithoutARequiredWeaponOpensNothing) {
    Quest quest;
    popup.ShowObject(&quest);
    EXPECT_FALSE(popup.IsVisible());
    // The quest holds pointers to these locals, so they have to live as long as it is used.
    WeaponDef colt, rifle, third;
    colt.nameTextId = 41;
    quest.requiredWeapons = {&colt};
    popup.ShowObject(&quest);
    EXPECT_TRUE(popup.IsVisible());
    EXPECT_FALSE(Element(SecondWeaponGroup)->IsVisible());
    // One more weapon than the popup has groups for: it still opens, with the second group shown.
    quest.requiredWeapons = {&colt, &rifle, &third};
    popup.ShowObject(&quest);
    EXPECT_TRUE(Element(SecondWeaponGroup)->IsVisible());
}

TEST_F(PopupTest, ThePurchasePromptFormatsOnlyANameAndItsShareCarriesTheItemsTexts) {
    ItemDef item;
    item.texts[9] = 40;
    item.texts[1] = 41;
    item.texts[4] = 42;
    item.itemType = 3;
    popup.ShowPurchaseShare(&item);
    // Text 9 of the item is the format and text 1 the name, so "%s is yours" with "Colt" gives
    // this line.
    EXPECT_EQ(popup.GetBoughtText(), "Colt is yours");
    Tap(ShareButton);
    EXPECT_EQ(popup.GetKind(), Popup::KindShare);
    EXPECT_EQ(popup.GetShareText(Popup::ShareTitle), "Colt title");
    EXPECT_EQ(popup.GetShareText(Popup::EmailTitle), "");   // missing texts are empty
    EXPECT_EQ(popup.GetShareText(Popup::SharePicture), ""); // type 3 has no picture
    EXPECT_EQ(popup.GetShareNumber(), 14519);
    popup.Close();

    item.itemType = 5;
    item.texts[9] = 43; // a format that asks for more than a name is refused
    popup.ShowPurchaseShare(&item);
    // The refused format leaves the prompt's text empty, but the share button still works.
    EXPECT_EQ(popup.GetBoughtText(), "");
    Tap(ShareButton);
    EXPECT_NE(popup.GetShareText(Popup::SharePicture).find("/FB_WeaponBoughtx96.png"),
              std::string::npos);
    // Searching backwards from position 0 can match only at the start, so this asks for the
    // prefix.
    EXPECT_EQ(popup.GetShareText(Popup::SharePicture).rfind("https://", 0), 0u);
}

// Adds the social side to the popup fixture. The members depend on their order: the host is built
// on the folder's path, and the manager, declared last, is destroyed first.
class PopupShareTest : public PopupTest {
protected:
    PopupShareTest() {
        // The portal is a network of this build.
        SNSConfig()[SNS_PLATFORM_ANDROID].insert(CLIENT_SNS_QVLIVE);
        // The networks are set up after the portal has joined the configuration.
        ClientSNSInterface::GetInstance()->initSNS(3);
        ClientSNSInterface::GetInstance()->initSNS(5);
        SNSHostRecorder::SetOnline(true);
        GetShareSettings().links[0].link = "https://s.example/g";
        GetShareSettings().links[1].link = "https://s.example/q";
    }
    // The share settings are shared by the whole program, so they are put back to their defaults
    // for the next test.
    ~PopupShareTest() override { GetShareSettings() = ShareSettings(); }
    void OpenShare() {
        // All the texts differ, so one that goes to the wrong channel shows up. The 7 is the share
        // number, which comes back in the tracked events.
        popup.ShowShare("msg", "title", "text", "mail title", "mail text", "sms text", "pic", 7);
    }
    const SNSRequest* Head() { return ClientSNSInterface::GetInstance()->GetCurrentRequest(); }

    TempDir folder;
    SNSHostRecorder host{folder.Path()};
    SNSManager sns;
};

TEST_F(PopupShareTest, EmailAndSmsGoToTheHostWithTheLinkOfTheGameId) {
    OpenShare();
    services->adShown = true;
    Tap(EmailButton);
    Tap(SmsButton);
    // The banner is hidden before the mail is opened, and just once: the recorder clears its flag,
    // so the SMS that follows has none to hide.
    EXPECT_EQ(services->calls,
              (std::vector<std::string>{
                  "hide ads", "email mail title|mail text|Google Market: https://s.example/g",
                  "sms sms text|https://s.example/g"}));
    EXPECT_TRUE(popup.IsVisible()); // the dialog stays for more channels
    // A game id outside the table: empty link and label line.
    services->calls.clear();
    services->gameId = "9999";
    Tap(EmailButton);
    Tap(SmsButton);
    EXPECT_EQ(services->calls,
              (std::vector<std::string>{"email mail title|mail text|", "sms sms text|"}));
    using Tracked = RecordingServices::Tracked;
    EXPECT_EQ(bed.services->tracked.front(), (Tracked{13715, 7, 13761}));
}

TEST_F(PopupShareTest, OfflineFacebookToastsAndReportsWhileQVLiveOnlyToasts) {
    OpenShare();
    services->online = false;
    Tap(FacebookButton);
    Tap(QVLiveButton);
    EXPECT_EQ(services->calls, (std::vector<std::string>{"toast offline", "toast offline"}));
    // Two presses but one event, which comes from the Facebook button.
    EXPECT_EQ(bed.services->tracked.size(), 1u);
    EXPECT_EQ(bed.services->tracked[0].second, 13760);
    EXPECT_EQ(sns.GetShareCount(), 0u);
}

TEST_F(PopupShareTest, OnlineFacebookQueuesAWallPost) {
    SNSHostRecorder::SetLoggedIn(1);
    OpenShare();
    Tap(FacebookButton);
    // Nothing queued gives null, and the assertion stops the test before the next line would use
    // it.
    ASSERT_NE(Head(), nullptr);
    EXPECT_TRUE(Head()->Is(3, 12));
}

TEST_F(PopupShareTest, ALoggedOutQVLivePressGoesBusyAndOneSuccessPostsOnceWithThePortalLink) {
    SNSHostRecorder::SetLoggedIn(0);
    services->gameId = "1851";
    services->language = 5;
    OpenShare();
    Tap(QVLiveButton);
    EXPECT_TRUE(popup.IsBusy());
    // The portal is launched instead of anything being posted; the post waits for the login
    // result.
    EXPECT_EQ(services->calls, std::vector<std::string>{"qvlive 8"});
    // Clicks while busy are ignored; the press after the busy time registers no second listener.
    for (int i = 0; i < 20; ++i) Step();
    EXPECT_FALSE(popup.IsBusy());
    Tap(QVLiveButton);
    // A second listener would post the share twice on one login result.
    EXPECT_EQ(services->listeners.size(), 1u);
    services->PostLoginResult(true);
    EXPECT_FALSE(popup.IsBusy());
    EXPECT_EQ(sns.GetShareCount(), 1u);
    // Once the share is posted its button goes, so it can't be posted again from this dialog.
    EXPECT_FALSE(Element(QVLiveGroup)->IsVisible());
    // A second result without a login of the dialog's own counts for nothing.
    services->PostLoginResult(true);
    // The listener stays registered after the first result, so it has to ignore results that the
    // dialog isn't waiting for.
    EXPECT_EQ(sns.GetShareCount(), 1u);
}

TEST_F(PopupShareTest, AFailedLoginPostsNothingAndTheDialogStays) {
    SNSHostRecorder::SetLoggedIn(0);
    OpenShare();
    Tap(QVLiveButton);
    services->PostLoginResult(false);
    // The failure has to end the busy state too, or the dialog would go on ignoring clicks.
    EXPECT_FALSE(popup.IsBusy());
    EXPECT_TRUE(popup.IsVisible());
    EXPECT_EQ(sns.GetShareCount(), 0u);
}

TEST_F(PopupShareTest, ALoggedInQVLivePressPostsAtOnceAndHidesItsButton) {
    // Reports a login for the portal alone, so the press takes the direct way without a launch or
    // a wait.
    sns.SetLoggedInStandIn([](int32_t network) { return network == CLIENT_SNS_QVLIVE; });
    OpenShare();
    Tap(QVLiveButton);
    EXPECT_FALSE(popup.IsBusy());
    EXPECT_TRUE(services->calls.empty()); // no portal launch
    EXPECT_EQ(sns.GetShareCount(), 1u);
    EXPECT_FALSE(Element(QVLiveGroup)->IsVisible());
    EXPECT_EQ(bed.services->tracked.back().second, 13763);
}

TEST_F(PopupShareTest, TheSmsGroupIsHiddenOnDeviceProfilesThreeToSix) {
    // 3 and 6 are the ends of the hidden range, 2 and 7 its nearest neighbours outside.
    for (const int32_t profile : {0, 2, 3, 6, 7}) {
        services->profile = profile;
        OpenShare();
        EXPECT_EQ(Element(ShareSmsGroup)->IsVisible(), profile < 3 || profile > 6) << profile;
        popup.Close();
    }
}

TEST_F(PopupShareTest, ADeviceThatCannotSendTheSmsShareHidesOnlyItsButton) {
    for (const bool hides : {false, true}) {
        services->hidesSms = hides;
        OpenShare();
        // This setting acts on the button inside the group, while the device profile hides the
        // whole group.
        EXPECT_TRUE(Element(ShareSmsGroup)->IsVisible()) << hides;
        EXPECT_EQ(Element(SmsButton)->IsVisible(), !hides);
        popup.Close();
    }
}

TEST_F(PopupTest, GivingUpTheReviveListEndsThePlayerAndReturnsToTheKindUnder) {
    popup.ShowMessage("under");
    popup.ShowList();
    Tap(GiveUpButton);
    EXPECT_EQ(services->calls, std::vector<std::string>{"give up"});
    // Giving up ends the list but not the popup, so the waiting message comes back.
    EXPECT_EQ(popup.GetKind(), Popup::KindMessage);
    EXPECT_TRUE(popup.IsVisible());
}

TEST_F(PopupTest, AnswersThatLeaveThePopupCloseItWholeEvenOverAnotherKind) {
    WeaponDef colt;
    Quest quest;
    quest.requiredWeapons = {&colt};
    // The lambdas hold the popup and the quest by reference, so the table must not outlive this
    // test.
    const struct {
        std::function<void()> show;
        int32_t button;
        std::vector<std::string> calls;
    } cases[] = {
        {[&] { popup.ShowKind6(); }, 85, {"notification offer off"}},
        {[&] { popup.ShowKind7(); },
         97,
         {"browser https:///redir/?from=RVDN&game=RVDN&op=KTPA&ctg=GAME_REVIEW", "rate offer off"}},
        {[&] { popup.ShowKind8(); }, 117, {"shop"}},
        {[&] { popup.ShowObject(&quest); }, 65, {"equipment"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        services->calls.clear();
        // Puts a kind underneath in each case, so that closing just the top one would leave the
        // popup visible.
        popup.ShowMessage("under");
        c.show();
        Tap(c.button);
        EXPECT_FALSE(popup.IsVisible());
        EXPECT_EQ(popup.GetPreviousKind(), Popup::NoKind);
        // The order counts as well: the rating page is opened before its offer is cleared.
        EXPECT_EQ(services->calls, c.calls);
    }
}

TEST_F(PopupTest, TheSaleNoticeHidesItsShopButtonInTutorialMode) {
    services->tutorial = true;
    popup.ShowKind8();
    EXPECT_FALSE(Element(PromotionShopGroup)->IsVisible());
    popup.Close();
    services->tutorial = false;
    popup.ShowKind8();
    // The button is decided anew at each opening, so what the tutorial hid has to be shown again.
    EXPECT_TRUE(Element(PromotionShopGroup)->IsVisible());
}
