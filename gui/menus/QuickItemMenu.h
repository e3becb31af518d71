#pragma once
// The hold-and-release weapon switch: the player's owned weapons with their names, rounds and
// icons; sliding the finger onto an entry selects it and lifting the finger switches to it and
// closes all menus. It is opened while the opening finger is still down.
#include "gui/Menu.h"

#include <array>
#include <cstdint>

class WeaponChoice;

class QuickItemMenu : public Menu {
public:
    static constexpr int32_t Id = 13;
    static constexpr int32_t LevelIndex = 15;
    // The page has rows for this many weapons; further owned weapons are not listed.
    static constexpr int32_t RowCount = 6;
    // Row n's elements: the button panel and its container, the name panel and its container,
    // the rounds panel and its container, the icon.
    static constexpr int32_t FirstButtonPanel = 3;
    static constexpr int32_t FirstButtonContainer = 4;
    static constexpr int32_t ButtonStride = 2;
    static constexpr int32_t FirstNamePanel = 15;
    static constexpr int32_t FirstNameContainer = 16;
    static constexpr int32_t FirstRoundsPanel = 17;
    static constexpr int32_t FirstRoundsContainer = 18;
    static constexpr int32_t FirstIcon = 19;
    static constexpr int32_t RowStride = 5;
    // The frame sets of the selected and of the other buttons.
    static constexpr int32_t SelectedFrameSet = 0;
    static constexpr int32_t OtherFrameSet = 21;
    static constexpr int32_t NoSlot = -1;

    QuickItemMenu() : Menu(Id, LevelIndex) {}

    int32_t Update(int32_t dtMs) override;
    // Entering and returning select the current weapon and build the list.
    void SetState(int32_t state) override;
    void BuildList();
    // Asks for a switch to the slot unless it is the current one.
    void SwitchWeapon(int32_t slot);

    int32_t GetSelectedSlot() const { return selected; }
    // The listed slots by row, NoSlot for an empty row.
    const std::array<int32_t, RowCount>& GetListedSlots() const { return listed; }

    // The weapons shown; null takes the player controller's (tools and tests set their own).
    static inline WeaponChoice* weapons = nullptr;

private:
    static WeaponChoice* Weapons();
    // The first slot holding the current weapon's definition, 0 when none does.
    static int32_t CurrentSlot(const WeaponChoice& choice);
    bool IsListed(int32_t slot) const;

    int32_t selected = NoSlot;
    std::array<int32_t, RowCount> listed{};
};
