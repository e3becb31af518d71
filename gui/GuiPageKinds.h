#pragma once
// The page elements of record types the toolkit does not build itself: a higher layer (the
// HUD's world map view and puzzle board) names a constructor per type, and a page asks here for
// each record of those types. A type nothing named builds no element, as an unknown type does.
#include <cstdint>

class GuiElement;
class InterfaceLevel;

class GuiPageKinds {
public:
    // A new element of record `record`, not yet initialised nor in a panel.
    using Constructor = GuiElement* (*)(const InterfaceLevel* layout, int32_t record);

    // Names (or, with null, forgets) the constructor of a type; nothing for a type outside the
    // layouts' range.
    static void Set(int16_t type, Constructor make);
    // The constructor of a type, or null.
    static Constructor Find(int16_t type);
};
