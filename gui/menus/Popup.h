#pragma once
// The popup: one modal page (built from interface level 27) that shows a message or a question.
// While it is visible its update and draw run; the active byte tells whether it takes input.
#include "engine/core/InstanceHolder.h"

#include <cstdint>
#include <string>

class Entity;
class InteractionComponent;
class ItemDef;

class Popup : public InstanceHolder<Popup> {
public:
    static constexpr int32_t PageLevel = 27;
    static constexpr int32_t ShareTextCount = 7;
    enum Kind : int32_t {
        KindList = 4,
        KindObject = 5,
        KindPushNotifications = 6,
        KindPromotion = 8,
        KindQuestion = 9,
        KindMessage = 11
    };

    void CreatePage() { pageCreated = true; }
    // Opens the one-text popup with a copy of the text.
    void ShowMessage(const char* text);
    // Opens the question popup (kind 9) with its texts; the answer is NoAnswer until the player
    // picks one.
    static constexpr int32_t NoAnswer = -1;
    void ShowMessage3(const std::string& question, const std::string& yes, const std::string& no,
                      const std::string& extra);
    // Opens the yes/no question of kind 10 with the texts of those ids; its page comes with
    // the GUI: this records the question and clears the answer.
    void ShowMessage3B(int32_t textId, int32_t yesText, int32_t noText);
    // The player's pick: closes the popup with the answer (1 yes, 0 no).
    void Answer(int32_t answer) {
        lastAnswer = answer;
        Close();
    }
    // Opens the popup that announces the shop's promotions.
    void ShowKind8();
    // Opens the popup that asks the player to allow push notifications; its page comes with the
    // GUI: this records that it shows.
    void ShowKind6();
    // The not-enough-money popup for a price in a currency (0 coins, 1 cash), which offers the
    // currency store; the item popup of a bought item that did not fit. Their pages come with
    // the GUI: these record what they show.
    void ShowNotEnoughCurrency(int32_t price, int32_t currency);
    void ShowItem(const ItemDef* item, int32_t price, int32_t currency);
    const ItemDef* GetShownItem() const { return shownItem; }
    // The item popup of an item the inventory refused for an object the player used: the
    // popup calls the object back through its interaction. Its page comes with the GUI.
    void ShowItemCallback(const ItemDef* item, InteractionComponent* caller);
    InteractionComponent* GetCallbackTarget() const { return callbackTarget; }
    // An object that goes is called back no more.
    void ForgetCallbackTarget(const InteractionComponent* caller) {
        if (callbackTarget == caller) callbackTarget = nullptr;
    }
    // Opens the popup about an object (a quest's required-weapon list); its page comes with the
    // GUI: this records the object.
    void ShowObject(const Entity* object);
    const Entity* GetShownObject() const { return shownObject; }
    int32_t GetShownPrice() const { return shownPrice; }
    int32_t GetShownCurrency() const { return shownCurrency; }
    // Opens the share popup: its six texts, the share icon's address and the share's number.
    void ShowShare(const std::string (&texts)[ShareTextCount - 1], const std::string& icon,
                   int32_t number);
    const std::string& GetShareText(int32_t n) const { return shareTexts[n]; }
    int32_t GetShareNumber() const { return shareNumber; }
    void Close();
    // The item-list popup's buy-and-use of an inventory entry in a currency (-1: use only); its
    // page comes with the GUI: this records the request.
    void BuyAndUseEntry(int32_t entry, int32_t currency) {
        boughtEntry = entry;
        boughtCurrency = currency;
    }
    int32_t GetBoughtEntry() const { return boughtEntry; }
    int32_t GetBoughtCurrency() const { return boughtCurrency; }
    // Looks the page's texts up again after a language change; the page comes with the GUI.
    void RefreshTexts() {}
    // One step and one frame while visible; the page's widgets come with the GUI.
    int32_t Update() { return 0; }
    void Draw() {}

    bool IsVisible() const { return visible; }
    bool IsActive() const { return active; }
    int32_t GetKind() const { return kind; }
    int32_t GetLastAnswer() const { return lastAnswer; }
    const std::string& GetText() const { return text; }
    const std::string& GetYesText() const { return yesText; }
    const std::string& GetNoText() const { return noText; }
    const std::string& GetExtraText() const { return extraText; }
    bool HasPage() const { return pageCreated; }

private:
    std::string shareTexts[ShareTextCount];
    std::string text;
    std::string yesText;
    std::string noText;
    std::string extraText;
    const ItemDef* shownItem = nullptr;
    const Entity* shownObject = nullptr;            // not owned; valid while shown
    InteractionComponent* callbackTarget = nullptr; // not owned; cleared when it goes
    int32_t shownPrice = 0;
    int32_t shownCurrency = 0;
    int32_t boughtEntry = -1;
    int32_t boughtCurrency = 0;
    int32_t shareNumber = 0;
    int32_t kind = 0;
    int32_t lastAnswer = 0;
    bool visible = false;
    bool active = false;
    bool pageCreated = false;
};
