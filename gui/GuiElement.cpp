/*
 * Ties an element to its layout record; with no layout the index becomes RuntimeIndex and words
 * read as 0.
 */
#include "gui/GuiElement.h"

#include "gui/InterfaceLevel.h"

GuiElement::GuiElement(int32_t elementType, const InterfaceLevel* level, int32_t recordIndex)
    : type(elementType), index(level ? recordIndex : RuntimeIndex), layout(level) {}

int16_t GuiElement::Word(int32_t word) const {
    return layout ? layout->GetWord(index, word) : 0;
}
