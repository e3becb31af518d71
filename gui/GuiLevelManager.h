#pragma once
// The HUD layouts of the current package, by index; created empty at start-up and updated once
// per logic step.
#include "engine/core/InstanceHolder.h"

#include <string>

class GuiLevelManager : public InstanceHolder<GuiLevelManager> {
public:
    int GetLayoutCount() const { return layoutCount; }
    const std::string& GetPackage() const { return package; }
    void Update() {}
    // Reads the package's layouts; the layout words come with the HUD code, so the package is
    // only remembered.
    void Load(const char* packageName) { package = packageName; }

private:
    std::string package;
    int layoutCount = 0;
};
