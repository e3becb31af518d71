#pragma once
// The HUD layouts of the current package, by index; created empty at start-up and updated once
// per logic step.
#include <string>

class GuiLevelManager {
public:
    GuiLevelManager();
    ~GuiLevelManager();
    GuiLevelManager(const GuiLevelManager&) = delete;
    GuiLevelManager& operator=(const GuiLevelManager&) = delete;

    static GuiLevelManager* GetInstance() { return instance; }

    int GetLayoutCount() const { return layoutCount; }
    const std::string& GetPackage() const { return package; }
    void Update() {}

private:
    static GuiLevelManager* instance;

    std::string package;
    int layoutCount = 0;
};
