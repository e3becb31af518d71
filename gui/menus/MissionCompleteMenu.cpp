/*
 * Fills the result page for the current quest, reveals it in stages and carries out the player's
 * choice. Prepare starts a showing: Refresh rebuilds the texts and buttons for the outcome, then
 * Animate sets the first frame. Update advances the reveal until it is finished and passes the
 * page's events to HandleClick, which closes, retries, shares or pays to finish. The boxes and the
 * skip button belong to the page, so Refresh drops its pointers to them when it clears the panels.
 * Sharing closes the screen only in a later Update, through closeAfterShare.
 */
#include "gui/menus/MissionCompleteMenu.h"

#include "engine/core/TextTable.h"
#include "engine/core/Vec3.h"
#include "game/quests/Inventory.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestLinker.h"
#include "gui/GuiButton.h"
#include "gui/GuiPage.h"
#include "gui/GuiSprite.h"
#include "gui/GuiTextBox.h"
#include "gui/InterfaceManager.h"
#include "gui/menus/MenuServices.h"
#include "gui/menus/Popup.h"
#include "gui/menus/ResultScreenParts.h"
#include "gui/menus/ResultScreenServices.h"
#include "gui/menus/ShareSettings.h"
#include "sound/SoundManager.h"

#include <algorithm>
#include <cmath>

using namespace ResultScreenParts;

namespace {

// Fade rates per millisecond: dim, backdrop, banner, title, reward icons, hold.
constexpr std::array<float, MissionCompleteMenu::FadeCount> FadeRates{
    1 / 200.0f, 1 / 700.0f, 1 / 700.0f, 1 / 700.0f, 1 / 500.0f, 1 / 600.0f};
// Applied once per Animate call, whatever its dtMs. On a viewport 720 high the slides start at
// -900 and 720 and need 47 such steps to come within Settled.
constexpr float SlideFactor = 0.7f;
constexpr float Settled = 0.00005f;
constexpr float DecorationTilt = 0.9424778f, DecorationScale = 0.7f;
constexpr float TiltA = -2.4783676f, TiltC = -1.2566371f;
// Elements of the page.
constexpr int32_t Backdrop = 1, FailedBannerPart = 6, CompletedBanner = 7, FailedBanner = 8,
                  ExperienceIcon = 9, RewardIcon = 10, BannerPart = 11, CloseButton = 47,
                  CompletedMark = 25, CompletedA = 36, CompletedB = 39, FailedMark = 42;
constexpr int32_t NameContainer = 27, ExperienceContainer = 29, RewardContainer = 31,
                  TitleContainer = 33, SkipContainer = 44;
// Each panel is numbered one below the container it goes with: 26 for NameContainer 27, up to 43
// for SkipContainer 44. Refresh clears the panels, and new content goes into the containers.
constexpr std::array<int32_t, 5> EmptiedPanels{26, 28, 30, 32, 43};
// Languages whose failed title sits on banner part 6.
constexpr int32_t WideBannerFirst = 6, WideBannerLast = 9;
constexpr uint32_t MusicFadeMs = 500;
const char* const CompleteSound = "sfx_ui_quest_complete";
const char* const CloseSound = "sfx_ui_close";

// Falls back to 0, which is outside the range 6 to 9, so without a text table the failed title
// takes the ordinary layout.
int32_t LanguageIndex() {
    const TextTable* texts = TextTable::GetInstance();
    return texts ? texts->GetLanguage() : 0;
}

GuiPage* PageOf(const Menu& menu) {
    return menu.GetPage();
}

void PlayLabel(const PooledString& label) {
    SoundManager* sounds = SoundManager::GetInstance();
    if (!sounds) return;
    sounds->StopMusic(MusicFadeMs, true);
    sounds->PlaySound(label, Vec3{}, 0);
}

void CloseAllMenus() {
    if (InterfaceManager* menus = InterfaceManager::GetInstance()) {
        menus->DoCloseAll();
        menus->RequestCloseAll();
    }
}

void HideBanner() {
    MenuServices& game = MenuServices::Get();
    if (game.IsAdBannerShown()) game.HideAdBanner();
}

std::string AmountOf(int32_t amount) {
    const TextTable* texts = TextTable::GetInstance();
    const char* number = texts ? texts->FormatNumberLocal(float(amount), false) : "";
    return CutToBuffer(FormatString(MissionCompleteMenu::AmountText, number),
                       MissionCompleteMenu::AmountTextBytes);
}

} // namespace

// The order matters: Refresh creates the boxes, and the fades and slides are reset, before
// Animate(0). That call adds no time but gives sprites and boxes their starting look, such as an
// invisible backdrop and a name at scale 16.
void MissionCompleteMenu::Prepare() {
    ++prepared;
    const InterfaceManager* menus = InterfaceManager::GetInstance();
    // Done before Refresh, which starts the outcome's own sounds; stopping sounds later would cut
    // those off. With a menu open they play on.
    if (!menus || menus->GetTopMenuId() == InterfaceManager::NoMenu)
        if (SoundManager* sounds = SoundManager::GetInstance()) sounds->StopSounds(true);
    finished = false;
    Refresh();
    fades.fill(0);
    FitToScreen(SpriteOf(*this, Backdrop));
    const int32_t height = ViewportHeight();
    slides[0] = float(-(height / 4) - height);
    slides[1] = float(height);
    for (int32_t n : {21, 22}) SetLook(SpriteOf(*this, n), DecorationScale, DecorationTilt);
    for (int32_t n : {23, 24}) SetLook(SpriteOf(*this, n), DecorationScale, -DecorationTilt);
    SetLook(SpriteOf(*this, 3), 1.5f, TiltA);
    SetLook(SpriteOf(*this, 4), 1.8f, 0);
    SetLook(SpriteOf(*this, 5), 1.6f, TiltC);
    Animate(0);
}

void MissionCompleteMenu::SetState(int32_t state) {
    Menu::SetState(state);
    // Rebuilds the content but leaves fades, slides and finished as they are, so the reveal does
    // not restart.
    if (state == Entering || state == Returning) Refresh();
}

void MissionCompleteMenu::Refresh() {
    ResultScreenServices& game = ResultScreenServices::Get();
    closeAfterShare = false;
    QuestLinker* linker = game.GetCurrentLinker();
    game.SetQuestInteraction(linker);
    GuiPage* page = PageOf(*this);
    for (int32_t n : {26, 28, 30, 32}) page ? page->ClearScrollPanel(n) : void();
    for (int32_t n :
         {CompletedA, CompletedB, CloseButton, FailedMark, CompletedMark, 22, 21, FailedBannerPart})
        Show(*this, n, false);
    skipButton = nullptr;
    if (page) page->ClearScrollPanel(EmptiedPanels.back());
    // The panels cleared above held these boxes, so Animate must find null here rather than old
    // pointers.
    nameBox = titleBox = experienceBox = rewardBox = nullptr;
    title.clear();
    experienceText.clear();
    rewardText.clear();
    if (!linker || !page) return;
    nameBox = page->AddTextBoxFront(NameContainer, Text(linker->nameTextID), 2, 1, 1, 12, false, 6,
                                    true, false, true);
    // Without a result only the quest's name is added; both outcomes' buttons stay hidden.
    if (!game.HasQuestResult()) return;
    if (game.IsQuestCompleted()) {
        ShowCompleted(*linker);
    } else {
        ShowFailed(*linker);
    }
}

void MissionCompleteMenu::ShowCompleted(QuestLinker& linker) {
    GuiPage* page = PageOf(*this);
    Show(*this, CloseButton, true);
    PlaySound(CompleteSound);
    // Levels count from 0 but are shown from 1: in a quest of three levels, level 2 gives 3. A
    // quest of at most one level gets the title without a number.
    title = linker.GetQuestLevelCount() <= 1
                ? std::string(Text(SingleLevelTitleText))
                : FormatInt(CompletedTitleText, linker.GetQuestLevel() + 1);
    titleBox =
        page->AddTextBox(TitleContainer, title.c_str(), 2, 0, 1, 12, true, 1, false, false, true);
    const int32_t count = static_cast<int32_t>(linker.iterations.size());
    // An index outside the list falls back to the first iteration, and the linker keeps that
    // change. With an empty list neither amount is shown.
    if (linker.currentIteration < 0 || linker.currentIteration >= count)
        linker.currentIteration = 0;
    if (count > 0) {
        const QuestLinker::Iteration& iteration = linker.iterations[linker.currentIteration];
        experienceText = AmountOf(iteration.experience);
        experienceBox = page->AddTextBoxFront(ExperienceContainer, experienceText.c_str(), 1, 1, 0,
                                              12, true, 3, false, false, true);
        // Without a reward rewardBox stays null, and Animate then keeps the reward icon at alpha
        // 0.
        if (iteration.reward > 0) {
            rewardText = AmountOf(iteration.reward);
            rewardBox = page->AddTextBoxFront(RewardContainer, rewardText.c_str(), 1, 1, 0, 12,
                                              true, 6, false, false, true);
        }
    }
    PlayLabel(linker.winSoundLabel);
    for (int32_t n : {CompletedB, CompletedA, CompletedBanner, CompletedMark}) Show(*this, n, true);
    for (int32_t n : {FailedBanner, 3, 4, 5}) Show(*this, n, false);
}

void MissionCompleteMenu::ShowFailed(QuestLinker& linker) {
    ResultScreenServices& game = ResultScreenServices::Get();
    GuiPage* page = PageOf(*this);
    Show(*this, CloseButton, linker.enableCloseButton && !game.IsQuestScreensMode());
    Show(*this, FailedMark, true);
    skipLabel = FormatInt(SkipLabelText, SkipPrice);
    // HandleClick recognises this button by its pointer, not by a text id, as its label is
    // formatted text.
    skipButton = page->AddButtonEx(SkipContainer, -1, -1, -1, 4, 1, skipLabel.c_str(), 45, 54, -1,
                                   true, -1, -1, -1);
    title = FormatInt(FailedTitleText, linker.GetQuestLevel() + 1);
    const int32_t language = LanguageIndex();
    if (language >= WideBannerFirst && language <= WideBannerLast) {
        Show(*this, FailedBannerPart, true);
        titleBox = page->AddTextBox(TitleContainer, title.c_str(), 2, 0, 1, 12, true, 9, false,
                                    false, false);
    } else {
        titleBox = page->AddTextBox(TitleContainer, title.c_str(), 2, 1, 1, 12, true, 0, false,
                                    false, true);
    }
    PlayLabel(linker.failSoundLabel);
    Show(*this, CompletedBanner, false);
    for (int32_t n : {FailedBanner, 3, 4, 5, 22, 21}) Show(*this, n, true);
}

void MissionCompleteMenu::Animate(int32_t dtMs) {
    // Each fade waits for the one before it, and the step that fills one also gives its whole dtMs
    // to the next. A first step of 250 ms brings fades[0] to 1 and fades[1] to 250/700, about
    // 0.36, and leaves the rest at 0.
    for (int32_t k = 0; k < FadeCount; ++k) {
        fades[k] = std::min(1.0f, fades[k] + float(dtMs) * FadeRates[k]);
        if (fades[k] < 1) break;
    }
    if (GuiSprite* backdrop = SpriteOf(*this, Backdrop)) backdrop->alpha = fades[1];
    for (int32_t n : {BannerPart, CompletedBanner, FailedBannerPart}) {
        if (GuiSprite* banner = SpriteOf(*this, n)) {
            banner->scaleX = fades[2];
            banner->scaleY = banner->scaleZ = 1;
        }
    }
    if (nameBox) {
        // The name shrinks into place as it appears: at fades[2] = 0.5 the scale is 8.5, zoomStart
        // 2.75 and alpha 0.5; at 1 all three are 1.
        nameBox->scale = 1 + 15 * (1 - fades[2]);
        nameBox->zoomStart = 1 + 5 * (1 - std::min(1.3f * fades[2], 1.0f));
        nameBox->alpha = fades[2];
    }
    if (titleBox) titleBox->alpha = fades[3];
    bool settled = false;
    // The slides keep their start values until the first four fades are full. slides[0] moves
    // nothing here, yet it must settle too.
    if (fades[0] >= 1 && fades[1] >= 1 && fades[2] >= 1 && fades[3] >= 1) {
        for (float& slide : slides) slide *= SlideFactor;
        settled = std::fabs(slides[0]) <= Settled && std::fabs(slides[1]) <= Settled;
    }
    // The cast drops the fraction, so the text is at rest once slides[1] falls below 1, well
    // before it counts as settled.
    const auto place = [this](GuiTextBox* box, int32_t icon) {
        GuiSprite* sprite = SpriteOf(*this, icon);
        if (box) box->textOffsetX = static_cast<int32_t>(slides[1]), box->textOffsetY = 0;
        if (sprite) sprite->alpha = box ? fades[4] : 0;
    };
    place(experienceBox, ExperienceIcon);
    place(rewardBox, RewardIcon);
    // fades[5] drives nothing visible and only delays this point. Once finished is set, Update no
    // longer calls Animate until Prepare clears it.
    if (settled && std::all_of(fades.begin(), fades.end(), [](float f) { return f >= 1; }))
        finished = true;
}

int32_t MissionCompleteMenu::Update(int32_t dtMs) {
    // Tested before ShowAdBanner, so the banner that Close hides does not come back in this step.
    if (closeAfterShare) {
        Close();
        return Finished;
    }
    MenuServices& menuGame = MenuServices::Get();
    menuGame.ShowAdBanner();
    Menu::Update(dtMs);
    if (!finished) Animate(dtMs);
    for (int32_t i = 0; i < GetEventCount(); ++i) HandleClick(GetEvent(i));
    // The result is the same on both paths, so a caller cannot learn from it whether the screen
    // closed. Clicks are handled even while the reveal runs.
    return Finished;
}

void MissionCompleteMenu::HandleClick(GuiElement* clicked) {
    ResultScreenServices& game = ResultScreenServices::Get();
    // The null test is needed because skipButton is null for a completed quest, and a null event
    // would otherwise match it and pay.
    if (clicked && clicked == skipButton) {
        Skip();
        return;
    }
    // The other buttons are known by their text ids alone, so a button given another text on the
    // page loses its action here.
    const int32_t textId = TextIdOf(clicked);
    if (std::find(CloseTexts.begin(), CloseTexts.end(), textId) != CloseTexts.end()) {
        Close();
        return;
    }
    switch (textId) {
    case GiveUpText:
        game.OnQuestOfferClosed(false, false, false);
        game.SetRetryAccepted(false);
        game.RequestFollowUpPopup();
        break;
    case RetryText:
        game.SetRetryAccepted(true);
        PlaySound(ConfirmSound);
        CloseAllMenus();
        game.DismountIfRiding();
        game.OnQuestOfferClosed(true, true, true);
        game.RequestFollowUpPopup();
        break;
    case EquipmentText:
        game.OpenEquipmentFromQuest();
        game.RequestFollowUpPopup();
        break;
    case ShareText:
        Share();
        break;
    default:
        break;
    }
}

void MissionCompleteMenu::Skip() {
    ResultScreenServices& game = ResultScreenServices::Get();
    PlaySound(CloseSound);
    Inventory* inventory = Inventory::GetInstance();
    // AddMoney both checks and takes the price, so nothing of the quest may change before it
    // succeeds. A missing inventory counts as a failed payment, and the screen stays as it was.
    if (!inventory || !inventory->AddMoney(-SkipPrice, CashCurrency)) {
        if (Popup* popup = Popup::GetInstance())
            popup->ShowNotEnoughCurrency(SkipPrice, CashCurrency);
        return;
    }
    HideBanner();
    game.ClearMinimapMarkers();
    if (stopFlag != 0) game.RevivePlayer();
    QuestLinker* linker = game.GetCurrentLinker();
    // The end is tracked before FinishQuest acts on the same linker, which may be null in both
    // steps.
    if (linker) linker->TrackEnd();
    game.FinishQuest(linker);
}

void MissionCompleteMenu::Share() {
    const QuestLinker* linker = ResultScreenServices::Get().GetCurrentLinker();
    Popup* popup = Popup::GetInstance();
    if (linker && popup) {
        popup->ShowShare(std::string(), Text(linker->facebookTitle), Text(linker->facebookDesc),
                         Text(linker->emailTitle), Text(linker->emailText),
                         Text(linker->smsDescText), GetShareSettings().QuestCompletePicture(),
                         ShareContext);
    }
    // Set even when no share popup could open, so the button still leads to Close. A Refresh
    // before the next Update clears the flag and the screen stays.
    closeAfterShare = true;
}

void MissionCompleteMenu::Close() {
    ResultScreenServices& game = ResultScreenServices::Get();
    closeAfterShare = false;
    game.ClearMinimapMarkers();
    game.SaveCommon();
    PlaySound(CloseSound);
    QuestLinker::questLevelFlag = 1;
    QuestLinker* linker = game.GetCurrentLinker();
    Quest* quest = linker ? linker->quest : nullptr;
    // Only a completed quest is finished; a failed one is stopped and the quests are then saved.
    // Without a linker or a quest, just the screen closes.
    if (quest && game.IsQuestCompleted()) {
        quest->Finish();
    } else if (quest) {
        quest->Stop();
        game.SaveQuests();
    }
    game.OnQuestOfferClosed(true, false, false);
    CloseAllMenus();
    // The linker is asked for again instead of reusing the pointer taken before Finish or Stop
    // ran. The flag survives only while there is a linker and its level is playing.
    if (!game.GetCurrentLinker() || QuestLinker::questLevelState != QuestLinker::QuestLevelPlaying)
        game.ClearReofferFlag();
    game.RequestFollowUpPopup();
    HideBanner();
}

void MissionCompleteMenu::ShowFollowUpPopup() {
    const ResultScreenServices& game = ResultScreenServices::Get();
    Popup* popup = Popup::GetInstance();
    const int32_t count = game.GetCompletedQuestCount();
    // Every fourth completed quest is kept for the rating prompt, odd counts for the other: 3 can
    // show kind 6, 4 can show kind 7, and 6 shows nothing. A rating id that is empty or differs
    // from the game's id also shows nothing.
    if (game.IsRateOfferEnabled() && count > 0 && count % 4 == 0) {
        const std::string& rateId = GetShareSettings().rateGameId;
        if (popup && !rateId.empty() && game.GetGameId() == rateId) popup->ShowKind7();
        return;
    }
    if (game.IsNotificationOfferEnabled() && count > 0 && count % 2 == 1 && popup)
        popup->ShowKind6();
}

void MissionCompleteMenu::Draw(int32_t x, int32_t y) {
    // The dimming comes first so that it lies under the page, and the HUD last so that it stays on
    // top.
    DimScreen(fades[0]);
    Menu::Draw(x, y);
    ResultScreenServices::Get().DrawHud();
}
