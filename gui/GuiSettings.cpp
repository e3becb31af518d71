/*
 * Builds the one shared settings object on the first call.
 */
#include "gui/GuiSettings.h"

GuiSettings& GetGuiSettings() {
    static GuiSettings settings;
    return settings;
}
