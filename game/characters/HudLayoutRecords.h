#pragma once
// The record numbers of the gameplay HUD's layouts: which record of the on-foot, riding and
// turret layout draws which button, bar or readout.
#include <cstdint>

namespace hud_records {

// On-foot layout.
constexpr int32_t PanelRecord = 0;
constexpr int32_t HitIndicatorRecord = 1;
constexpr int32_t MapPressedRecord = 3;
constexpr int32_t WeaponSelectorRecord = 4;
constexpr int32_t BagRecord = 6;
constexpr int32_t BagPressedRecord = 7;
// The bag button while the inventory shows a page past its first.
constexpr int32_t BagSubPageRecord = 8;
constexpr int32_t BagSubPagePressedRecord = 9;
constexpr int32_t PromotionRecord = 10;
constexpr int32_t PromotionPressedRecord = 11;
constexpr int32_t PauseRecord = 12;
constexpr int32_t PausePressedRecord = 13;
constexpr int32_t ActionRecord = 14;
constexpr int32_t ActionPressedRecord = 15;
constexpr int32_t ArrowBankRecord = 20;
constexpr int32_t AimRecord = 27;
constexpr int32_t AimPressedRecord = 28;
constexpr int32_t HorseCallRecord = 29;
constexpr int32_t HorseCallPressedRecord = 30;
constexpr int32_t WeaponFrameRecord = 31;
constexpr int32_t WeaponIconRecord = 32;
constexpr int32_t FireRecord = 33;
constexpr int32_t FireKickRecord = 34;
constexpr int32_t FirePressedRecord = 35;
constexpr int32_t CaptionRecord = 41;
constexpr int32_t CountdownRecord = 42;
// The panel's health and experience bars.
constexpr int32_t HealthRecord = 43;
constexpr int32_t ExperienceRecord = 45;
constexpr int32_t TabOneRecord = 46;
constexpr int32_t PanelExtraRecord = 48;
constexpr int32_t HeartRecord = 50;
constexpr int32_t LevelRecord = 52;
constexpr int32_t ArrowRecord = 55;
constexpr int32_t CoinsRecord = 56;
constexpr int32_t CashRecord = 57;
// The use and mount icons show only inside this record.
constexpr int32_t FloatingIconArea = 77;

// Riding layout.
constexpr int32_t BoostRecord = 0;
constexpr int32_t BoostPressedRecord = 1;
constexpr int32_t RidingWeaponIconRecord = 3;
constexpr int32_t RidingAimRecord = 4;
constexpr int32_t RidingAimPressedRecord = 5;
constexpr int32_t RidingFireRecord = 6;
constexpr int32_t RidingFireKickRecord = 7;
constexpr int32_t RidingFirePressedRecord = 8;
constexpr int32_t RidingWeaponFrameRecord = 9;
constexpr int32_t StaminaAreaRecord = 10;
constexpr int32_t StaminaFrameRecord = 11;
constexpr int32_t HorseIconRecord = 12;
constexpr int32_t StaminaFrameRecord2 = 13;
constexpr int32_t StaminaFillRecord = 14;
constexpr int32_t DismountRecord = 16;
constexpr int32_t DismountPressedRecord = 17;

// Turret layout.
constexpr int32_t TurretFireRecord = 3;
constexpr int32_t TurretFireKickRecord = 4;
constexpr int32_t TurretFirePressedRecord = 5;

} // namespace hud_records
