#pragma once
// The loading screen: a full-screen background from the sprite bank (entry 3, or a preset the
// map menu sets before a fast travel) and a spinner near the bottom-right corner, drawn while a
// level loads.
#include "engine/core/InstanceHolder.h"
#include "gui/SpriteAnimPlayer.h"

#include <cstdint>
#include <memory>

class GlesSprite;

class LoadingScreen : public InstanceHolder<LoadingScreen> {
public:
    static constexpr int32_t DefaultBackground = 3;
    static constexpr int32_t SpinnerEntry = 4;
    static constexpr int32_t NoBackground = -1;
    // The spinner advances this much per drawn frame, whatever the real frame time.
    static constexpr int32_t SpinnerStepMs = 30;
    static constexpr int32_t CornerPictureFrame = 24;
    static constexpr int32_t CornerPictureLanguage = 8;

    LoadingScreen() = default;
    ~LoadingScreen() { Release(); }
    LoadingScreen(const LoadingScreen&) = delete;
    LoadingScreen& operator=(const LoadingScreen&) = delete;

    void SetPreset(int32_t index, int32_t frame, int32_t x, int32_t y, float scale);
    void Load();
    void Draw();
    void Release();
    bool IsShowing(int32_t index) const { return backgroundIndex == index; }

    bool IsLoaded() const { return loaded; }
    int GetDrawCount() const { return drawCount; }
    int32_t GetFrame() const { return frame; }
    float GetScale() const { return scale; }
    const SpriteAnimPlayer* GetSpinner() const { return spinner.get(); }
    static bool IsPresetActive() { return presetActive; }

private:
    bool loaded = false;
    int drawCount = 0;
    int32_t frame = 0;
    float scale = 0.5f;
    GlesSprite* background = nullptr; // the bank's
    std::unique_ptr<SpriteAnimPlayer> spinner;
    int32_t backgroundIndex = NoBackground;
    int32_t presetFrame = -1;
    int32_t x = 0;
    int32_t y = 0;
    float presetScale = 1.0f;
    static bool presetActive;
};
