// The GLES2 renderer's render queue: submission into the three queues, flushing, the
// post-effect chain, the colour override and the immediate rectangle.
#include "render/driver/GLES2Renderer.h"

#include "render/driver/GeometryBuffer.h"
#include "render/driver/PostEffect.h"
#include "render/driver/RenderItem.h"
#include "render/driver/RenderStateBase.h"
#include "render/driver/RenderStateNames.h"
#include "render/driver/RenderTargetBase.h"
#include "render/driver/UniformSemantic.h"
#include "render/effects/CompiledProgram.h"
#include "render/effects/ShaderPass.h"
#include "render/effects/ShaderProgram.h"
#include "render/effects/Technique.h"
#include "scene/graph/CameraNode.h"

#include <algorithm>
#include <cmath>

namespace {

// The numbers match what RenderState::GetQueueClass returns, which Submit switches on.
enum QueueClass { QueueOpaque = 0, QueueAlphaTested = 1, QueueBlended = 2 };

constexpr uint32_t OpaqueAlpha = 0xFFu;
// The effect-target size that follows the viewport.
constexpr TargetSize ViewportSized{0, 0};

// Writes an int semantic value clamped into its range, bumping its counter when it changes.
void WriteInt(ShaderParamValue& value, int32_t x) {
    // The clamp comes before the comparison: with a range of 0 to 4 and 4 stored, writing 9
    // becomes 4 and the counter stays as it is.
    x = std::clamp(x, value.IntMin(), value.IntMax());
    if (value.IntValue() == x) return;
    value.SetRawInt(x);
    ++value.changeCount;
}

// Widening to double before subtracting keeps small differences between large coordinates.
double DistanceBetween(const Vec3& a, const Vec3& b) {
    const double dx = double(a.x) - b.x, dy = double(a.y) - b.y, dz = double(a.z) - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

} // namespace

RenderItem* GLES2Renderer::CreateRenderItem() {
    return new RenderItem();
}

// Writes the values that describe this item and pass into the shared semanticValues. Submit calls
// it just before FindFlavor reads them, so the values of one item are overwritten by the next.
void GLES2Renderer::PrepareItemParameters(RenderItem* item, int passIndex) {
    PrepareLights();
    std::vector<ShaderParamValue>& values = semanticValues;
    WriteInt(values[SemanticDLightCount], Lights().directional.count);
    WriteInt(values[SemanticPLightCount], Lights().point.count);
    WriteInt(values[SemanticFogEnabled], fogEnabled);
    const Material* material = item->GetMaterial();
    const size_t pass = static_cast<size_t>(passIndex);
    // A pass beyond the material's sampler lists counts as having no textures.
    const size_t textures =
        material && pass < material->passSamplers.size() ? material->passSamplers[pass].size() : 0;
    WriteInt(values[SemanticMaterialTextureCount], static_cast<int32_t>(textures));
    const GeometryBuffer* geometry = item->GetGeometry();
    WriteInt(values[SemanticMeshHasNormals], geometry && geometry->GetNormals() ? 1 : 0);
    WriteInt(values[SemanticMeshHasColors], geometry && geometry->GetColors() ? 1 : 0);
    WriteInt(values[SemanticMeshLod], item->lod);
    WriteInt(values[SemanticMeshRimLight], item->rimLight ? 1 : 0);
    const Technique* technique = material ? material->GetTechnique() : nullptr;
    const ShaderPass* shaderPass = technique ? technique->GetPass(uint32_t(passIndex)) : nullptr;
    // Uses item->distance, so Submit must have measured it already.
    WriteInt(values[SemanticShaderLod], shaderPass ? shaderPass->LodLevel(item->distance) : 0);
}

// Queues one entry per pass and draws nothing yet. An item without a material or technique is
// ignored. The entries hold the bare item pointer, so the item must stay alive until the next
// FlushQueue.
void GLES2Renderer::Submit(RenderItem* item) {
    Material* material = item ? item->GetMaterial() : nullptr;
    Technique* technique = material ? material->GetTechnique() : nullptr;
    if (!technique) return;
    // The smaller count keeps p valid for both the material's render states and the technique's
    // passes.
    const uint32_t passes = std::min(material->GetPassCount(), technique->GetPassCount());
    // Without a camera, distances are measured from a default Vec3.
    const Vec3 eye = camera ? camera->GetWorldPosition() : Vec3{};
    for (uint32_t p = 0; p < passes; ++p) {
        const int queueClass = material->GetRenderState(p)->GetQueueClass();
        // Marked inside the loop, so an item with no passes is not left marked: DrawQueue clears
        // the marks only through queued entries.
        item->queued = true;
        if (GeometryBuffer* geometry = item->GetGeometry()) geometry->MarkInUse(true);
        item->distance = static_cast<float>(DistanceBetween(eye, *item->GetPosition()));
        PrepareItemParameters(item, int(p));
        ShaderProgram* program = technique->GetPass(p)->Program();
        // The program is chosen now, from the semantic values of this moment; changing them later
        // does not affect an entry already queued.
        CompiledProgram* compiled =
            program ? program->FindFlavor(material->passValues[p], semanticValues) : nullptr;
        const QueueEntry entry{item, compiled, int(p)};
        switch (queueClass) {
        case QueueOpaque:
            programQueue.push_back(entry);
            break;
        case QueueAlphaTested:
            nearQueue.push_back(entry);
            break;
        case QueueBlended:
            farQueue.push_back(entry);
            break;
        default:
            break;
        }
    }
}

// Draws the entries in their present order and releases the marks that Submit set. Emptying the
// queue at the end drops the item pointers, so the items may be deleted afterwards.
void GLES2Renderer::DrawQueue(RenderQueue& queue) {
    for (const QueueEntry& entry : queue) {
        DrawQueueEntry(entry.item, entry.program, entry.passIndex);
        entry.item->queued = false;
        if (GeometryBuffer* geometry = entry.item->GetGeometry()) geometry->MarkInUse(false);
    }
    queue.clear();
}

// Draws the three queues in a fixed order: opaque, alpha-tested, blended. Blended items come last
// because they mix with what is already in the target.
void GLES2Renderer::FlushQueue() {
    ++flushCount;
    auto byProgram = [](const QueueEntry& a, const QueueEntry& b) {
        return std::less<const CompiledProgram*>()(a.program, b.program);
    };
    // Sorting by program address puts draws with the same program next to each other; std::less
    // gives a valid order even for unrelated pointers.
    if (sortProgramQueue) std::sort(programQueue.begin(), programQueue.end(), byProgram);
    DrawQueue(programQueue);
    // Nearest first, so that near surfaces can hide far ones by depth: distances 20 and 5 are
    // drawn as 5, 20. Equal distances are grouped by program.
    std::sort(nearQueue.begin(), nearQueue.end(), [&](const QueueEntry& a, const QueueEntry& b) {
        if (a.item->distance != b.item->distance) return a.item->distance < b.item->distance;
        return byProgram(a, b);
    });
    DrawQueue(nearQueue);
    // Farthest first, as blending needs: distances 5 and 20 are drawn as 20, 5.
    std::sort(farQueue.begin(), farQueue.end(), [&](const QueueEntry& a, const QueueEntry& b) {
        if (a.item->distance != b.item->distance) return a.item->distance > b.item->distance;
        return byProgram(a, b);
    });
    DrawQueue(farQueue);
}

// The flush comes before the switch, so items already queued are drawn under the setting they were
// submitted with. The result is true only if this call did the suspending, which tells a nested
// caller whether it is the one to resume.
bool GLES2Renderer::SuspendColorOverride() {
    FlushQueue();
    if (overrideSuspended) return false;
    overrideSuspended = true;
    return true;
}

bool GLES2Renderer::ResumeColorOverride() {
    FlushQueue();
    if (!overrideSuspended) return false;
    overrideSuspended = false;
    return true;
}

void GLES2Renderer::ActivateEffectTarget(RenderTargetBase* target, const std::string& format) {
    if (!target) return;
    // Created on first use; once the target has a colour texture, the format argument is no longer
    // looked at.
    if (!target->ColorTexture()) target->Create(target->name, format, ViewportSized);
    SetActiveRenderTarget(target);
}

void GLES2Renderer::BeginPostEffects(PostEffect* first, const Rect& /*area*/) {
    postEffectCurrent = first;
    pingIndex = 0;
    // Read before the effect target is activated, because the last effect draws into the target
    // that was active here.
    postEffectFinal = activeTarget;
    ActivateEffectTarget(effectTargets[0], first ? first->targetFormat : std::string());
}

// Draws the chain begun by BeginPostEffects, switching between the two effect targets. With three
// effects, the scene goes to target 0, the first effect draws to target 1, the second to target 0
// and the last to the saved final target. The chain pointer ends as null, so another call without
// a new begin applies no effect.
void GLES2Renderer::ApplyPostEffects() {
    // Whatever is still queued belongs to the scene and must be drawn before the target changes.
    FlushQueue();
    // Sorting by program address could swap the passes of an effect; unsorted, opaque passes are
    // drawn in the order submitted.
    sortProgramQueue = false;
    RenderItem item;
    item.SetGeometry(quadGeometry);
    item.Register();
    if (postEffectCurrent) item.SetMaterial(&postEffectCurrent->material);
    while (postEffectCurrent) {
        pingIndex = pingIndex == 0 ? 1 : 0;
        if (!postEffectCurrent->next)
            SetActiveRenderTarget(postEffectFinal);
        else
            ActivateEffectTarget(effectTargets[pingIndex], postEffectCurrent->targetFormat);
        Submit(&item);
        // Flushed for each effect, because the one item on the stack gets the next effect's
        // material and the next target is about to be set.
        FlushQueue();
        postEffectCurrent = postEffectCurrent->next;
        if (postEffectCurrent) item.SetMaterial(&postEffectCurrent->material);
    }
    sortProgramQueue = true;
}

// Draws at once rather than queuing: suspending the override flushes earlier items, so the
// rectangle comes after them. Inverted rectangles are rejected, while one of zero width or height
// passes the test.
void GLES2Renderer::FillRect(const Rect& rect, const uint32_t& colour) {
    if (rect.right < rect.left || rect.bottom < rect.top || !rectItem || !rectGeometry) return;
    const bool suspended = SuspendColorOverride();
    if (ownMaterial.color != colour) {
        ownMaterial.color = colour;
        ownMaterial.id = NoMaterialId;
    }
    // The top byte is the alpha: 0x80FF0000 shifted right by 24 gives 0x80, which is below 0xFF,
    // so pass 0 is set to blend.
    if ((colour >> 24) < OpaqueAlpha && ownMaterial.GetPassCount() > 0) {
        ownMaterial.GetRenderState(0)->SetBlending(BlendSrcAlpha, BlendInvSrcAlpha);
        ownMaterial.id = NoMaterialId;
    }
    rectItem->SetMaterial(&ownMaterial);
    const float l = float(rect.left), t = float(rect.top), r = float(rect.right),
                b = float(rect.bottom);
    // The buffer keeps client-side positions by pointer: they live in the renderer.
    const float corners[16] = {r, b, 0, 0, r, t, 0, 0, l, b, 0, 0, l, t, 0, 0};
    std::copy(corners, corners + 16, rectCorners);
    rectGeometry->primitive = GeometryBuffer::Triangles;
    rectGeometry->topology = GeometryBuffer::Strip;
    // Four corners as a strip make two triangles: right bottom, right top, left bottom, then left
    // top.
    rectGeometry->drawCount = 4;
    rectGeometry->SetPositions(rectCorners);
    rectGeometry->ClearChanged();
    Submit(rectItem.get());
    FlushQueue();
    // Resumed only if this call suspended it, so a caller that had already suspended the override
    // keeps it so.
    if (suspended) ResumeColorOverride();
}

// Both ends must project to the screen; if either fails, nothing is drawn, not even the visible
// part.
bool GLES2Renderer::DrawLine3D(const Vec3& from, const Vec3& to, int colour) {
    ScreenPoint a, b;
    if (!camera || !camera->WorldToScreen(from, a) || !camera->WorldToScreen(to, b)) return false;
    return DrawLine2D(a, b, colour);
}
