#pragma once
// The HUD layouts of the current package, by index: "gui_level1.level", "gui_level2.level" and
// so on, a missing number leaving no gap. Loaded with each level; their tweens run once per
// logic step.
#include "engine/core/InstanceHolder.h"

#include "gui/GuiLevel.h"

#include <memory>
#include <string>
#include <vector>

class GuiLevelManager : public InstanceHolder<GuiLevelManager> {
public:
    static constexpr const char* LevelNameFormat = "gui_level%d.level";
    // Viewport pixels per virtual unit: a viewport this wide is one.
    static constexpr int32_t VirtualWidth = 480;

    GuiLevelManager() = default;
    ~GuiLevelManager() { Clear(); }

    // Replaces the layouts with the pack's; false, with a log line, when the pack does not open.
    bool Load(const char* packageName);
    void Clear() { levels.clear(); }
    void UpdateTweens();
    void Update() { UpdateTweens(); }

    int GetLayoutCount() const { return static_cast<int>(levels.size()); }
    // Null outside 0 .. count - 1.
    GuiLevel* GetLevel(int32_t index) const;
    const std::string& GetPackage() const { return package; }
    // Worked out from the viewport when the first layout is read, then kept.
    int32_t GetScreenFactor();

private:
    std::string package;
    std::vector<std::unique_ptr<GuiLevel>> levels;
    int32_t screenFactor = 0;
};
