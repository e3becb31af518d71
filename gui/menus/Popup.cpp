#include "gui/menus/Popup.h"

#include "engine/core/TextTable.h"

void Popup::ShowMessage(const char* message) {
    text = message ? message : "";
    kind = KindMessage;
    visible = true;
    active = true;
}

void Popup::ShowMessage3B(int32_t textId, int32_t /*yesText*/, int32_t /*noText*/) {
    constexpr int32_t KindYesNo = 10;
    const TextTable* texts = TextTable::GetInstance();
    const char* message = texts ? texts->GetText(textId) : nullptr;
    text = message ? message : "";
    kind = KindYesNo;
    lastAnswer = NoAnswer;
    visible = true;
    active = true;
}

void Popup::ShowKind6() {
    kind = KindPushNotifications;
    visible = true;
    active = true;
}

void Popup::ShowMessage3(const std::string& question, const std::string& yes, const std::string& no,
                         const std::string& extra) {
    text = question;
    yesText = yes;
    noText = no;
    extraText = extra;
    lastAnswer = NoAnswer;
    kind = KindQuestion;
    visible = true;
    active = true;
}

void Popup::ShowKind8() {
    kind = KindPromotion;
    visible = true;
    active = true;
}

void Popup::ShowObject(const Entity* object) {
    shownObject = object;
    kind = KindObject;
    visible = true;
    active = true;
}

void Popup::ShowNotEnoughCurrency(int32_t price, int32_t currency) {
    shownItem = nullptr;
    shownPrice = price;
    shownCurrency = currency;
    callbackTarget = nullptr;
    visible = true;
    active = true;
}

void Popup::ShowItem(const ItemDef* item, int32_t price, int32_t currency) {
    shownItem = item;
    shownPrice = price;
    shownCurrency = currency;
    visible = true;
    active = true;
}

void Popup::ShowItemCallback(const ItemDef* item, InteractionComponent* caller) {
    ShowItem(item, 0, 0);
    callbackTarget = caller;
}

void Popup::ShowShare(const std::string (&texts)[ShareTextCount - 1], const std::string& icon,
                      int32_t number) {
    for (int32_t i = 0; i < ShareTextCount - 1; ++i) shareTexts[i] = texts[i];
    shareTexts[ShareTextCount - 1] = icon;
    shareNumber = number;
    visible = true;
    active = true;
}

void Popup::Close() {
    shownObject = nullptr;
    callbackTarget = nullptr;
    visible = false;
    active = false;
}
