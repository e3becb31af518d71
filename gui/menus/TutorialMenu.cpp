/*
 * Runs the stack of tutorial prompts, of which the top one is shown. Push stores a prompt and
 * notes whether it owes a reward, Prepare sets up the page, and Update advances the fade, tests
 * the prompt's rule and clicks, performs its action and removes it. Draw builds the picture from
 * back to front: the menu or scene behind, the dim, the parts the prompt points at, the highlight
 * windows and the prompt's own page. Progress and fade are single values for the top prompt, so
 * they start again when another prompt takes its place.
 */
#include "gui/menus/TutorialMenu.h"

#include "engine/core/CheckedFormat.h"
#include "engine/core/Log.h"
#include "engine/core/TextTable.h"
#include "game/quests/Inventory.h"
#include "gui/GlesSprite.h"
#include "gui/GuiPage.h"
#include "gui/GuiSettings.h"
#include "gui/GuiSprite.h"
#include "gui/HudNotificationQueue.h"
#include "gui/InputState.h"
#include "gui/InterfaceManager.h"
#include "gui/SpriteBank.h"
#include "gui/SpriteBatch.h"
#include "gui/TouchManager.h"
#include "gui/menus/MenuServices.h"
#include "gui/menus/PauseMenu.h"
#include "gui/menus/Popup.h"
#include "gui/menus/QuestOfferMenu.h"
#include "gui/menus/ShareSettings.h"
#include "gui/menus/TutorialServices.h"
#include "gui/menus/TutorialTable.h"
#include "render/driver/Renderer.h"

#include <algorithm>
#include <initializer_list>

namespace {

using HudPart = TutorialServices::HudPart;
using InventoryPart = TutorialServices::InventoryPart;

constexpr int32_t LastPromptElement = 501;
constexpr int32_t ContinueIndicators[] = {504, 467};
constexpr int32_t FullScreenSprite = 505;
constexpr int32_t ShareButtonText = 682;
// Keys of the down-key set the prompts watch.
constexpr int32_t FireKey = 5, AimKey = 6, ActionKey = 7, PadKey = 8, TurboKey = 10;
constexpr int32_t CameraDragZone = 19;
// The HUD layout's action button record, its frame word, and the frame that offers cover.
constexpr int32_t ActionButtonRecord = 14, FrameWord = 6, CoverFrame = 86, UseFrame = 10;
// The HUD layout's record whose rectangle bounds where a pointer may show.
constexpr int32_t PointerBoundsRecord = 77;
constexpr int32_t UseIconKind = 10, MountIconKind = 12;
// Highlight windows: sprites of bank 2 showing one of these frames frame a hole.
constexpr int32_t HighlightBank = 2, HighlightFrames[] = {87, 88}, HoleRects = 4;
constexpr int32_t FadedBanks[] = {1, 2, 5};
// Fade runs from 0 towards 100. At 100 the sprite alpha is 255 and the slide is 0; at 0 the page
// is 10 units away from its place.
constexpr float FullFade = 100, FadeRate = 0.2f, SpriteAlphaPerFade = 2.55f, SlidePerFade = 0.1f;
// The reward prompts' containers and texts.
constexpr int32_t RewardDecoration = 208;
constexpr int32_t FirstTextClear = 216, FirstTextBox = 217, SecondTextClear = 218,
                  SecondTextBox = 219, CoinsClear = 220, CoinsBox = 221, ExperienceClear = 222,
                  ExperienceBox = 223;
constexpr int32_t AmountFormat = 739;
constexpr int32_t DecoratedLanguageFirst = 6, DecoratedLanguageLast = 9;
constexpr int32_t DecoratedColour = 0, PlainColour = 8;
// The share popup of the share button.
constexpr int32_t ShareTexts[] = {10565, 10566, 11589, 11590, 12451};
constexpr int32_t ShareContext = 13758;
// The intro prompt's four tilted sprites.
constexpr float IntroScale = 0.8f, IntroTilt = 1.0471976f;
constexpr int32_t InventoryMenuId = 7, MapMenuId = 4, PauseMenuId = 3;
constexpr int32_t ConsumablesTab = 1, WeaponsTab = 4;

struct Reward {
    int32_t prompt, firstText, secondText, coins, experience;
};
// Being listed here is what makes a prompt a reward prompt for Push, PrepareFor and Update. Prompt
// 24, for example, grants 150 coins and 5 experience.
constexpr Reward Rewards[] = {
    {24, 5154, 5152, 150, 5},
    {49, 5181, 5180, 250, 14},
    {50, 5183, 5182, 145, 10},
    {51, 5185, 5184, 150, 20},
};

const Reward* RewardOf(int32_t prompt) {
    for (const Reward& reward : Rewards)
        if (reward.prompt == prompt) return &reward;
    return nullptr;
}

bool In(int32_t prompt, std::initializer_list<int32_t> set) {
    return std::find(set.begin(), set.end(), prompt) != set.end();
}
bool InRange(int32_t prompt, int32_t first, int32_t last) {
    return prompt >= first && prompt <= last;
}

bool KeyDown(int32_t key) {
    const InputState* input = InputState::GetInstance();
    return input && input->IsKeyDown(key);
}

Menu* MenuById(int32_t id) {
    const InterfaceManager* menus = InterfaceManager::GetInstance();
    return menus ? menus->FindMenu(id) : nullptr;
}

// The menu a prompt explains, animated behind it, and the one drawn behind it.
int32_t AnimatedMenuOf(int32_t p) {
    if (InRange(p, 12, 17) || In(p, {21, 30, 31}) || InRange(p, 35, 40)) return InventoryMenuId;
    if (In(p, {19, 23, 24, 26, 27, 34, 41, 56, 57}) || InRange(p, 49, 54)) return MapMenuId;
    if (In(p, {28, 29, 32, 33})) return PauseMenuId;
    return -1;
}
int32_t DrawnMenuOf(int32_t p) {
    // This list is not the one above: prompts 24, 32, 33 and 49 to 51, for example, animate a menu
    // that is not drawn, and the scene appears behind them instead.
    if (InRange(p, 12, 17) || In(p, {21, 30, 31}) || InRange(p, 34, 40)) return InventoryMenuId;
    if (In(p, {19, 23, 27, 41, 52, 53, 54, 56, 57})) return MapMenuId;
    if (In(p, {28, 29})) return PauseMenuId;
    return -1;
}

std::string FormatAmount(int32_t amount) {
    std::string out;
    // The format comes from the text table, so it is checked against one integer argument; if the
    // check fails, the bare number is shown.
    if (!CheckedFormat(out, Menu::Text(AmountFormat), "d", amount)) out = std::to_string(amount);
    return out;
}

} // namespace

bool TutorialMenu::KeepsPlaying(int32_t prompt) {
    // NoEntry is negative and so gives false, which lets a caller pass GetTop without checking for
    // an empty stack.
    return prompt >= 0 && size_t(prompt) < TutorialCount &&
           TutorialTable[size_t(prompt)].interactive;
}

uint32_t TutorialMenu::DimColour() const {
    // A fade of 50 gives alpha 24, so the colour is 0x18000000.
    return uint32_t(int32_t(fade * DimPerFade)) << 24;
}

bool TutorialMenu::Push(int32_t prompt) {
    // The other methods index the table with the top prompt, some without a check of their own, so
    // an index outside it must not get onto the stack.
    if (prompt < 0 || size_t(prompt) >= TutorialCount) {
        LogPrintf("TutorialMenu: prompt %d is not in the table", prompt);
        return false;
    }
    if (count >= StackCapacity) {
        LogPrintf("TutorialMenu: %d prompts wait; prompt %d is dropped", count, prompt);
        return false;
    }
    stack[size_t(count)] = prompt;
    // Progress is not kept per prompt: one that gets covered starts its task afresh when it comes
    // back on top.
    progress = 0;
    ++count;
    // One flag serves the whole stack and describes the latest push only.
    rewardDue = RewardOf(prompt) != nullptr;
    if (HudNotificationQueue* notifications = HudNotificationQueue::GetInstance())
        notifications->ClearPending();
    return true;
}

void TutorialMenu::Clear() {
    // Dropped prompts neither run their Confirm action nor grant a reward that is still due.
    count = 0;
    progress = 0;
    rewardDue = false;
}

void TutorialMenu::SetState(int32_t state) {
    Menu::SetState(state);
    if (TouchManager* touches = TouchManager::GetInstance()) touches->ClearTouches();
    // Whichever Prepare comes first after a push, this one or a direct call, pays the reward. With
    // an empty stack it does nothing.
    if (state == Entering || state == Active) Prepare();
}

void TutorialMenu::ShowElement(int32_t number, bool on) const {
    const GuiPage* page = GetPage();
    // A missing page or element is passed over, so callers can loop over numbers that the page may
    // not have.
    if (GuiElement* element = page ? page->GetElement(number) : nullptr) element->SetVisible(on);
}

void TutorialMenu::Prepare() {
    if (count == 0) return;
    PrepareFor(GetTop());
    // Cleared only after PrepareFor, because PrepareReward reads the flag to decide whether to
    // grant.
    rewardDue = false;
}

void TutorialMenu::PrepareFor(int32_t p) {
    const TutorialEntry& entry = TutorialTable[size_t(p)];
    // The fade starts from 0 at each prepare, so a prompt uncovered by the removal of another
    // fades in again.
    fade = 0;
    // Both ends of the entry's range are shown and every other element up to 501 is hidden, which
    // also removes what the previous prompt left visible.
    for (int32_t n = 0; n <= LastPromptElement; ++n)
        ShowElement(n, n >= entry.firstElement && n <= entry.lastElement);
    // Must follow the loop above: indicator 467 lies within 0 to 501, so that loop would overwrite
    // its visibility. Interactive prompts show no indicator, as they wait for an action.
    for (const int32_t indicator : ContinueIndicators)
        ShowElement(indicator, !entry.hideContinue && !entry.interactive);
    const GuiPage* page = GetPage();
    if (auto* screen =
            dynamic_cast<GuiSprite*>(page ? page->GetElement(FullScreenSprite) : nullptr)) {
        // Element 505 lies beyond the loop over 0 to 501, so it is hidden here.
        screen->SetVisible(false);
        Renderer* renderer = GetSpriteRenderer();
        if (const Rect* viewport = renderer ? renderer->GetViewport() : nullptr)
            screen->FitToSize(float(viewport->Width()), float(viewport->Height()));
    }
    TutorialServices& game = TutorialServices::Get();
    // The first matching branch wins. No reward prompt is named in a branch before the RewardOf
    // test; adding one there would skip its texts and its grant.
    if (In(p, {12, 30, 31})) {
        game.ShowInventoryTab(ConsumablesTab, false);
    } else if (In(p, {15, 34, 36})) {
        game.ShowInventoryTab(WeaponsTab, true);
    } else if (In(p, {19, 41})) {
        game.RefreshMap(false);
    } else if (RewardOf(p)) {
        PrepareReward(p);
    } else if (In(p, {28, 29, 32})) {
        PauseMenu::TutorialHook();
        // A step of zero milliseconds runs the pause menu's update without any time passing for
        // it.
        if (Menu* pause = MenuById(PauseMenuId)) pause->Update(0);
    } else if (p == 37) {
        game.OpenInventoryUpgradeScreen();
    } else if (In(p, {38, 39, 40})) {
        game.SelectInventoryUpgrade();
    } else if (InRange(p, 52, 54)) {
        game.RefreshMap(true);
    } else if (p == 58 && page) {
        // Sprites 494 and 495 turn by 60 degrees and 492 and 493 by minus 60, all at 0.8 of their
        // size. Values are assigned, not accumulated, so preparing again changes nothing.
        for (const auto& [number, tilt] : {std::pair{494, IntroTilt}, std::pair{495, IntroTilt},
                                           std::pair{492, -IntroTilt}, std::pair{493, -IntroTilt}})
            if (auto* sprite = dynamic_cast<GuiSprite*>(page->GetElement(number))) {
                sprite->scaleX = sprite->scaleY = IntroScale;
                sprite->scaleZ = 1.0f;
                sprite->rotation[0] = sprite->rotation[1] = 0;
                sprite->rotation[2] = tilt;
            }
    }
}

void TutorialMenu::PrepareReward(int32_t prompt) {
    // The caller must have found the prompt in Rewards already; for any other prompt this would
    // dereference null.
    const Reward& reward = *RewardOf(prompt);
    GuiPage* page = GetPage();
    // Only the texts need the page. The map refresh and the grant below go ahead without it.
    if (page) {
        // The lines are kept in members so that the pointers given to the text boxes stay valid
        // after this method returns, until the next reward is prepared.
        rewardLines[0] = FormatAmount(reward.coins);
        rewardLines[1] = FormatAmount(reward.experience);
        rewardLines[2] = Text(reward.firstText);
        rewardLines[3] = Text(reward.secondText);
        // Each panel is cleared before its box is added, since this method runs again whenever the
        // page is prepared anew.
        page->ClearScrollPanel(CoinsClear);
        page->AddTextBoxFront(CoinsBox, rewardLines[0].c_str(), 0, 1, 1, 12, true, 0, false, false,
                              false);
        page->ClearScrollPanel(ExperienceClear);
        page->AddTextBoxFront(ExperienceBox, rewardLines[1].c_str(), 0, 1, 1, 12, true, 0, false,
                              false, false);
        page->ClearScrollPanel(FirstTextClear);
        const TextTable* texts = TextTable::GetInstance();
        const int32_t language = texts ? texts->GetLanguage() : 0;
        // Languages 6 to 9 show the decoration and draw the first text in colour 0; the others use
        // colour 8 without it. With no text table the language counts as 0, which is plain.
        const bool decorated =
            language >= DecoratedLanguageFirst && language <= DecoratedLanguageLast;
        ShowElement(RewardDecoration, decorated);
        page->AddTextBoxFront(FirstTextBox, rewardLines[2].c_str(), 0, 1, 1, 12, true,
                              decorated ? DecoratedColour : PlainColour, false, false, false);
        page->ClearScrollPanel(SecondTextClear);
        page->AddTextBoxFront(SecondTextBox, rewardLines[3].c_str(), 0, 1, 1, 12, true, 0, false,
                              false, false);
    }
    TutorialServices& game = TutorialServices::Get();
    game.RefreshMap(false);
    // The reward is granted once per push: a state change that prepares the page again, or the
    // prompt coming back on top, grants nothing.
    if (!rewardDue) return;
    if (Inventory* inventory = Inventory::GetInstance())
        inventory->AddMoney(reward.coins, Inventory::Coins);
    game.AddExperience(reward.experience);
    PlaySound("sfx_ui_achievement");
}

int32_t TutorialMenu::Update(int32_t dtMs) {
    MenuServices& services = MenuServices::Get();
    if (services.IsAdBannerShown()) services.HideAdBanner();
    // Each step closes a fifth of the remaining distance: 0, 20, 36, 48.8 and so on. It depends on
    // the number of steps, not on dtMs.
    fade += (FullFade - fade) * FadeRate;
    // The keys are brought up to date before the completion rules below read them.
    if (InputState* input = InputState::GetInstance()) input->Update();
    AnimateBehind(dtMs);
    Menu::Update(dtMs);
    const int32_t p = GetTop();
    // Push keeps only table indices on the stack; an empty stack has nothing to complete.
    if (p < 0 || size_t(p) >= TutorialCount) return Running;
    const TutorialEntry& entry = TutorialTable[size_t(p)];
    // Prompts 9 and 20 have their rule tested whatever their interactive flag says. The rule also
    // hides elements, moves pointers and may call into the game, so it should run once per step.
    bool complete = (entry.interactive || p == 9 || p == 20) && IsCompleteByRule(p);
    if (RewardOf(p)) TutorialServices::Get().UpdateMenuButton();
    // When the rule is met the clicks are not examined, so a tap on the share button in that same
    // step opens no popup.
    if (!complete && !ClickCompletes()) return Running;
    PlaySound(SelectSound);
    progress = 0;
    // Confirm must leave the stack as it is: the decrement after it removes whatever is on top by
    // then.
    Confirm(p);
    --count;
    progress = 0;
    // The prompt that waited below comes back on top with its own page.
    if (count > 0) Prepare();
    return Finished;
}

bool TutorialMenu::ClickCompletes() {
    for (int32_t i = 0; i < GetEventCount(); ++i) {
        const int32_t textId = TextIdOf(GetEvent(i));
        // Clicked elements without a text id do not close the prompt.
        if (textId == NoTextId) continue;
        if (textId == ShareButtonText) {
            // The share button closes the prompt like any other button, with or without a popup to
            // show.
            if (Popup* popup = Popup::GetInstance()) {
                popup->ShowShare(std::string(), Text(ShareTexts[0]), Text(ShareTexts[1]),
                                 Text(ShareTexts[2]), Text(ShareTexts[3]), Text(ShareTexts[4]),
                                 GetShareSettings().QuestCompletePicture(), ShareContext);
            }
        }
        // The first click with a text id decides, and the remaining events of this step are
        // ignored.
        return true;
    }
    return false;
}

bool TutorialMenu::IsCompleteByRule(int32_t p) {
    TutorialServices& game = TutorialServices::Get();
    // Cases that break are complete once ActionSeen is set, and the bit stays set after the key is
    // released. Cases that return decide for themselves, and prompts without a case can only be
    // closed by a click.
    switch (p) {
    case 0:
        if (KeyDown(PadKey)) {
            for (const int32_t n : {0, 6, 7}) ShowElement(n, false);
            progress |= PadUsed;
        }
        return (progress & PadUsed) != 0;
    case 1:
        if (KeyDown(ActionKey)) {
            for (const int32_t n : {8, 12, 13}) ShowElement(n, false);
            progress |= ActionSeen;
        }
        break;
    case 3:
        return InteractionIconRule(UseIconKind, 30, 12);
    case 4:
    case 48:
        if (KeyDown(FireKey)) progress |= ActionSeen;
        break;
    case 5: {
        TouchManager* touches = TouchManager::GetInstance();
        if (touches && touches->FindClaimedTouch(CameraDragZone, TouchManager::Move, 0))
            progress |= ActionSeen;
        break;
    }
    case 6:
        if (KeyDown(AimKey)) progress |= ActionSeen;
        break;
    case 9:
        // Dismounting also closes the prompt, which would otherwise go on waiting for the turbo
        // key.
        return !game.IsPlayerRiding() || KeyDown(TurboKey);
    case 18:
        return InteractionIconRule(MountIconKind, 143, 10);
    case 20:
        // Once the action button stops offering cover there is nothing left to ask for, so the
        // prompt closes.
        if (game.GetHudWord(ActionButtonRecord, FrameWord) != CoverFrame) return true;
        if (KeyDown(ActionKey)) {
            progress |= ActionSeen;
            game.TakeCover();
        }
        break;
    case 42:
        // This prompt asks for the turbo key to be let go, so it completes on the first step that
        // finds the key up. Without an input state KeyDown is false and it completes at once.
        if (!KeyDown(TurboKey)) progress |= ActionSeen;
        break;
    case 46: {
        // The pointer follows the icon while it is the use icon; then whatever the kind, a tap
        // or a busy game completes the prompt.
        const TutorialServices::InteractionIcon icon = game.GetInteractionIcon();
        if (icon.kind == UseIconKind) MovePointerToIcon(431);
        if (icon.tapped) progress |= ActionSeen;
        return game.IsGameplayBusy() || (progress & ActionSeen) != 0;
    }
    case 47:
        return InteractionIconRule(UseIconKind, 437, 14);
    default:
        return false;
    }
    return (progress & ActionSeen) != 0;
}

void TutorialMenu::MovePointerToIcon(int32_t pointer) {
    TutorialServices& game = TutorialServices::Get();
    const GuiPage* page = GetPage();
    auto* sprite = dynamic_cast<GuiSprite*>(page ? page->GetElement(pointer) : nullptr);
    if (!sprite) return;
    const TutorialServices::InteractionIcon icon = game.GetInteractionIcon();
    sprite->SetLocalPosition(icon.x, icon.y);
    // The layout words are halved before they are compared with the icon's position. Words 100 for
    // the left and 300 for the width give 50 and 150, so the pointer shows for x strictly between
    // 50 and 200.
    const int32_t left = game.GetHudWord(PointerBoundsRecord, 2) / 2;
    const int32_t top = game.GetHudWord(PointerBoundsRecord, 3) / 2;
    const int32_t width = game.GetHudWord(PointerBoundsRecord, 5) / 2;
    const int32_t height = game.GetHudWord(PointerBoundsRecord, 6) / 2;
    // The position is set even when the pointer ends up hidden, so it is already in place when the
    // icon comes back inside the bounds.
    sprite->SetVisible(float(left) < icon.x && icon.x < float(left + width) &&
                       float(top) < icon.y && icon.y < float(top + height));
}

bool TutorialMenu::InteractionIconRule(int32_t kind, int32_t pointer, int32_t slot) {
    TutorialServices& game = TutorialServices::Get();
    const bool busy = game.IsGameplayBusy();
    MovePointerToIcon(pointer);
    const TutorialServices::InteractionIcon icon = game.GetInteractionIcon();
    // An icon of another kind counts as gone and closes the prompt. Only this way out clears the
    // shown-once slot; a tap or a busy game leaves it set.
    if (icon.kind != kind) {
        // The icon went: the prompt may show again when it comes back.
        game.ClearShownOnce(slot);
        return true;
    }
    if (icon.tapped) progress |= ActionSeen;
    return busy || (progress & ActionSeen) != 0;
}

void TutorialMenu::Confirm(int32_t p) {
    TutorialServices& game = TutorialServices::Get();
    // Runs once per completed prompt, whether its rule or a click closed it. Prompts not listed
    // have no action.
    switch (p) {
    case 8:
        PlaySound("sfx_mc_call_horse");
        game.CallHorse();
        break;
    case 10:
        game.ConfirmQuickItem();
        break;
    case 11:
        game.ConfirmQuestTeleport();
        break;
    case 22:
        game.EnterMapTutorial();
        break;
    case 23:
    case 56:
    case 57: {
        // The quest is focused before the offer menu is refreshed, so that the refresh comes after
        // the change.
        game.FocusActiveQuest();
        const InterfaceManager* menus = InterfaceManager::GetInstance();
        if (QuestOfferMenu* offer = menus ? menus->Find<QuestOfferMenu>() : nullptr)
            offer->Refresh();
        break;
    }
    // The tutorial's purchases add the item even when the wallet refuses the payment.
    case 30:
        game.BuySelectedEntry(false);
        break;
    case 34:
        game.BuySelectedEntry(true);
        break;
    case 38:
        game.BuySelectedUpgrade();
        break;
    default:
        break;
    }
}

void TutorialMenu::AnimateBehind(int32_t dtMs) {
    if (count == 0) return;
    const Menu* behind = MenuById(AnimatedMenuOf(GetTop()));
    // Only the page's animation advances; the update of the menu behind is not called here.
    if (GuiPage* page = behind ? behind->GetPage() : nullptr) page->Animate(dtMs);
}

void TutorialMenu::DrawBehind() {
    const int32_t p = GetTop();
    const int32_t id = DrawnMenuOf(p);
    // A prompt with a menu never falls back to the scene, even if that menu is not found. Prompt
    // 55 draws neither.
    if (id >= 0) {
        if (Menu* behind = MenuById(id)) behind->Draw(0, 0);
    } else if (p != 55) {
        MenuServices::Get().DrawScene();
    }
}

void TutorialMenu::DrawHudParts() {
    TutorialServices& game = TutorialServices::Get();
    const int32_t p = GetTop();
    // No prompt number appears in two of these lists, so the order of the tests does not matter.
    // Prompts in none of them draw nothing extra.
    if (p == 0)
        game.DrawHudPart(HudPart::VirtualPad);
    else if (In(p, {1, 20}))
        game.DrawHudPart(HudPart::ActionButton);
    else if (In(p, {2, 8, 22}))
        game.DrawHudPart(HudPart::Minimap);
    else if (In(p, {4, 48}))
        game.DrawHudPart(HudPart::FireButton);
    else if (p == 5)
        game.DrawHudPart(HudPart::CameraDragZone);
    else if (p == 6)
        game.DrawHudPart(HudPart::AimButton);
    else if (In(p, {7, 12, 31}))
        game.DrawHudPart(HudPart::WholeHud);
    else if (In(p, {9, 42, 43}))
        game.DrawHudPart(HudPart::RidingHud);
    else if (p == 10)
        game.DrawHudPart(HudPart::QuickItemPopup);
    else if (In(p, {13, 14, 30, 34, 36}))
        game.DrawInventoryPart(InventoryPart::TutorialPanel, 0);
    else if (In(p, {16, 37, 38}))
        game.DrawInventoryPart(InventoryPart::UpgradeGrid, 0);
    else if (p == 35)
        game.DrawInventoryPart(InventoryPart::Highlight, 633);
    else if (p == 39)
        game.DrawInventoryPart(InventoryPart::Highlight, 5);
    else if (p == 40)
        game.DrawInventoryPart(InventoryPart::ClipStatBar, 0);
    else if (In(p, {23, 52, 53, 54, 56, 57}))
        game.DrawMapMarkers();
}

void TutorialMenu::DrawHighlights(int32_t x, int32_t y, uint32_t dim) {
    const GuiPage* page = GetPage();
    const SpriteBank* bank = SpriteBank::GetInstance();
    Renderer* renderer = GetSpriteRenderer();
    const GlesSprite* holeSprite = bank ? bank->GetSprite(HighlightBank) : nullptr;
    if (!page || !holeSprite) return;
    // A scale of zero or below is replaced by 1, as the rectangles below are divided by it.
    const float scale = GetGuiSettings().uiPositionScale > 0 ? GetGuiSettings().uiPositionScale : 1;
    const int32_t top = GetTop();
    if (top < 0 || size_t(top) >= TutorialCount) return;
    const TutorialEntry& entry = TutorialTable[size_t(top)];
    for (int32_t n = entry.firstElement; n <= entry.lastElement; ++n) {
        auto* sprite = dynamic_cast<GuiSprite*>(page->GetElement(n));
        // Only sprites of bank 2 showing frame 87 or 88 are highlight windows; the prompt's other
        // elements are left for Menu::Draw.
        if (!sprite || sprite->GetType() != GuiElement::SpriteType ||
            sprite->GetSprite() != holeSprite ||
            std::find(std::begin(HighlightFrames), std::end(HighlightFrames), sprite->frame) ==
                std::end(HighlightFrames))
            continue;
        const float ex = sprite->GetX(), ey = sprite->GetY();
        for (int32_t j = 0; j < HoleRects && renderer; ++j) {
            int32_t rx = 0, ry = 0, rw = 0, rh = 0;
            holeSprite->GetFrameRectEx(sprite->frame, j, &rx, &ry, &rw, &rh);
            rx /= 2, ry /= 2, rw /= 2, rh /= 2;
            // Frame offsets are halved, moved by the sprite's position and divided by the
            // interface scale. With rx 100, rw 60, x 0, ex 30 and scale 2, the rectangle runs from
            // 40 to 55.
            const Rect rect{int32_t((float(x + rx) + ex) / scale),
                            int32_t((float(y + ry) + ey) / scale),
                            int32_t((float(x + rx + rw) + ex) / scale),
                            int32_t((float(y + ry + rh) + ey) / scale)};
            renderer->FillRect(rect, dim);
        }
        // The sprite is visible just for this draw. Hidden again, it is not drawn a second time by
        // Menu::Draw, which would also shift it by the slide.
        sprite->SetVisible(true);
        sprite->Draw(0, 0);
        sprite->SetVisible(false);
    }
}

void TutorialMenu::Draw(int32_t x, int32_t y) {
    if (count == 0) return;
    const int32_t p = GetTop();
    // Prompt 46 draws nothing at all, not even the scene behind it, while the action button shows
    // another frame.
    if (p == 46 && TutorialServices::Get().GetHudWord(ActionButtonRecord, FrameWord) != UseFrame)
        return;
    DrawBehind();
    Renderer* renderer = GetSpriteRenderer();
    const Rect* viewport = renderer ? renderer->GetViewport() : nullptr;
    const Rect screen = viewport ? Rect{0, 0, viewport->Width(), viewport->Height()} : Rect{};
    const uint32_t dim = DimColour();
    // Only the alpha follows the fade; the low 24 bits keep the default colour. A fade of 50 gives
    // alpha 127.
    const uint32_t spriteColour =
        uint32_t(int32_t(fade * SpriteAlphaPerFade)) << 24 | (Sprite::DefaultColour & 0xFFFFFFu);
    if (p == 52 && renderer) renderer->FillRect(screen, dim);
    const SpriteBank* bank = SpriteBank::GetInstance();
    GlesSprite* faded[std::size(FadedBanks)] = {};
    for (size_t i = 0; i < std::size(FadedBanks); ++i)
        faded[i] = bank ? bank->GetSprite(FadedBanks[i]) : nullptr;
    // Read before the loop below overwrites it. The colour of bank 2 is later given back to all
    // three banks, so they are expected to share one colour when Draw begins.
    const uint32_t restored = faded[1] ? faded[1]->colour : Sprite::DefaultColour;
    for (GlesSprite* sprite : faded)
        if (sprite) sprite->colour = spriteColour;
    if (TutorialTable[size_t(p)].dimScreen && renderer) renderer->FillRect(screen, dim);
    // Drawn after the dim, so the parts the prompt points at stand out from the darkened picture.
    // Those using the three banks fade in with them.
    DrawHudParts();
    DrawHighlights(x, y, dim);
    // Only the page slides: at fade 50 it is 5 units from its place, while the highlights above
    // are already at theirs.
    Menu::Draw(x, int32_t(float(y) + (FullFade - fade) * SlidePerFade));
    // The bank's sprites are shared, so a faded colour left on them would show in whatever is
    // drawn with them next. A return added between the two loops would skip this.
    for (GlesSprite* sprite : faded)
        if (sprite) sprite->colour = restored;
}
