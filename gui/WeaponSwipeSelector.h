#pragma once
// The HUD's weapon box: the held weapon's icon in a clipped strip with its clip and reserve
// rounds. A swipe on the box's touch zone changes to the next (right) or previous (left) owned
// weapon, the neighbouring icons sliding in; a tap reloads. Keys cycle through it as well.
#include "gui/TouchManager.h"

#include <cstdint>

class GuiLevel;
class WeaponChoice;
class WeaponDef;

class WeaponSwipeSelector {
public:
    // Records of the first HUD layout: the box (x, y, width, height words) and the icon.
    static constexpr int32_t BoxRecord = 72;
    static constexpr int32_t IconRecord = 18;
    static constexpr int32_t BoxXWord = 2;
    static constexpr int32_t BoxYWord = 3;
    static constexpr int32_t BoxWidthWord = 5;
    static constexpr int32_t BoxHeightWord = 6;
    // The touch-zone key of the box.
    static constexpr int32_t SwipeKey = 13;
    static constexpr float Easing = 0.25f;
    // Below this the strip counts as at rest and the neighbours are not drawn.
    static constexpr float RestOffset = 0.1f;
    static constexpr int32_t AmmoFont = 4;
    static constexpr int32_t LowAmmoColour = 4;
    static constexpr int32_t AmmoColour = 0;
    static constexpr int32_t NoSlot = -1;

    explicit WeaponSwipeSelector(WeaponChoice* choice = nullptr) { Init(choice, nullptr); }
    // weapons outlive the selector or are handed in again; without a layout of its own the
    // selector reads the first layout of the HUD's layout manager.
    void Init(WeaponChoice* weapons, GuiLevel* layout);
    void Update();
    void Draw();
    // Asks for the next (+1) or previous (-1) usable weapon; nothing with one or none.
    void CycleWeapon(int32_t d);
    // The slot d steps from i among the owned weapons other than the default weapon; i itself
    // (after the step from the default weapon to the return slot) when there is no other.
    int32_t NextWeapon(int32_t i, int32_t d) const;
    // The slot shown as the player's weapon.
    int32_t CurrentIndex() const;

    float GetOffset() const { return offset; }
    float GetTargetOffset() const { return targetOffset; }
    int32_t GetSwipeThreshold() const { return swipeThreshold; }
    int32_t GetStripWidth() const { return stripWidth; }
    bool IsFollowingTouch() const { return touch != nullptr; }

private:
    // The first slot holding the current definition, 0 when none.
    int32_t HeldSlot() const;
    bool IsDefault(int32_t slot) const;
    GuiLevel* Layout() const;
    void MeasureStrip(const GuiLevel& layout);
    void DrawIcon(GuiLevel& layout, int32_t slot, float x);
    void DrawAmmo(int32_t slot, int32_t x, int32_t y, int32_t w, int32_t h);

    WeaponChoice* weapons = nullptr;
    GuiLevel* ownLayout = nullptr;
    TouchManager::Slot* touch = nullptr;
    // The manager whose slot touch is; a new manager drops it.
    const TouchManager* touchOwner = nullptr;
    float targetOffset = 0;
    float offset = 0;
    bool measured = false;
    int32_t swipeThreshold = 0;
    int32_t stripWidth = 0;
};
