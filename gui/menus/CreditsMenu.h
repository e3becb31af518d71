#pragma once
// The credits: the credit lines of texts 4096 to 4349 with the game's version line, scrolling
// by themselves. A decoration, shown in language 8 only, follows the end of the list.
#include "gui/menus/ScrollingTextMenu.h"

#include <cstddef>
#include <string>

class CreditsMenu : public ScrollingTextMenu {
public:
    static constexpr int32_t Id = 22;
    static constexpr int32_t LevelIndex = 29;
    static constexpr int32_t FirstText = 4096;
    static constexpr int32_t LastText = 4349;
    // A format with one "%s", the game's version.
    static constexpr int32_t VersionText = 4097;
    // The version line holds at most this many characters, its end included.
    static constexpr size_t VersionLineSize = 256;
    static constexpr int32_t DecorationElement = 4;
    static constexpr int32_t DecorationLanguage = 8;

    CreditsMenu() : ScrollingTextMenu(Id, LevelIndex) {}
    // Entering and returning build the list again.
    void SetState(int32_t state) override;

    // Text 4097 filled with the version, cut to the line's size; "" for a refused format.
    static std::string VersionLine(const char* version);

private:
    void AfterPageUpdate() override;
};
