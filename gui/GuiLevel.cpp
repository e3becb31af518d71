/*
 * Loads a HUD layout, draws its records and advances their animations. Each record has pristine
 * words, which Parse adjusts while loading, and working words, which drawing, animation and touch
 * zones use and the restore methods set back. Positions and sizes are stored in half units, so
 * drawing halves them. The sprites come from a shared bank, which is why a sprite's state is set
 * just before painting and reset afterwards.
 */
#include "gui/GuiLevel.h"

#include "gui/Font.h"
#include "gui/GlesSprite.h"
#include "gui/GuiSettings.h"
#include "gui/GuiTextBox.h"
#include "gui/SpriteBank.h"
#include "gui/SpriteBatch.h"
#include "gui/SpriteClip.h"
#include "gui/SpriteTween.h"
#include "gui/TextLayout.h"
#include "gui/TextRenderer.h"
#include "gui/TouchManager.h"
#include "render/driver/Renderer.h"

#include <algorithm>

namespace {

constexpr float HalfScale = 0.5f;
constexpr int32_t ClipXWord = 22;
constexpr int32_t ClipYWord = 23;
constexpr int32_t ClipWWord = 24;
constexpr int32_t ClipHWord = 25;
constexpr int32_t RedWord = 8;
constexpr int32_t GreenWord = 9;
constexpr int32_t BlueWord = 10;
constexpr int16_t TweenedInFile = 1;
constexpr uint32_t OpaqueWhite = 0xFFFFFFFFu;

// Neither Draw nor the record drawing below consults this switch; it takes effect where callers
// test IsHudEnabled.
bool hudEnabled = true;

int32_t Half(int16_t word) {
    return static_cast<int32_t>(word * HalfScale);
}

struct Stretch {
    int32_t width, height;
    float factor;
};

constexpr Stretch Stretches[] = {
    {960, 540, 1.04f},  {854, 480, 1.04f},  {1280, 720, 1.04f}, {1024, 580, 1.04f},
    {1196, 720, 1.02f}, {800, 480, 1.02f},  {1024, 600, 1.02f}, {1280, 752, 1.02f},
    {1280, 800, 1.01f}, {1024, 552, 1.06f},
};

uint32_t WhiteWithAlpha(int16_t alpha) {
    return (static_cast<uint32_t>(alpha) & 0xFF) << 24 | 0x00FFFFFFu;
}

// Moves the point along one side of a text box by its alignment: 1 centre, 2 the far side;
// any other value keeps the near side.
void Align(int16_t alignment, int32_t size, int32_t centre, int32_t far, int32_t* at,
           int32_t* anchor) {
    // From 20 with size 100, alignment 1 gives 70 and alignment 2 gives 120. The flag is or-ed in,
    // so both directions can share one anchor, which the caller has to clear first.
    if (alignment == 1) {
        *at += size / 2;
        *anchor |= centre;
    } else if (alignment == 2) {
        *at += size;
        *anchor |= far;
    }
}

// A record's sprite word n names bank entry n + 1.
GlesSprite* BankSprite(int16_t index) {
    SpriteBank* bank = SpriteBank::GetInstance();
    return bank ? bank->GetSprite(index + 1) : nullptr;
}

} // namespace

void SetHudEnabled(bool on) {
    hudEnabled = on;
}

bool IsHudEnabled() {
    return hudEnabled;
}

// Constructor and destructor are defined here because the header only forward-declares
// SpriteTween, and the unique_ptrs in tweens need the full type to destroy it.
GuiLevel::GuiLevel() = default;

GuiLevel::~GuiLevel() = default;

bool GuiLevel::Parse(Stream& stream, int32_t screenFactor) {
    const bool whole = InterfaceLevel::Parse(stream);
    // This step and the next change the pristine words, so RestoreAll must follow them to carry
    // the changes into the working words. They run even if the base parse returned false.
    AdaptToScreen(screenFactor);
    AttachTweens();
    RestoreAll();
    return whole;
}

void GuiLevel::AdaptToScreen(int32_t factor) {
    for (int32_t r = 0; r < GetRecordCount(); ++r) {
        if (GetType(r) != FilledRectRecord) continue;
        // With factor 2 a width word of 100 becomes 200, which GetFilledRect halves to 100 pixels.
        // The product has to fit in 16 bits.
        for (int32_t w : {XWord, YWord, WidthWord, HeightWord})
            SetPristineWord(r, w, static_cast<int16_t>(GetPristineWord(r, w) * factor));
    }
}

void GuiLevel::AttachTweens() {
    tweens.clear();
    // The loaded tween word is a yes-or-no mark, replaced here by an index into tweens or by -1.
    // Records are walked from the last one, so if 2 and 5 are tweened, 5 gets index 0 and 2 gets
    // 1. A second run would mistake the indices for marks, so this belongs right after loading.
    for (int32_t r = GetRecordCount() - 1; r >= 0; --r) {
        if (GetType(r) != SpriteRecordType) continue;
        if (GetPristineWord(r, TweenWord) != TweenedInFile) {
            SetPristineWord(r, TweenWord, NoTween);
            continue;
        }
        SetPristineWord(r, TweenWord, static_cast<int16_t>(tweens.size()));
        auto tween = std::make_unique<SpriteTween>();
        tween->Init(BankSprite(GetPristineWord(r, SpriteWord)), GetPristineWord(r, AnimWord),
                    GetPristineWord(r, FrameWord),
                    static_cast<float>(Half(GetPristineWord(r, XWord))),
                    static_cast<float>(Half(GetPristineWord(r, YWord))));
        tweens.push_back(std::move(tween));
    }
}

void GuiLevel::Draw() {
    for (int32_t r = 0; r < GetRecordCount(); ++r) {
        if (GetType(r) == SpriteRecordType && GetWord(r, VisibleWord) != 0)
            DrawRecordEx(r, 0, 0, WhiteWithAlpha(GetWord(r, AlphaWord)), 1.0f);
        else if (GetType(r) == FilledRectRecord && GetWord(r, RectVisibleWord) != 0)
            DrawFilledRect(r);
    }
}

void GuiLevel::DrawRecord(int32_t record, float x, float y) {
    DrawRecordEx(record, x, y, WhiteWithAlpha(GetWord(record, AlphaWord)), 1.0f);
}

float GuiLevel::WideStretch(int32_t width, int32_t height) {
    for (const Stretch& s : Stretches)
        if ((s.width == width && s.height == height) || (s.width == height && s.height == width))
            return s.factor;
    return 1.0f;
}

void GuiLevel::DrawRecordEx(int32_t r, float x, float y, uint32_t colour, float scale) {
    GlesSprite* sprite = BankSprite(GetWord(r, SpriteWord));
    if (!sprite) return;
    const bool clip = GetWord(r, ClipWord) != 0;
    if (clip)
        SetClipRectXYWH(Half(GetWord(r, ClipXWord)), Half(GetWord(r, ClipYWord)),
                        Half(GetWord(r, ClipWWord)), Half(GetWord(r, ClipHWord)));
    if (GetWord(r, BlendWord) != 0) sprite->SetBlendMode(GetWord(r, BlendWord));
    // A negative texture word keeps the sprite's current texture. That texture is saved because
    // the sprite is shared with other users of the bank.
    const int32_t texture = sprite->currentTexture;
    if (GetWord(r, TextureWord) >= 0) sprite->currentTexture = GetWord(r, TextureWord);
    sprite->colour = colour;
    const float s = scale * HalfScale;
    const GuiSettings& settings = GetGuiSettings();
    const float sx =
        r == StretchedRecord ? WideStretch(settings.screenWidth, settings.screenHeight) : 1.0f;
    sprite->SetScale(sx * s, s, s);
    const int16_t tween = GetWord(r, TweenWord);
    const int16_t anim = GetWord(r, AnimWord);
    // A tweened record is drawn by its tween, which is not given x or y, so the caller's offset
    // has no effect on it.
    if (tween >= 0 && tween < GetTweenCount()) {
        tweens[tween]->Draw();
    } else {
        const float px = x + GetWord(r, XWord) * HalfScale;
        const float py = y + GetWord(r, YWord) * HalfScale;
        // With a negative animation word, the frame word is a frame of the sprite; otherwise it
        // counts within the animation, whose number is the word without its flags: 0x203 gives 3.
        if (anim < 0)
            sprite->PaintFrameF(GetWord(r, FrameWord), px, py, 0);
        else
            sprite->PaintAnimFrameF(anim & ~(HoldLastFlag | HideAtEndFlag), GetWord(r, FrameWord),
                                    px, py, 0);
    }
    sprite->currentTexture = texture;
    sprite->colour = OpaqueWhite;
    sprite->SetBlendMode(0);
    if (clip) ClearClipRect();
    sprite->SetScale(HalfScale, HalfScale, HalfScale);
}

Rect GuiLevel::GetFilledRect(int32_t r) const {
    const float left = GetWord(r, XWord) * HalfScale;
    const float top = GetWord(r, YWord) * HalfScale;
    // The right and bottom edges come from the unrounded sums, so that neighbours meet: left 3 and
    // width 3 give 1.5 + 1.5 = 3, not 1 + 1 = 2.
    return Rect{static_cast<int32_t>(left), static_cast<int32_t>(top),
                static_cast<int32_t>(left + GetWord(r, WidthWord) * HalfScale),
                static_cast<int32_t>(top + GetWord(r, HeightWord) * HalfScale)};
}

uint32_t GuiLevel::GetFilledColour(int32_t r) const {
    // The mask stops a negative word's sign bits from spilling into the other channels: -1 gives
    // 255.
    auto byte = [&](int32_t word) { return static_cast<uint32_t>(GetWord(r, word)) & 0xFF; };
    return byte(RectAlphaWord) << 24 | byte(RedWord) << 16 | byte(GreenWord) << 8 | byte(BlueWord);
}

void GuiLevel::DrawFilledRect(int32_t r) {
    Renderer* renderer = GetSpriteRenderer();
    if (!renderer) return;
    const uint32_t colour = GetFilledColour(r);
    renderer->FillRect(GetFilledRect(r), colour);
}

void GuiLevel::UpdateAnimations() {
    for (int32_t r = 0; r < GetRecordCount(); ++r)
        if (GetType(r) == SpriteRecordType && GetWord(r, AnimWord) >= 0) Animate(r);
}

void GuiLevel::Animate(int32_t r) {
    const int16_t word = GetWord(r, AnimWord);
    const int16_t flag = (word & HoldLastFlag)    ? HoldLastFlag
                         : (word & HideAtEndFlag) ? HideAtEndFlag
                                                  : 0;
    const int32_t anim = word & ~flag;
    const GlesSprite* sprite = BankSprite(GetWord(r, SpriteWord));
    // A missing sprite counts as length 0, so the return below also guards the later sprite call
    // and the modulo by count.
    const int32_t count = sprite ? sprite->GetAnimLength(anim) : 0;
    // An animation without anim-frames does not run.
    if (count <= 0) return;
    const int16_t frame = GetWord(r, FrameWord);
    const auto ticks = static_cast<int16_t>(GetWord(r, TicksWord) + 1);
    // A flagged animation finishes on the first tick that finds it on its last frame, without
    // waiting out that frame's time. Hiding changes just the working word, so RestoreWord can undo
    // it.
    if (flag != 0 && frame >= count - 1) {
        SetWord(r, FinishedWord, 1);
        if (flag == HideAtEndFlag) SetWord(r, VisibleWord, 0);
        SetWord(r, TicksWord, ticks);
        return;
    }
    // A frame time of 3 keeps the frame for three ticks: counts 1 and 2 are stored, and the third
    // moves on and starts from 0. An unflagged animation wraps from its last frame to 0.
    if (ticks < sprite->GetAnimFrameTime(anim, frame)) {
        SetWord(r, TicksWord, ticks);
        return;
    }
    SetWord(r, FrameWord, static_cast<int16_t>((frame + 1) % count));
    SetWord(r, TicksWord, 0);
}

void GuiLevel::UpdateTweens() {
    for (const std::unique_ptr<SpriteTween>& tween : tweens) tween->Update(true);
}

void GuiLevel::RegisterTouchZones(bool add) {
    TouchManager* touches = TouchManager::GetInstance();
    if (!touches) return;
    for (int32_t r = 0; r < GetRecordCount(); ++r) {
        if (GetType(r) != TouchZoneRecord || GetWord(r, ZoneKeyWord) < 0) continue;
        const auto left = static_cast<float>(Half(GetWord(r, XWord)));
        const auto top = static_cast<float>(Half(GetWord(r, YWord)));
        const TouchRect rect{left, top, left + Half(GetWord(r, WidthWord)),
                             top + Half(GetWord(r, HeightWord))};
        const int32_t key = GetWord(r, ZoneKeyWord);
        // Removing an existing zone first keeps repeated calls from registering it twice. Zones
        // are looked up by rectangle and key, so remove a record's zone before changing its
        // position or size words.
        if (touches->FindKeyZone(rect, key)) touches->RemoveKeyZone(rect, key);
        if (add) touches->AddKeyZone(rect, key);
    }
}

void GuiLevel::RestorePosition(int32_t record) {
    RestoreWord(record, XWord);
    RestoreWord(record, YWord);
}

void GuiLevel::RestorePositions() {
    for (int32_t r = 0; r < GetRecordCount(); ++r) RestorePosition(r);
}

void GuiLevel::GetSpriteInfo(int32_t r, int32_t* index, int32_t* frame, int32_t* x,
                             int32_t* y) const {
    *index = GetWord(r, SpriteWord);
    *frame = GetWord(r, FrameWord);
    GetPosition(r, x, y);
}

GlesSprite* GuiLevel::GetRecordSprite(int32_t r) const {
    return BankSprite(GetWord(r, SpriteWord));
}

// Drops the fraction that drawing keeps: an X word of 15 gives 7 here, while DrawRecordEx paints
// at 7.5.
void GuiLevel::GetPosition(int32_t r, int32_t* x, int32_t* y) const {
    *x = Half(GetWord(r, XWord));
    *y = Half(GetWord(r, YWord));
}

SpriteTween* GuiLevel::GetTween(int32_t r) const {
    const int16_t tween = GetWord(r, TweenWord);
    return tween >= 0 && tween < GetTweenCount() ? tweens[tween].get() : nullptr;
}

int32_t GuiLevel::WrapAndDrawText(const char* text, int32_t r) {
    TextRenderer* renderer = TextRenderer::GetInstance();
    if (!renderer || !text) return 0;
    TextLayout layout;
    renderer->WrapText(text, Half(GetWord(r, WidthWord)), &layout,
                       GuiTextBox::FontOfMode(GetWord(r, FontWord)), true, WrapLinesPerPage);
    DrawTextInBox(text, r, &layout);
    return layout.totalHeight;
}

void GuiLevel::GetTextAnchor(int32_t r, int32_t* x, int32_t* y, int32_t* anchor) const {
    const int32_t w = Half(GetWord(r, WidthWord));
    const int32_t h = Half(GetWord(r, HeightWord));
    *x = Half(GetWord(r, XWord));
    *y = Half(GetWord(r, YWord));
    *anchor = 0;
    Align(GetWord(r, VAlignWord), h, TextAnchor::VCenter, TextAnchor::Bottom, y, anchor);
    Align(GetWord(r, HAlignWord), w, TextAnchor::HCenter, TextAnchor::Right, x, anchor);
}

void GuiLevel::DrawTextInBox(const char* text, int32_t r, const TextLayout* layout) {
    TextRenderer* renderer = TextRenderer::GetInstance();
    if (!text || !renderer) return;
    int32_t x = 0, y = 0, anchor = 0;
    GetTextAnchor(r, &x, &y, &anchor);
    const int32_t fontIndex = GuiTextBox::FontOfMode(GetWord(r, FontWord));
    Font* font = renderer->GetFont(fontIndex);
    if (!font) return;
    // The font belongs to the renderer and serves other texts too, so its colour and alpha are
    // saved here and put back after drawing.
    const int32_t colour = font->GetColor();
    const int32_t alpha = font->GetAlpha();
    font->SetAlpha(GetWord(r, TextAlphaWord));
    font->SetColor(std::clamp<int32_t>(GetWord(r, TextColourWord), 0, MaxTextColour));
    // The height passed on is the smaller of box and text: a box of 40 with 60 of wrapped text
    // passes 40.
    if (layout)
        renderer->DrawWrappedText(
            text, x, y, std::min<int32_t>(Half(GetWord(r, HeightWord)), layout->totalHeight),
            anchor, layout, fontIndex, 0, layout->lineCount, true);
    else
        renderer->DrawString(text, x, y, anchor, fontIndex, 0, 0, 1);
    font->SetAlpha(alpha);
    font->SetColor(colour);
}
