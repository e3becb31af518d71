#pragma once
// The sliding-block board of the lock puzzle menu, placed over its scroll panel. It keeps its
// box only; the puzzle comes with the lock puzzle menu.
#include "gui/GuiElement.h"

class GuiPuzzleBoard : public GuiElement {
public:
    explicit GuiPuzzleBoard(const InterfaceLevel* layout = nullptr,
                            int32_t recordIndex = RuntimeIndex)
        : GuiElement(PuzzleBoardType, layout, recordIndex) {}

    void SetGeometry(float x, float y, float width, float height) override {
        rect = {x, y, x + width, y + height};
    }
};
