#pragma once
// One frame or one looping animation of an interface sprite at a fixed place of a menu page,
// with its own opacity, scale and rotation. Menus set the public look fields directly.
#include "gui/GuiElement.h"
#include "gui/SpriteAnimPlayer.h"

#include <memory>

class GlesSprite;

class GuiSprite : public GuiElement {
public:
    explicit GuiSprite(const InterfaceLevel* layout = nullptr, int32_t recordIndex = RuntimeIndex);

    void Init() override;
    void Update(int32_t dtMs, int32_t x, int32_t y) override;
    void Draw(int32_t x, int32_t y) override;
    float GetX() const override { return localX; }
    float GetY() const override { return localY; }
    float GetContentWidth() const override { return width; }
    float GetHeight() const override { return height; }
    // The operation after the common ones: moves the sprite, and its animation with it.
    virtual void SetLocalPosition(float x, float y);

    // Bank entry spriteIndex + 1, or null.
    GlesSprite* GetSprite() const;
    // Shows the frame and takes its size: the frame's bounding rectangle times the scale.
    void ShowFrameSized(int32_t shown);
    // Scales the frame so that its half-size painting fills w x h.
    void FitToSize(float w, float h);
    // Takes the size of the frame's rectangle times the scale; 0 x 0 without that frame.
    void SizeToFrame();
    const SpriteAnimPlayer* GetPlayer() const { return player.get(); }
    int32_t GetSpriteIndex() const { return spriteIndex; }
    // Paints bank entry index + 1 from now on.
    void SetSpriteIndex(int32_t index) { spriteIndex = index; }
    float GetDrawnX() const { return drawnX; }
    float GetDrawnY() const { return drawnY; }

    int32_t frame = 0;
    float alpha = 1.0f;
    float scaleX = 1.0f, scaleY = 1.0f, scaleZ = 1.0f;
    float rotation[3] = {0, 0, 0};

private:
    float drawnX = 0, drawnY = 0;
    float localX = 0, localY = 0;
    float width = 0, height = 0;
    int32_t spriteIndex = 0;
    int32_t animation = 0;
    std::unique_ptr<SpriteAnimPlayer> player;
};
