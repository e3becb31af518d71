#pragma once
// A map icon definition (type "mapIcon"): the animated icon of the interface sprites that the
// map view draws for whatever links to it. Its animation runs only while something draws it.
#include "world/Entity.h"

#include <cstdint>
#include <memory>

class SpriteAnimPlayer;

class MapIcon : public Entity {
public:
    // The interface sprite of the icons, in the sprite bank.
    static constexpr int32_t IconSprite = 1;
    // The animation of icon kind 2, and of every other kind.
    static constexpr int32_t SpecialKind = 2;
    static constexpr int32_t SpecialAnimation = 1;
    static constexpr int32_t DefaultAnimation = 40;
    // The interface sprite's scale for its other users.
    static constexpr float SharedScale = 0.5f;

    explicit MapIcon(const LevelTypeDesc* typeRecord = nullptr);
    ~MapIcon() override;

    void LoadProperties() override;
    const PooledString* GetTypeName() const override;
    int GetTypeIndex() const override { return typeIndex; }
    // Advances the animation by one logic step and draws its frame at (x, y) with the scale,
    // leaving the sprite at the shared scale.
    void PlaceMapIcon(int x, int y, float scale) override;

    static int32_t AnimationOf(int32_t kind) {
        return kind == SpecialKind ? SpecialAnimation : DefaultAnimation;
    }
    int32_t GetIconKind() const { return iconKind; }
    const SpriteAnimPlayer* GetPlayer() const { return player.get(); }

    static inline int32_t typeIndex = 0;

private:
    int32_t iconKind = 0;
    std::unique_ptr<SpriteAnimPlayer> player;
};
