/*
 * Turns a render-state block into the queue class that Submit sorts by and into the GL values
 * requested for drawing.
 */
#include "render/driver/RenderState.h"

#include "engine/core/System.h"
#include "render/driver/GpuStateCache.h"
#include "render/driver/RenderStateNames.h"
#include "render/driver/Renderer.h"

int RenderState::GetQueueClass() const {
    // Any blend other than (one, zero) blends, whatever the blending bit says.
    if (srcColor != 1 || dstColor != 0 || srcAlpha != 1 || dstAlpha != 0) return 2;
    // A reference of 0.5 gives class 1; at 1.0 or more the item is queued as opaque although the
    // flag is set.
    if (HasFlag(AlphaTest) && alphaRef < 1.0f) return 1;
    return 0;
}

// Makes no GL call itself: it fills the shared requested record, replacing what the previous block
// asked for. Alpha test, winding and blend equation are not part of what it writes.
void RenderState::Apply() const {
    GpuStateRecord& r = GpuStateCache::requested;
    r.blend = HasFlag(Blending) ? 1 : 0;
    r.srcRgb = BlendFactorToGL(srcColor);
    r.dstRgb = BlendFactorToGL(dstColor);
    r.srcAlpha = BlendFactorToGL(srcAlpha);
    r.dstAlpha = BlendFactorToGL(dstAlpha);
    if (HasFlag(Stencil)) {
        r.stencilTest = 1;
        r.stencilFunc = CompareFuncToGL(stencilFunc);
        r.stencilRef = stencilRef;
        r.stencilMask = stencilMask;
        r.frontPass = StencilOpToGL(frontPass);
        r.frontStencilFail = StencilOpToGL(frontStencilFail);
        r.frontDepthFail = StencilOpToGL(frontDepthFail);
        r.backPass = StencilOpToGL(backPass);
        r.backStencilFail = StencilOpToGL(backStencilFail);
        r.backDepthFail = StencilOpToGL(backDepthFail);
    } else {
        // The other stencil fields keep their earlier values, since they have no effect while the
        // test is off.
        r.stencilTest = 0;
    }
    r.depthTest = HasFlag(DepthTest) ? 1 : 0;
    r.depthWrite = HasFlag(DepthWrite) ? 1 : 0;
    r.depthFunc = CompareFuncToGL(depthFunc);
    r.cull = HasFlag(Culling) ? 1 : 0;
    r.cullFace = CullFaceToGL(cullFace);
}

RenderStateBase* RenderCreateRenderState() {
    System* system = System::GetInstance();
    Renderer* renderer = system ? system->GetRenderer() : nullptr;
    return renderer ? renderer->CreateRenderState() : nullptr;
}
