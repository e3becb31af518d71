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
    // The bag is full while the item should be added: kind 1 offers one more slot, and the
    // item for its price once the slot is bought. At 32 slots only message 104 tells so.
    void ShowItem(ItemDef* item, int32_t price, int32_t currency);
    // The same for the item of an inventory entry (the shop's), whose free timer restarts
    // when it is bought.
    void ShowItemEntry(ItemDef* item, int32_t price, int32_t currency);
    // Kind 1 for an object whose loot did not fit (the item is shown only): once the slots
    // are bought the object's interaction runs again and hands its loot over.
    void ShowItemCallback(const ItemDef* item, InteractionComponent* caller, int32_t slots = 1);
    // Kind 2: the in-app pack that covers a price the wallet cannot pay (0 coins, 1 cash); a
    // plain message (90 coins, 91 otherwise) when there is no pack of that kind.
    void ShowNotEnoughCurrency(int32_t price, int32_t currency);
    // The catalogue row of the pack of the currency's kind with the smallest amount that
    // covers the shortfall, else the largest one; -1 without any (or another currency).
    static int32_t FindProductForShortfall(int32_t amount, int32_t currency);
    // The bought-item prompt with its share button.
    void ShowPurchaseShare(const ItemDef* item);
    // Kind 4, the revive list after the player's death: the owned health items, or the
    // shop's health items with their prices when none is owned. Saves the common file.
    void ShowList();
    // One entry of the revive list in a record.
    struct ReviveEntry {
        int32_t index = 0; // in the stacks (owned) or the item catalogue (prices)
        ItemDef* item = nullptr;
    };
    const std::vector<ReviveEntry>& GetReviveEntries() const { return reviveEntries; }
    // The weapons a quest of the object needs (the first two are shown); an object without a
    // required weapon opens nothing.
    void ShowObject(const Entity* object);
    // The push-notifications offer.
    void ShowKind6();
    // The request to rate the game.
    void ShowKind7();
    // The promotion, with its shop button.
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

    // The revive list's card n bought in a currency (0 coins, 1 cash, other: use only) and
    // used: the player lives again. A price the wallet cannot pay opens kind 2 over the list.
    void BuyAndUseEntry(int32_t entry, int32_t currency);
    // Kind 1's buy button (element 198) and kind 2's buy and store buttons (161, 171).
    static constexpr int32_t SlotBuyButton = 198, PackBuyButton = 161, StoreButton = 171;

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
    // The text of the kind shown: the question's for a question, else the message's.
    const std::string& GetText() const { return IsQuestion(kind) ? questionText : messageText; }
    const std::string& GetQuestionText() const { return questionText; }
    const std::string& GetMessageText() const { return messageText; }
    const std::string& GetNoLabel() const { return noLabel; }
    const std::string& GetBoughtText() const { return boughtText; }
    const std::string& GetShareText(int32_t n) const { return shareTexts[n]; }
    int32_t GetShareNumber() const { return shareContext; }
    const ItemDef* GetShownItem() const { return shownItem; }
    InteractionComponent* GetCallbackTarget() const { return callbackTarget; }
    const Entity* GetShownObject() const { return shownObject; }
    int32_t GetShownPrice() const { return shownPrice; }
    int32_t GetShownCurrency() const { return shownCurrency; }
    bool HasOfferEntry() const { return offerEntry; }
    int32_t GetSlotCount() const { return slotCount; }
    int32_t GetShortAmount() const { return shortAmount; }
    int32_t GetShortCurrency() const { return shortCurrency; }
    int32_t GetOfferProduct() const { return offerProduct; }
    bool HasPage() const { return page != nullptr; }
    GuiPage* GetPage() const { return page.get(); }
    GuiButton* GetYesButton() const { return yesButton; }
    GuiButton* GetNoButton() const { return noButton; }

private:
    static bool IsQuestion(int32_t shown) {
        return shown == KindQuestion || shown == KindQuestionB;
    }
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
    // The purchase kinds (PopupPurchase.cpp).
    void FillItemOffer();
    void FillShortfallOffer();
    void BuildReviveList();
    bool HandlePurchaseClick(const GuiElement* event);
    void BuySlots();
    void BuyPack();
    void RevivePlayer(const ItemDef& item);

    std::unique_ptr<GuiPage> page;
    std::unique_ptr<SpriteAnimPlayer> spinner;
    std::string shareTexts[ShareTextCount];
    // A message over a question keeps the question's text for its return.
    std::string questionText, messageText;
    std::string yesLabel, noLabel;
    std::string boughtText;
    std::vector<const WeaponDef*> requiredWeapons;
    const ItemDef* shownItem = nullptr;
    ItemDef* offerItem = nullptr; // kind 1's item to add; null with a callback
    bool offerEntry = false;
    std::vector<ReviveEntry> reviveEntries;
    int32_t slotCount = 1;
    int32_t shortAmount = 0;
    int32_t shortCurrency = 0;
    int32_t offerProduct = -1;
    const ItemDef* boughtItem = nullptr;
    const Entity* shownObject = nullptr;            // not owned; valid while shown
    InteractionComponent* callbackTarget = nullptr; // not owned; cleared when it goes
    GuiButton* yesButton = nullptr;                 // owned by the page
    GuiButton* noButton = nullptr;
    int32_t shownPrice = 0;
    int32_t shownCurrency = 0;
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
