#pragma once
// The popup: the one modal window over the halted game, built from interface level 27. Each
// kind shows a fixed group of the page's elements; a Show on an open popup keeps the current
// kind to return to (one level only). Callers read the open flag and, after a question, the
// answer (1 yes, 0 no, -1 none).
#include "engine/core/InstanceHolder.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Entity;
class GuiButton;
class GuiElement;
class GuiPage;
class SpriteAnimPlayer;
class InteractionComponent;
class ItemDef;
class WeaponDef;

class Popup : public InstanceHolder<Popup> {
public:
    static constexpr int32_t PageLevel = 27;
    static constexpr int32_t ShareTextCount = 7;
    static constexpr int32_t NoKind = -1;
    enum Kind : int32_t {
        KindShare = 0,
        KindItem = 1,
        KindNotEnoughCurrency = 2,
        KindPurchaseShare = 3,
        KindList = 4,
        KindObject = 5,
        KindPushNotifications = 6,
        KindRate = 7,
        KindPromotion = 8,
        KindQuestion = 9,
        KindQuestionB = 10,
        KindMessage = 11
    };
    enum Answer : int32_t { NoAnswer = -1, AnswerNo = 0, AnswerYes = 1 };
    // The seven share strings, in their order.
    enum ShareString : int32_t {
        ShareMessage,
        ShareTitle,
        ShareBody,
        EmailTitle,
        EmailBody,
        SmsBody,
        SharePicture
    };
    // Milliseconds the busy state lasts after the social-network front is idle again.
    static constexpr int32_t BusyHoldMs = 500;

    Popup();
    virtual ~Popup();
    Popup(const Popup&) = delete;
    Popup& operator=(const Popup&) = delete;

    // Builds the page from the interface manager's level 27 (without one the popup keeps its
    // state but shows nothing).
    void Init();
    void CreatePage() { Init(); }

    void ShowShare(const std::string& message, const std::string& title, const std::string& text,
                   const std::string& emailTitle, const std::string& emailText,
                   const std::string& smsText, const std::string& picture, int32_t context);
    // The share popup from its six texts, the share picture's address and the share's context.
    void ShowShare(const std::string (&texts)[ShareTextCount - 1], const std::string& icon,
                   int32_t number);
    // The item popup (the bag is full) of an item bought or found; its offer comes with the
    // inventory.
    void ShowItem(const ItemDef* item, int32_t price, int32_t currency);
    // The item popup of an item the inventory refused for an object the player used: the
    // popup calls the object back through its interaction.
    void ShowItemCallback(const ItemDef* item, InteractionComponent* caller);
    // The not-enough-money popup for a price in a currency (0 coins, 1 cash).
    void ShowNotEnoughCurrency(int32_t price, int32_t currency);
    // The bought-item prompt with its share button.
    void ShowPurchaseShare(const ItemDef* item);
    // The revive list after the player's death.
    void ShowList();
    // The weapons a quest of the object needs (the first two are shown); an object without a
    // required weapon opens nothing.
    void ShowObject(const Entity* object);
    void ShowKind6();
    void ShowKind7();
    void ShowKind8();
    // Questions with yes and no buttons, on the two layout groups; copies of the texts.
    void ShowMessage3(const char* question, const char* yesLabel, const char* noLabel);
    void ShowMessage3B(const char* question, const char* yesLabel, const char* noLabel);
    // The one-text popup with a copy of the text.
    void ShowMessage(const char* text);

    // Rebuilds the page for the current kind.
    void Open();
    // One logic step and one frame; call only while open. Update answers 0.
    int32_t Update(int32_t stepMs = 40);
    void Draw();
    // Closes the whole popup, whatever kind waits.
    void Close();
    // The answer of a question, as its yes and no buttons give it: it closes the popup.
    void Choose(Answer chosen) {
        answer = chosen;
        open = false;
    }
    // Looks the scroll panels' texts up again after a language change.
    void RefreshTexts();
    // The result of the portal login that the share dialog waits for.
    void OnQVLiveLoginResult(bool success);

    // The item-list popup's buy-and-use of an inventory entry in a currency (-1: use only); its
    // flow comes with the inventory: this records the request.
    void BuyAndUseEntry(int32_t entry, int32_t currency) {
        boughtEntry = entry;
        boughtCurrency = currency;
    }
    int32_t GetBoughtEntry() const { return boughtEntry; }
    int32_t GetBoughtCurrency() const { return boughtCurrency; }

    // An object that goes is called back no more.
    void ForgetCallbackTarget(const InteractionComponent* caller) {
        if (callbackTarget == caller) callbackTarget = nullptr;
    }

    bool IsVisible() const { return open; }
    bool IsActive() const { return open; }
    bool IsBusy() const { return busy; }
    int32_t GetKind() const { return kind; }
    int32_t GetPreviousKind() const { return previousKind; }
    int32_t GetLastAnswer() const { return answer; }
    float GetOpenProgress() const { return openProgress; }
    // The message or question text shown last.
    const std::string& GetText() const { return text; }
    const std::string& GetNoLabel() const { return noLabel; }
    const std::string& GetBoughtText() const { return boughtText; }
    const std::string& GetShareText(int32_t n) const { return shareTexts[n]; }
    int32_t GetShareNumber() const { return shareContext; }
    const ItemDef* GetShownItem() const { return shownItem; }
    InteractionComponent* GetCallbackTarget() const { return callbackTarget; }
    const Entity* GetShownObject() const { return shownObject; }
    int32_t GetShownPrice() const { return shownPrice; }
    int32_t GetShownCurrency() const { return shownCurrency; }
    bool HasPage() const { return page != nullptr; }
    GuiPage* GetPage() const { return page.get(); }
    GuiButton* GetYesButton() const { return yesButton; }
    GuiButton* GetNoButton() const { return noButton; }

private:
    void CreateSpinner();
    void BeginShow(int32_t newKind);
    void ShowQuestion(int32_t questionKind, const char* question, const char* yes, const char* no);
    void CloseKind();
    void FillKind();
    void FillQuestion(int32_t textElement, int32_t yesElement, int32_t noElement);
    void FillWeapon(const WeaponDef* weapon, int32_t nameElement, int32_t iconElement);
    void AddText(int32_t element, const std::string& value, int32_t fontMode, int32_t hAlign,
                 int32_t colour, bool refresh, bool shadow);
    void ShowElement(int32_t element, bool on = true);
    GuiElement* Element(int32_t number) const;
    bool IsButton(const GuiElement* event, int32_t number) const;
    bool UseMenuVariant() const;
    // Handles one click; false when it was none of the popup's buttons.
    bool HandleClick(const GuiElement* event);
    bool HandleShareClick(const GuiElement* event);
    void PressQVLive();
    void ShareToNetwork(int32_t network, const std::string& link);
    void OpenPurchasedShare();

    std::unique_ptr<GuiPage> page;
    std::unique_ptr<SpriteAnimPlayer> spinner;
    std::string shareTexts[ShareTextCount];
    std::string text;
    std::string yesLabel, noLabel;
    std::string boughtText;
    std::vector<const WeaponDef*> requiredWeapons;
    const ItemDef* shownItem = nullptr;
    const ItemDef* boughtItem = nullptr;
    const Entity* shownObject = nullptr;            // not owned; valid while shown
    InteractionComponent* callbackTarget = nullptr; // not owned; cleared when it goes
    GuiButton* yesButton = nullptr;                 // owned by the page
    GuiButton* noButton = nullptr;
    int32_t shownPrice = 0;
    int32_t shownCurrency = 0;
    int32_t boughtEntry = -1;
    int32_t boughtCurrency = 0;
    int32_t shareContext = 0;
    int32_t kind = KindShare;
    int32_t previousKind = NoKind;
    int32_t answer = NoAnswer;
    int32_t busyTimer = 0;
    int32_t lastStepMs = 0;
    float openProgress = 0;
    bool open = false;
    bool busy = false;
    bool listening = false;
    bool awaitingLogin = false;
};
