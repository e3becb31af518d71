#pragma once
// The level-up screen: the new level in the language's title graphic, the new maximum health,
// and the items of the new level revealed one after the other with a spin, a sound, a shake and
// a white flash. Tapping an item opens the shop at it; leaving unlocks the level achievements.
#include "gui/Menu.h"

#include <array>
#include <string>
#include <vector>

class GuiList;
class GuiPage;
class GuiTextBox;
class ItemDef;

class LevelUpMenu : public Menu {
public:
    static constexpr int32_t Id = 18;
    static constexpr int32_t LevelIndex = 20;
    static constexpr int32_t CellLevelIndex = 22;
    static constexpr int32_t FadeCount = 6;
    static constexpr int32_t MaxHealthText = 659, HeaderText = 660, ShareText = 682;
    static constexpr std::array<int32_t, 2> CloseTexts{608, 6};
    static constexpr int32_t UnlockTracking = 13719;
    // Added to the level in the unlock event.
    static constexpr int32_t TrackedLevelBase = 3625;
    static constexpr int32_t ShareContext = 13757;
    static constexpr const char* BonusSound = "evt_ui_levelup_bonus";
    static constexpr const char* CloseSound = "sfx_ui_close";

    LevelUpMenu() : Menu(Id, LevelIndex) {}

    // Fills the screen for the player's current level.
    void Prepare();
    int32_t Update(int32_t dtMs) override;
    void Draw(int32_t x, int32_t y) override;
    // One step of the reveal.
    void Animate(int32_t dtMs);

    bool IsFinished() const { return finished; }
    float GetFade(int32_t n) const { return fades[n]; }
    float GetShakeX() const { return shakeX; }
    float GetShakeY() const { return shakeY; }
    float GetSlide(int32_t n) const { return slides[n]; }
    const std::vector<const ItemDef*>& GetUnlocked() const { return unlocked; }
    float GetIconProgress(size_t n) const { return icons[n]; }
    float GetFlashProgress(size_t n) const { return flashes[n]; }
    GuiPage* GetCell(size_t n) const { return cells[n]; }
    const std::string& GetMaxHealthLine() const { return maxHealthLine; }
    GuiTextBox* GetHeaderBox() const { return headerBox; }

    int32_t prepared = 0;

private:
    void BuildCells();
    // Slides the boxes; true once every box is in place.
    bool Slide(float dtMs);
    // Spins the items in; true once every item has landed and flashed.
    bool RevealItems(float dtMs);
    bool AdvanceFades(float dtMs);
    void PlaceBoxes();
    // The item at a clicked element's event value, or null.
    const ItemDef* ItemOf(const GuiElement* clicked) const;
    void Share(int32_t level);

    std::string maxHealthLine, header;
    std::vector<const ItemDef*> unlocked;
    std::vector<float> icons, flashes;
    std::vector<GuiPage*> cells; // owned by the reward list
    std::array<float, FadeCount> fades{};
    std::array<float, 2> slides{};
    float slideTimer = 0;
    float cellWidth = 0, cellHeight = 0;
    float shakeX = 0, shakeY = 0;
    GuiTextBox* healthBox = nullptr; // owned by the page
    GuiTextBox* headerBox = nullptr;
    bool finished = false;
};
