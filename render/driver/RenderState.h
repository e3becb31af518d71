#pragma once
// The OpenGL ES 2.0 render-state block.
#include "render/driver/RenderStateBase.h"

class RenderState : public RenderStateBase {
public:
    int GetQueueClass() const override;
    void Apply() const override;
    int QueryReserved() const override { return 0; }
};

// A new block from the system's renderer, owned by the caller; null without a renderer.
RenderStateBase* RenderCreateRenderState();
