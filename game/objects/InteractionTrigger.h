#pragma once
// An invisible place the player can use (type "InteractionTrigger"): while the player stands
// within the sphere around its box and it is the current interaction, its text is shown at the
// top of the screen, and using it fires OnInteract for the level script. Usable from the saddle.
#include "game/objects/InteractionComponent.h"
#include "world/WorldObject.h"

#include <cstdint>

class InteractionTrigger : public WorldObject, public InteractionComponent {
public:
    // Where the shown trigger's text is drawn in the 480-unit screen, and how.
    static constexpr int32_t TextX = 240;
    static constexpr int32_t TextY = 10;
    static constexpr int32_t TextAnchor = 1;
    static constexpr int32_t TextFont = 2;

    explicit InteractionTrigger(const LevelTypeDesc* typeRecord = nullptr)
        : WorldObject(typeRecord) {}
    // No longer the shown trigger.
    ~InteractionTrigger() override;

    const PooledString* GetTypeName() const override;
    void LoadProperties() override;
    // The election; the trigger that is then current becomes the shown trigger.
    void Update(uint32_t elapsedMs) override;
    using InteractionComponent::Update;
    // Fires OnInteract as every component does; the log names the place used.
    void Interact() override;

    // Draws the shown trigger's text while it is still the current interaction.
    static void DrawActiveText();
    static const InteractionTrigger* GetShown() { return shown; }

    const Vec3& GetSize() const { return size; }
    // The text table's index of the text, -1 without one.
    int32_t GetTextIndex() const { return textIndex; }

private:
    Vec3 size;
    // Looked up when drawn, so that a change of language shows the new text.
    int32_t textIndex = -1;

    // The last trigger that was current during its update, or null.
    static inline InteractionTrigger* shown = nullptr;
};
