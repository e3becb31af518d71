/*
 * Turns a sized box into an interaction area with a text on screen. A trigger that holds the
 * player's current interaction after its Update records itself in the shared pointer shown, and
 * DrawActiveText checks that it still holds that place before drawing.
 */
#include "game/objects/InteractionTrigger.h"

#include "engine/core/Log.h"
#include "engine/core/PooledString.h"
#include "engine/core/TextTable.h"
#include "gui/TextRenderer.h"

#include <cmath>

InteractionTrigger::~InteractionTrigger() {
    // DrawActiveText reads the text index through this pointer, so it must not outlive the
    // trigger.
    if (shown == this) shown = nullptr;
}

const PooledString* InteractionTrigger::GetTypeName() const {
    static const PooledString name("InteractionTrigger");
    return &name;
}

void InteractionTrigger::LoadProperties() {
    WorldObject::LoadProperties();
    InteractionComponent::Init(this, true);
    static const PooledString sizeName("Size"), textName("textId");
    size = Vec3();
    GetVec3Property(sizeName, size);
    const Vec3& scale = GetScale();
    size = {size.x * scale.x, size.y * scale.y, size.z * scale.z};
    interactionEnabled = false;
    usableFromSaddle = true;
    // The sphere around the position that holds the box.
    const double hx = double(size.x) / 2.0, hy = double(size.y) / 2.0, hz = double(size.z) / 2.0;
    // A scaled size of 2, 4, 4 has halves 1, 2, 2, so the radius is 3 and its square 9, replacing
    // the default from Init.
    const double r = std::sqrt(hx * hx + hy * hy + hz * hz);
    radius = float(r);
    radiusSq = float(r * r);
    PooledString textKey;
    GetStringProperty(textName, textKey);
    const TextTable* texts = TextTable::GetInstance();
    textIndex = texts ? texts->GetIndexByName(textKey) : -1;
    ReadStateProperties();
    SetUpdating(true);
}

void InteractionTrigger::Update(uint32_t elapsedMs) {
    WorldObject::Update(elapsedMs);
    InteractionComponent::Update();
    // A nearer object updated later in the step can still take the place, so this alone does not
    // decide what is drawn.
    if (GetCurrent() == this) shown = this;
}

void InteractionTrigger::Interact() {
    const PooledString* name = GetName();
    LogPrintf("InteractionTrigger: %s used", name ? name->c_str() : "");
    InteractionComponent::Interact();
}

void InteractionTrigger::DrawActiveText() {
    if (!shown || GetCurrent() != shown) return;
    const TextTable* texts = TextTable::GetInstance();
    const char* text = texts ? texts->GetText(shown->textIndex) : nullptr;
    TextRenderer* renderer = TextRenderer::GetInstance();
    if (!text || !renderer) return;
    renderer->DrawString(text, TextX, TextY, TextAnchor, TextFont, 0, 0, 0);
}
