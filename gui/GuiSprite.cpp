/*
 * Shows either a fixed frame or, when the record's animation is 1 or more, a looping animation run
 * by a player. Draw applies this element's scale, rotation and opacity to a sprite borrowed from
 * the bank and then puts the defaults back, so the look does not carry over to the next user of
 * that sprite.
 */
#include "gui/GuiSprite.h"

#include "gui/GlesSprite.h"
#include "gui/InterfaceLevel.h"
#include "gui/SpriteBank.h"
#include "gui/SpritePaintFlag.h"

namespace {

constexpr float HalfScale = 0.5f;

} // namespace

GuiSprite::GuiSprite(const InterfaceLevel* level, int32_t recordIndex)
    : GuiElement(SpriteType, level, recordIndex) {}

void GuiSprite::Init() {
    localX = Word(InterfaceLevel::XWord) * 0.5f;
    localY = Word(InterfaceLevel::YWord) * 0.5f;
    spriteIndex = Word(5);
    frame = Word(InterfaceLevel::SpriteFrameWord);
    animation = Word(InterfaceLevel::SpriteAnimWord);
    // Drops the player of an earlier Init, so a record without an animation falls back to its
    // frame.
    player.reset();
    if (animation >= 1) {
        player = std::make_unique<SpriteAnimPlayer>(GetSprite());
        player->SetAnim(animation, true);
        player->SetPosition(localX, localY);
    }
}

GlesSprite* GuiSprite::GetSprite() const {
    SpriteBank* bank = SpriteBank::GetInstance();
    return bank ? bank->GetSprite(spriteIndex + 1) : nullptr;
}

void GuiSprite::Update(int32_t dtMs, int32_t, int32_t) {
    if (player) player->Update(dtMs);
}

void GuiSprite::SetLocalPosition(float x, float y) {
    localX = x;
    localY = y;
    if (player) player->SetPosition(x, y);
}

// Without a sprite the frame number still changes but the old size stays, whereas SizeToFrame sets
// it to zero.
void GuiSprite::ShowFrameSized(int32_t shown) {
    frame = shown;
    const GlesSprite* sprite = GetSprite();
    if (!sprite) return;
    SpriteRect box{};
    sprite->GetFrameRect(&box, frame, 0, 0, 0, 0, 0);
    width = scaleX * static_cast<float>(box.right - box.left);
    height = scaleY * static_cast<float>(box.bottom - box.top);
}

void GuiSprite::FitToSize(float w, float h) {
    const GlesSprite* sprite = GetSprite();
    if (!sprite) return;
    SpriteRect box{};
    sprite->GetFrameRect(&box, frame, 0, 0, 0, 0, 0);
    const float frameW = static_cast<float>(box.right - box.left);
    const float frameH = static_cast<float>(box.bottom - box.top);
    // An empty frame has nothing to scale.
    if (frameW <= 0 || frameH <= 0) return;
    // Draw halves the scale, so the division uses the half-size frame. Fitting a frame 80 wide
    // into 120 gives 120 / 40 = 3, painted as 80 * 3 * 0.5 = 120, while width becomes 240.
    scaleX = w / (frameW * HalfScale);
    scaleY = h / (frameH * HalfScale);
    scaleZ = 1.0f;
    width = scaleX * frameW;
    height = scaleY * frameH;
}

void GuiSprite::SizeToFrame() {
    const GlesSprite* sprite = GetSprite();
    SpriteRect box{};
    if (sprite) sprite->GetFrameRect(&box, frame, 0, 0, 0, 0, 0);
    width = static_cast<float>(box.right - box.left) * scaleX;
    height = static_cast<float>(box.bottom - box.top) * scaleY;
}

void GuiSprite::Draw(int32_t x, int32_t y) {
    GlesSprite* sprite = GetSprite();
    if (!sprite) return;
    sprite->SetScale(scaleX * HalfScale, scaleY * HalfScale, scaleZ * HalfScale);
    const bool rotated = rotation[0] != 0 || rotation[1] != 0 || rotation[2] != 0;
    if (rotated) sprite->SetRotationVec(rotation);
    const uint32_t flags = rotated ? SpritePaintFlag::Centred : 0;
    if (alpha != 1.0f) sprite->colour = FadedWhite(alpha);
    if (player) {
        // The player paints at the position given by SetLocalPosition, so the x and y offsets, the
        // centring flag and drawnX and drawnY play no part here.
        player->DrawAtPosition();
    } else {
        drawnX = static_cast<float>(x) + localX;
        drawnY = static_cast<float>(y) + localY;
        sprite->PaintFrameF(frame, drawnX, drawnY, flags, 0, 0);
    }
    sprite->SetScale(HalfScale, HalfScale, HalfScale);
    if (rotated) sprite->SetRotationVec(nullptr);
    if (alpha != 1.0f) sprite->colour = GlesSprite::DefaultColour;
}
