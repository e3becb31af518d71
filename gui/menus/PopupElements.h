#pragma once
// The element numbers of the popup's page that the popup reads, fills or answers to.
#include <cstdint>

namespace popup_elements {

// Backdrops: of every kind but the list, and of the list.
constexpr int32_t BackdropElement = 0, ListBackdropElement = 50;

// The share dialog: its channel buttons, the SMS group and the QVLive group.
constexpr int32_t FacebookButton = 15, QVLiveButton = 18, EmailButton = 21, SmsButton = 24;
constexpr int32_t QVLiveGroup = 16;
constexpr int32_t ShareSmsGroup = 22;
// The share button of the bought-item kind.
constexpr int32_t ShareButton = 38;
constexpr int32_t BoughtTextElement = 32;

// The list kind: the panel emptied on every opening holds the revive list.
constexpr int32_t ListPanel = 45;
constexpr int32_t ReviveListElement = 46;
constexpr int32_t GiveUpButton = 49;

// The object kind: the weapons its quest needs.
constexpr int32_t FirstWeaponName = 58, FirstWeaponIcon = 59;
constexpr int32_t SecondWeaponGroup = 60, SecondWeaponName = 61, SecondWeaponIcon = 62;
constexpr int32_t EquipmentButton = 65;

// The push-notifications offer and the rating request.
constexpr int32_t NotificationsNotNow = 82, NotificationsYes = 85;
constexpr int32_t RateNow = 97, RateLater = 100, RateNever = 103;

// The promotion.
constexpr int32_t PromotionTextElement = 108;
constexpr int32_t PromotionShopGroup = 115;
constexpr int32_t PromotionShopButton = 117;

// The currency shortfall and the offers: texts, icons, prices.
constexpr int32_t ShortTextElement = 146, ShortIconElement = 172, PackIconElement = 162,
                  PackTitleElement = 164, PackAmountElement = 166, PackPriceElement = 168;
constexpr int32_t SlotPriceElement = 201;

// The questions' texts and the elements their yes and no buttons go into, per layout group.
constexpr int32_t QuestionTextElement = 123, QuestionYesElement = 125, QuestionNoElement = 127;
constexpr int32_t QuestionBTextElement = 134, QuestionBYesElement = 136, QuestionBNoElement = 138;

constexpr int32_t MessageTextElement = 207;

// Close buttons, two where a kind has two menu variants; the shortfall's of its first variant
// and the message's are named.
constexpr int32_t ShortfallCloseButton = 155;
constexpr int32_t MessageCloseButton = 210;
constexpr int32_t CloseButtons[] = {
    9, 12, 35, 68, 71, 111, 114, ShortfallCloseButton, 158, 192, 195, MessageCloseButton};

} // namespace popup_elements
