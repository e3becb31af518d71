/*
 * Shows one popup kind at a time over the menus, with at most one earlier kind waiting under it.
 * The Show calls store what the kind needs in members, BeginShow records the kind, and Open lays
 * out the shared page from a table and fills it. Update eases the opening, holds input while busy
 * and gives the events to HandleClick, which records an answer, calls a service or closes the
 * kind. CloseKind brings a waiting kind back, whereas a click that clears open also drops the
 * waiting one at the end of that Update.
 */
#include "gui/menus/Popup.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/combat/WeaponDef.h"
#include "game/quests/Quest.h"
#include "gui/GlesSprite.h"
#include "gui/GuiButton.h"
#include "gui/GuiPage.h"
#include "gui/GuiSettings.h"
#include "gui/GuiSprite.h"
#include "gui/InterfaceManager.h"
#include "gui/Menu.h"
#include "gui/SpriteAnimPlayer.h"
#include "gui/SpriteBank.h"
#include "gui/SpriteBatch.h"
#include "gui/menus/InterfaceTracking.h"
#include "gui/menus/InventoryMenu.h"
#include "gui/menus/MenuServices.h"
#include "gui/menus/PopupElements.h"
#include "gui/menus/PopupServices.h"
#include "gui/menus/ShareSettings.h"
#include "render/driver/Renderer.h"
#include "social/sharing/SNSManager.h"

#include <initializer_list>

namespace {

using namespace popup_elements;

// Open and RefreshTexts walk elements 0 to 210; one with a higher number would be neither hidden
// nor refreshed.
constexpr int32_t ElementCount = 211;
constexpr const char* SelectSound = "sfx_ui_select";
constexpr const char* BackSound = "sfx_ui_back";
constexpr const char* ConfirmSound = "sfx_ui_confirm";

// Scroll panels emptied on every opening; 45 holds the revive list.
constexpr int32_t ClearedPanels[] = {145, 163, 165, 167, 200, 31,  107,
                                     122, 124, 126, 133, 135, 137, 206};

constexpr int32_t InventoryMenuType = 7;

// The elements a kind shows; a {first, second} pair is the menu variant.
struct KindLayout {
    // The table's brace lists live as long as the table itself. A list assigned to this member
    // later would not be kept alive and would leave it dangling.
    std::initializer_list<int32_t> shown;
    int32_t variantA, variantB;
};
// Indexed by the kind's number, so the rows must stay in the order of the kinds up to KindMessage.
// A variantA of -1 marks a kind without a pair.
const KindLayout Layouts[] = {
    {{1, 4, 16, 13, 19, ShareSmsGroup}, 7, 10},
    {{176, 181, 184, 187, 196, 200, 173}, 190, 193},
    {{140, 145, 147, 150, 159, 169, 173, 163, 165, 167}, 153, 156},
    {{25, 28, 33, 36, 31}, -1, -1},
    {{39, 42, 47, 45}, -1, -1},
    {{51, 54, 63, 57}, 66, 69},
    {{72, 77, 80, 83}, -1, -1},
    {{86, 92, 95, 101, 98}, -1, -1},
    {{104, 107, PromotionShopGroup}, 109, 112},
    {{118, 122, 124, 126}, -1, -1},
    {{129, 133, 135, 137}, -1, -1},
    {{202, 206, 208}, -1, -1},
};

constexpr int32_t FirstPromotionText = 2129, PromotionTextEnd = 2136;
constexpr int32_t QuitQuestionText = 770;

// Button styles.
constexpr int32_t YesStyle = 1288, YesPressedStyle = 1315, NoStyle = 1297, NoPressedStyle = 1324;
constexpr int32_t ButtonIconSprite = 4;

constexpr int32_t NotificationsNotNowEvent = 14100, NotificationsYesEvent = 14099;
constexpr int32_t RateNowEvent = 14088, RateLaterEvent = 14090, RateNeverEvent = 14089;

constexpr int32_t SpinnerSprite = 4;
constexpr float DimPerProgress = 0.48f;
constexpr uint32_t OpaqueBlack = 0xFF000000u;
constexpr uint32_t BusyShade = 0x88000000u;
} // namespace

Popup::Popup() = default;

Popup::~Popup() = default;

// Has to run before anything is shown, because it creates the page; Open stops early without one.
// No kind is open or waiting afterwards.
void Popup::Init() {
    if (InterfaceManager* menus = InterfaceManager::GetInstance())
        page = menus->CreatePage(PageLevel);
    previousKind = NoKind;
    open = false;
    busy = false;
    CreateSpinner();
}

void Popup::CreateSpinner() {
    const SpriteBank* bank = SpriteBank::GetInstance();
    GlesSprite* sprite = bank ? bank->GetSprite(SpinnerSprite) : nullptr;
    // Without the sprite there is no spinner, and Draw then shows only the shade while busy.
    if (!sprite) return;
    spinner = std::make_unique<SpriteAnimPlayer>(sprite);
    spinner->SetAnim(0, true);
    // Centred on the viewport by the first extra rectangle of the sprite's frame 0.
    int32_t x = 0, y = 0, w = 0, h = 0;
    if (sprite->GetFrameRectCount(0) > 0) sprite->GetFrameRectEx(0, 0, &x, &y, &w, &h);
    x /= 2, y /= 2, w /= 2, h /= 2;
    Renderer* renderer = GetSpriteRenderer();
    const Rect* viewport = renderer ? renderer->GetViewport() : nullptr;
    const float scale = GetGuiSettings().uiPositionScale;
    const int32_t width = viewport ? viewport->Width() : 0;
    const int32_t height = viewport ? viewport->Height() : 0;
    spinner->SetPosition(float(x / 2 - (w / 2) / 2 + int32_t(float(width) * scale)),
                         float(y / 2 - (h / 2) / 2 + int32_t(float(height) * scale)));
}

// Null for a missing page as well as for a negative number, so callers can test the result alone.
GuiElement* Popup::Element(int32_t number) const {
    return page && number >= 0 ? page->GetElement(number) : nullptr;
}

void Popup::ShowElement(int32_t element, bool on) {
    if (GuiElement* found = Element(element)) found->SetVisible(on);
}

// The event is tested first: a missing element is null too and would otherwise match a null event.
bool Popup::IsButton(const GuiElement* event, int32_t number) const {
    return event && event == Element(number);
}

bool Popup::UseMenuVariant() const {
    // True when a menu stands on the stack at the position before the top index. The range is
    // checked before the stack is read, so a top index of 0 gives false and selects the first
    // variant.
    const InterfaceManager* menus = InterfaceManager::GetInstance();
    return menus && menus->GetTopIndex() >= 1 && menus->GetTopIndex() - 1 < menus->GetStackSize() &&
           menus->GetStackMenu(menus->GetTopIndex() - 1);
}

// Called before Open, which relies on the kind and on previousKind. Over an open popup the current
// kind starts to wait and the fade goes on from where it is; otherwise the fade starts at 0. There
// is room for one waiting kind only: if a question covers the share popup and a message then
// covers the question, the question waits and the share popup is forgotten.
void Popup::BeginShow(int32_t newKind) {
    if (open)
        previousKind = kind;
    else
        openProgress = 0;
    kind = newKind;
    open = true;
}

void Popup::ShowShare(const std::string& message, const std::string& title, const std::string& body,
                      const std::string& emailTitle, const std::string& emailText,
                      const std::string& smsText, const std::string& picture, int32_t context) {
    Menu::PlaySound(SelectSound);
    // The position in this array is the index in shareTexts, with the picture last. The other
    // overload passes its six texts in the same order.
    const std::string* values[ShareTextCount] = {&message,   &title,   &body,   &emailTitle,
                                                 &emailText, &smsText, &picture};
    for (int32_t i = 0; i < ShareTextCount; ++i) shareTexts[i] = *values[i];
    shareContext = context;
    BeginShow(KindShare);
    Open();
}

void Popup::ShowShare(const std::string (&texts)[ShareTextCount - 1], const std::string& icon,
                      int32_t number) {
    ShowShare(texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], icon, number);
}

void Popup::ShowObject(const Entity* object) {
    // The cast gives null for a null object and for anything that is not a quest, and both end in
    // the empty list below. The weapons are collected in a local list, so a refused call leaves
    // the popup on screen and its data unchanged.
    const auto* quest = dynamic_cast<const Quest*>(object);
    std::vector<const WeaponDef*> weapons;
    if (quest)
        for (const WeaponDef* weapon : quest->requiredWeapons)
            if (weapon) weapons.push_back(weapon);
    if (weapons.empty()) {
        LogPrintf("popup: no required weapon to show; nothing opens\n");
        return;
    }
    requiredWeapons = std::move(weapons);
    shownObject = object;
    BeginShow(KindObject);
    Open();
}

void Popup::ShowKind6() {
    BeginShow(KindPushNotifications);
    Open();
}

void Popup::ShowKind7() {
    BeginShow(KindRate);
    Open();
}

void Popup::ShowKind8() {
    BeginShow(KindPromotion);
    Open();
}

// Both question kinds share these members, so a question shown over another replaces its texts as
// well. Null strings become empty. Resetting the answer keeps a reply to an earlier question from
// being taken as the reply to this one.
void Popup::ShowQuestion(int32_t questionKind, const char* question, const char* yes,
                         const char* no) {
    questionText = question ? question : "";
    yesLabel = yes ? yes : "";
    noLabel = no ? no : "";
    answer = NoAnswer;
    BeginShow(questionKind);
    Open();
}

void Popup::ShowMessage3(const char* question, const char* yes, const char* no) {
    ShowQuestion(KindQuestion, question, yes, no);
}

void Popup::ShowMessage3B(const char* question, const char* yes, const char* no) {
    ShowQuestion(KindQuestionB, question, yes, no);
}

void Popup::ShowMessage(const char* message) {
    messageText = message ? message : "";
    BeginShow(KindMessage);
    Open();
}

// Runs for a new kind and again when CloseKind restores one, so all of the content must be rebuilt
// from members. The button pointers are dropped first, since they refer to buttons of the previous
// layout and HandleClick compares events with them.
void Popup::Open() {
    yesButton = nullptr;
    noButton = nullptr;
    if (!page) return;
    for (int32_t panel : ClearedPanels) page->ClearScrollPanel(panel);
    // The list keeps its content while it waits. previousKind is still KindList both when another
    // kind opens over it and when CloseKind returns to it.
    if (previousKind != KindList) page->ClearScrollPanel(ListPanel);
    // All scroll panels are hidden before those of the kind are shown, so nothing of the preceding
    // kind stays on screen.
    for (int32_t i = 0; i < ElementCount; ++i) {
        GuiElement* element = page->GetElement(i);
        if (element && element->GetType() == GuiElement::ScrollPanelType)
            element->SetVisible(false);
    }
    // Keeps the table access within its rows; another number leaves the page empty.
    if (kind < 0 || kind > KindMessage) return;
    const KindLayout& layout = Layouts[kind];
    for (int32_t element : layout.shown) ShowElement(element);
    if (layout.variantA >= 0) ShowElement(UseMenuVariant() ? layout.variantB : layout.variantA);
    FillKind();
}

void Popup::AddText(int32_t element, const std::string& value, int32_t fontMode, int32_t hAlign,
                    int32_t colour, bool /*refresh*/, bool shadow) {
    // The box keeps its own copy: the popup's strings change while a kind waits.
    if (Element(element))
        page->AddTextBox(element, value.c_str(), fontMode, 1, hAlign, 12, true, colour, false,
                         false, shadow);
}

void Popup::FillWeapon(const WeaponDef* weapon, int32_t nameElement, int32_t iconElement) {
    AddText(nameElement, Menu::Text(weapon->nameTextId), 0, 0, 7, false, false);
    // The type is checked because the cast below is not. The weapon itself must not be null, which
    // ShowObject ensures by leaving null entries out.
    GuiElement* icon = Element(iconElement);
    if (icon && icon->GetType() == GuiElement::SpriteType)
        static_cast<GuiSprite*>(icon)->ShowFrameSized(weapon->iconFrame);
}

// Element also answers for a missing page, so the page is not tested again. A button whose place
// is missing stays null, and HandleClick then never matches it.
void Popup::FillQuestion(int32_t textElement, int32_t yesElement, int32_t noElement) {
    AddText(textElement, questionText, 0, 1, 7, false, false);
    if (Element(yesElement))
        yesButton = page->AddButtonEx(yesElement, -1, -1, -1, ButtonIconSprite, 1, yesLabel.c_str(),
                                      YesStyle, YesPressedStyle, -1, true);
    if (Element(noElement))
        noButton = page->AddButtonEx(noElement, -1, -1, -1, ButtonIconSprite, 1, noLabel.c_str(),
                                     NoStyle, NoPressedStyle, -1, true);
}

// Has to follow the display of the layout, because some kinds hide a part of it again.
void Popup::FillKind() {
    PopupServices& services = PopupServices::Get();
    switch (kind) {
    case KindShare: {
        const int32_t profile = services.GetDeviceProfile();
        // Device profiles 3 to 6 lose the whole message group, while the second test hides only
        // its button.
        if (profile >= 3 && profile <= 6) ShowElement(ShareSmsGroup, false);
        if (services.HidesSmsShare()) ShowElement(SmsButton, false);
        break;
    }
    case KindPurchaseShare:
        AddText(BoughtTextElement, boughtText, 0, 1, 7, false, false);
        break;
    case KindObject:
        // Reading the first weapon needs no test, as ShowObject refuses to open with an empty
        // list. The group for a second weapon stays hidden unless there is one.
        FillWeapon(requiredWeapons[0], FirstWeaponName, FirstWeaponIcon);
        if (requiredWeapons.size() >= 2) {
            ShowElement(SecondWeaponGroup);
            FillWeapon(requiredWeapons[1], SecondWeaponName, SecondWeaponIcon);
        }
        break;
    case KindPromotion: {
        const InterfaceManager* menus = InterfaceManager::GetInstance();
        // The way to the shop is left out over the inventory and during the tutorial.
        if ((menus && menus->GetTopMenuId() == InventoryMenuType) || services.IsTutorialMode())
            ShowElement(PromotionShopGroup, false);
        AddText(PromotionTextElement, Menu::Text(RandomInt(FirstPromotionText, PromotionTextEnd)),
                0, 1, 7, false, false);
        break;
    }
    case KindQuestion:
        FillQuestion(QuestionTextElement, QuestionYesElement, QuestionNoElement);
        break;
    case KindQuestionB:
        FillQuestion(QuestionBTextElement, QuestionBYesElement, QuestionBNoElement);
        break;
    case KindMessage:
        AddText(MessageTextElement, messageText, 0, 1, 7, false, false);
        break;
    case KindItem:
        FillItemOffer();
        break;
    case KindNotEnoughCurrency:
        FillShortfallOffer();
        break;
    default:
        break;
    }
}

// Goes back one level. The waiting kind is opened while previousKind still names it, because Open
// uses that to keep the list's content; clearing it earlier would empty a list that comes back.
void Popup::CloseKind() {
    if (previousKind == NoKind) {
        open = false;
        return;
    }
    kind = previousKind;
    Open();
    previousKind = NoKind;
}

// Ends the popup altogether, with no return to a waiting kind. The answer is left as it is.
void Popup::Close() {
    open = false;
    previousKind = NoKind;
    shownObject = nullptr;
    callbackTarget = nullptr;
    offerEntry = false;
}

int32_t Popup::Update(int32_t stepMs) {
    PopupServices& services = PopupServices::Get();
    // Each call covers a fifth of the remaining way, whatever the time step: 0 becomes 20 and then
    // 36. Draw derives the shade, the fade and the page's offset from this value.
    openProgress += (100 - openProgress) * 0.2f;
    lastStepMs = stepMs;
    services.StepBehind(kind, stepMs);
    InterfaceManager* menus = InterfaceManager::GetInstance();
    // The menus stand still under the popup, all but the inventory's item preview.
    if (menus && menus->GetTopMenuId() == InventoryMenuType)
        if (InventoryMenu* inventory = menus->Find<InventoryMenu>())
            inventory->AdvancePreview(float(stepMs));
    // Empties the queue before the page updates, so the loop below does not take clicks on the
    // menus underneath for clicks on the popup.
    if (menus) menus->ClearEvents();
    if (page) page->Update(stepMs, 0, 0);

    // As long as the social network call blocks the game, the timer is set back to its full
    // length. The busy state therefore ends only after the call is over and the hold time has run
    // out. Until then this function returns early, so neither the back key nor clicks are handled.
    if (!SnsAllowsGameUpdate()) busyTimer = BusyHoldMs;
    if (busy) {
        if (SnsAllowsGameUpdate() && busyTimer <= 0) {
            busy = false;
            awaitingLogin = false;
        } else {
            busyTimer -= stepMs;
            return 0;
        }
    }

    bool clicksHandled = false;
    if (MenuServices::Get().TakeBackRequest()) {
        // The quit question, shown or waiting under another kind, takes the back key as no.
        if ((IsQuestion(kind) || IsQuestion(previousKind)) && !questionText.empty() &&
            questionText == Menu::Text(QuitQuestionText)) {
            Menu::PlaySound(BackSound);
            // Closing this way instead of through CloseKind also drops the kind that was shown or
            // waiting beside the question.
            open = false;
            answer = AnswerNo;
            clicksHandled = true;
        } else {
            CloseKind();
        }
    }
    if (!clicksHandled && open) {
        const int32_t count = menus ? menus->GetEventCount() : 0;
        for (int32_t i = 0; i < count; ++i)
            if (HandleClick(menus->GetEvent(i))) break;
    }
    // Reached by every close that cleared open during this step. Forgetting the waiting kind here
    // keeps it from returning when a later popup is closed.
    if (!open) {
        previousKind = NoKind;
        if (services.IsAdBannerShown()) services.HideAdBanner();
    }
    return 0;
}

// Returns true once an event is used, which ends the loop in Update. The share and purchase
// handlers are asked first, then the close buttons, which work for every kind. The rest are tied
// to one kind, because the buttons of hidden kinds still exist on the same page.
bool Popup::HandleClick(const GuiElement* event) {
    InterfaceManager* menus = InterfaceManager::GetInstance();
    PopupServices& services = PopupServices::Get();
    if (!event) return false;
    if (kind == KindShare || kind == KindPurchaseShare)
        if (HandleShareClick(event)) return true;
    if (HandlePurchaseClick(event)) return true;
    for (int32_t button : CloseButtons) {
        if (!IsButton(event, button)) continue;
        Menu::PlaySound(BackSound);
        // Here the events are cleared before CloseKind, so a restored kind does not receive clicks
        // meant for the one just closed.
        if (menus) menus->ClearEvents();
        CloseKind();
        return true;
    }
    if (kind == KindList && IsButton(event, GiveUpButton)) {
        Menu::PlaySound(BackSound);
        if (menus) menus->ClearEvents();
        services.GiveUp();
        CloseKind();
    } else if (kind == KindPushNotifications && IsButton(event, NotificationsNotNow)) {
        Menu::PlaySound(SelectSound);
        if (menus) menus->ClearEvents();
        CloseKind();
        SendNotificationPromptEvent(NotificationsNotNowEvent);
    } else if (kind == KindPushNotifications && IsButton(event, NotificationsYes)) {
        Menu::PlaySound(SelectSound);
        SendNotificationPromptEvent(NotificationsYesEvent);
        services.ClearNotificationOffer();
        // Accepting ends the popup and a waiting kind with it, while the refusal above goes
        // through CloseKind and returns to the waiting one.
        open = false;
    } else if (kind == KindRate && IsButton(event, RateNow)) {
        Menu::PlaySound(SelectSound);
        services.OpenBrowser(GetShareSettings().RateLink().c_str());
        SendRatePromptEvent(RateNowEvent);
        services.ClearRateOffer();
        open = false;
    } else if (kind == KindRate && IsButton(event, RateLater)) {
        Menu::PlaySound(BackSound);
        if (menus) menus->ClearEvents();
        CloseKind();
        // Unlike the other two choices this one does not clear the rating offer.
        SendRatePromptEvent(RateLaterEvent);
    } else if (kind == KindRate && IsButton(event, RateNever)) {
        Menu::PlaySound(BackSound);
        if (menus) menus->ClearEvents();
        CloseKind();
        services.ClearRateOffer();
        SendRatePromptEvent(RateNeverEvent);
    } else if (kind == KindObject && IsButton(event, EquipmentButton)) {
        services.OpenEquipmentMenu();
        open = false;
    } else if (kind == KindPromotion && IsButton(event, PromotionShopButton)) {
        services.OpenShop();
        Menu::PlaySound(ConfirmSound);
        // The choices that lead to another screen clear open directly, so no waiting kind comes up
        // again.
        open = false;
    } else if ((kind == KindQuestion || kind == KindQuestionB) && yesButton && event == yesButton) {
        Menu::PlaySound(ConfirmSound);
        answer = AnswerYes;
        open = false;
    } else if ((kind == KindQuestion || kind == KindQuestionB) && noButton && event == noButton) {
        Menu::PlaySound(SelectSound);
        answer = AnswerNo;
        open = false;
    } else {
        return false;
    }
    return true;
}

void Popup::Draw() {
    PopupServices& services = PopupServices::Get();
    Renderer* renderer = GetSpriteRenderer();
    const GuiElement* backdrop = Element(kind == KindList ? ListBackdropElement : BackdropElement);
    Rect rect;
    if (backdrop) {
        const float x = backdrop->GetX(), y = backdrop->GetY();
        // Page units are doubled for the renderer: a backdrop at x 10 with content width 100
        // covers 20 to 220.
        rect = Rect{int32_t(2 * x), int32_t(2 * y), int32_t(2 * (x + backdrop->GetContentWidth())),
                    int32_t(2 * (y + backdrop->GetHeight()))};
    }
    // The progress becomes the alpha byte of black: at 90 it is 43.2, cut to 43, so the shade
    // darkens as the popup opens.
    const uint32_t dim = uint32_t(int32_t(openProgress * DimPerProgress)) << 24;
    if (renderer && backdrop) {
        const int32_t level = services.GetLevelIndex();
        // These two prompts cover what lies behind them with solid black, except in levels 1 and
        // 3. The normal shade is then laid over either ground.
        const bool opaque =
            (kind == KindPushNotifications || kind == KindRate) && level != 1 && level != 3;
        renderer->FillRect(rect, opaque ? OpaqueBlack : dim);
        renderer->FillRect(rect, dim);
    }
    if (page) {
        // The page fades in through the sprites it is painted with, then they get back the
        // colour they had.
        const SpriteBank* bank = SpriteBank::GetInstance();
        GlesSprite* faded[] = {bank ? bank->GetSprite(1) : nullptr,
                               bank ? bank->GetSprite(2) : nullptr,
                               bank ? bank->GetSprite(5) : nullptr};
        const uint32_t restored = faded[1] ? faded[1]->colour : Sprite::DefaultColour;
        // Only the alpha byte changes and the default colour stays: progress 50 gives 127.5, cut
        // to 127.
        const uint32_t fade =
            uint32_t(int32_t(openProgress * 2.55f)) << 24 | (Sprite::DefaultColour & 0xFFFFFFu);
        for (GlesSprite* sprite : faded)
            if (sprite) sprite->colour = fade;
        // The page starts 10 units away from its place and reaches it as the progress nears 100.
        page->Draw(0, int32_t((100 - openProgress) * 0.1f));
        for (GlesSprite* sprite : faded)
            if (sprite) sprite->colour = restored;
    }
    if (kind == KindList) services.DrawHud();
    // Painted after the page so that the shade covers it, with the spinner on top of the shade.
    if (busy && renderer && backdrop) renderer->FillRect(rect, BusyShade);
    if (busy && spinner) {
        // Drawing receives no time of its own, so the animation advances by the step that Update
        // stored.
        spinner->Update(lastStepMs);
        spinner->DrawAtPosition();
    }
}

// Asks only the scroll panels, the same elements that Open hides and shows, and includes the
// hidden ones. Without a page there is nothing to refresh.
void Popup::RefreshTexts() {
    if (!page) return;
    for (int32_t i = 0; i < ElementCount; ++i) {
        GuiElement* element = page->GetElement(i);
        if (element && element->GetType() == GuiElement::ScrollPanelType) element->RefreshTexts();
    }
}
