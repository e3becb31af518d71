/*
 * Shows a background and a spinner from the sprite bank while a level loads. Load chooses between
 * a preset stored by SetPreset and the default background, fetches the sprites and places the
 * spinner; Draw paints them once per call, and Release gives the textures back and forgets the
 * preset. A preset therefore has to be set before the Load it is meant for. Draw and Release do
 * nothing unless Load has run.
 */
#include "gui/LoadingScreen.h"

#include "engine/core/TextTable.h"
#include "gui/GlesSprite.h"
#include "gui/GuiSettings.h"
#include "gui/SpriteBank.h"
#include "gui/SpriteBatch.h"
#include "render/driver/Renderer.h"

// Shared by all instances and written only by Load, so it keeps its last value after Release.
bool LoadingScreen::presetActive = false;

namespace {

constexpr float DefaultScale = 0.5f;
constexpr float SpinnerScale = 0.5f;
constexpr int32_t WideFrame = 2;

// The screens whose background is the wide frame, long side first.
bool IsWideScreen(int32_t width, int32_t height) {
    // Only exact sizes match, in either orientation: 720 x 1280 counts as 1280 x 720, while 1920 x
    // 1080 is not found and gets frame 0.
    static constexpr int32_t Sizes[][2] = {{1024, 552}, {1024, 600}, {1024, 580}, {1196, 720},
                                           {1280, 720}, {1280, 752}, {1280, 800}};
    const int32_t longSide = width > height ? width : height;
    const int32_t shortSide = width > height ? height : width;
    for (const auto& size : Sizes)
        if (size[0] == longSide && size[1] == shortSide) return true;
    return false;
}

// The bank entry, loaded in full resolution from its name when empty.
GlesSprite* EnsureLoaded(SpriteBank& bank, int32_t index) {
    if (GlesSprite* sprite = bank.GetSprite(index)) return sprite;
    return bank.LoadEntry(index, true);
}

// The viewport in virtual units (the game's screen-to-virtual scale).
struct VirtualScreen {
    int32_t width = 0;
    int32_t height = 0;
};

VirtualScreen GetVirtualScreen() {
    Renderer* renderer = GetSpriteRenderer();
    const Rect* viewport = renderer ? renderer->GetViewport() : nullptr;
    if (!viewport) return {};
    const float s = GetGuiSettings().uiPositionScale;
    // Fractions are cut off: at a scale of 0.5 a width of 1281 gives 640. Without a renderer or
    // viewport the size is 0 by 0.
    return {int32_t(float(viewport->Width()) * s), int32_t(float(viewport->Height()) * s)};
}

} // namespace

void LoadingScreen::SetPreset(int32_t index, int32_t presetFrameIndex, int32_t presetX,
                              int32_t presetY, float presetScaleValue) {
    backgroundIndex = index;
    presetFrame = presetFrameIndex;
    x = presetX;
    y = presetY;
    presetScale = presetScaleValue;
}

void LoadingScreen::Load() {
    if (loaded) return;
    loaded = true;
    const GuiSettings& settings = GetGuiSettings();
    // A background index set in advance is the mark of a waiting preset; a negative one selects
    // the default.
    if (backgroundIndex >= 0) {
        presetActive = true;
        scale = presetScale;
        frame = presetFrame;
    } else {
        presetActive = false;
        backgroundIndex = DefaultBackground;
        scale = DefaultScale;
        // Release leaves the position of an earlier preset in place, so it is cleared here.
        x = y = 0;
        frame = IsWideScreen(settings.screenWidth, settings.screenHeight) ? WideFrame : 0;
    }
    SpriteBank* bank = SpriteBank::GetInstance();
    // The screen still counts as loaded without a bank; Draw then counts its calls but paints
    // nothing.
    if (!bank) return;
    background = EnsureLoaded(*bank, backgroundIndex);
    GlesSprite* spinnerSprite = EnsureLoaded(*bank, SpinnerEntry);
    int32_t rx = 0, ry = 0, rw = 0, rh = 0;
    if (spinnerSprite) spinnerSprite->GetFrameRectEx(0, 0, &rx, &ry, &rw, &rh);
    // The rectangle is halved to match SpinnerScale, at which Draw paints the sprite.
    rx /= 2, ry /= 2, rw /= 2, rh /= 2;
    spinner = std::make_unique<SpriteAnimPlayer>(spinnerSprite);
    spinner->SetAnim(presetActive ? 1 : 0, true);
    const VirtualScreen screen = GetVirtualScreen();
    // With a virtual width of 640 and, after halving, rx 0 and rw 40, x becomes 640 + 0 - 20 =
    // 620.
    spinner->SetPosition(float(screen.width + rx - (rw >> 1)),
                         float(screen.height + ry - (rh >> 1)));
}

void LoadingScreen::Draw() {
    if (!loaded) return;
    ++drawCount;
    if (!background) return;
    Renderer* renderer = GetSpriteRenderer();
    // This is true only with a renderer, which is why the resume at the end needs no null check.
    // The early returns come before it, so a suspended override is resumed.
    const bool suspended = renderer && renderer->SuspendColorOverride();
    background->BeginPaint();
    background->SetScale(scale, presetActive ? scale : DefaultScale, 1.0f);
    background->PaintFrameF(frame, float(x), float(y), 0);
    background->Flush();
    SpriteBank* bank = SpriteBank::GetInstance();
    // The spinner's sprite is asked from the bank again on every draw, and the spinner is left out
    // when there is none.
    GlesSprite* spinnerSprite = bank ? bank->GetSprite(SpinnerEntry) : nullptr;
    if (spinner && spinnerSprite) {
        spinnerSprite->BeginPaint();
        spinnerSprite->SetScale(SpinnerScale, SpinnerScale, 1.0f);
        spinner->Update(SpinnerStepMs);
        spinner->DrawAtPosition();
        spinnerSprite->Flush();
        const TextTable* texts = TextTable::GetInstance();
        if (texts && texts->GetLanguage() == CornerPictureLanguage) {
            const Rect* viewport = renderer ? renderer->GetViewport() : nullptr;
            const float width =
                viewport
                    ? float(int32_t(float(viewport->Width()) * GetGuiSettings().uiPositionScale))
                    : 0.0f;
            spinnerSprite->SetScale(SpinnerScale, SpinnerScale, 1.0f);
            spinnerSprite->BeginPaint();
            spinnerSprite->PaintFrameF(CornerPictureFrame, width, 0, 0);
            spinnerSprite->Flush();
        }
    }
    if (suspended) renderer->ResumeColorOverride();
}

void LoadingScreen::Release() {
    if (!loaded) return;
    loaded = false;
    SpriteBank* bank = SpriteBank::GetInstance();
    if (bank) {
        if (background) bank->ReleaseSpriteTextures(backgroundIndex);
        bank->ReleaseSpriteTextures(SpinnerEntry);
        if (backgroundIndex >= 0) bank->FreeSprites(backgroundIndex, backgroundIndex + 1);
    }
    background = nullptr;
    // The index is reset only after the bank calls that need it; from here the next Load takes the
    // default unless a new preset is set.
    backgroundIndex = NoBackground;
    presetFrame = -1;
    spinner.reset();
}
