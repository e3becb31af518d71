/*
 * Creates render items through the System's renderer and gives them their id.
 */
#include "render/driver/RenderItem.h"

#include "engine/core/System.h"
#include "render/driver/Renderer.h"

void RenderItem::Register() {
    // No driver keeps a register of items.
    id = NoRenderItemId;
}

// Returns null when the System or its renderer is missing.
RenderItem* RenderCreateItem() {
    System* system = System::GetInstance();
    Renderer* renderer = system ? system->GetRenderer() : nullptr;
    return renderer ? renderer->CreateRenderItem() : nullptr;
}
