/*
 * Holds the single set of vertex arrays that sprites fill, and draws them as textured quads.
 * InitSpriteBatch allocates the arrays and prepares the index pattern, then creates the GPU
 * objects if there is a renderer. Callers write through the array getters and pass the number of
 * vertices used to DrawSpriteBatch, which sets blend mode and texture on the shared material and
 * submits one item. Without a renderer the arrays can still be filled and draws are still counted.
 */
#include "gui/SpriteBatch.h"

#include "engine/core/System.h"
#include "render/driver/GeometryBuffer.h"
#include "render/driver/Material.h"
#include "render/driver/MaterialParameter.h"
#include "render/driver/RenderItem.h"
#include "render/driver/RenderStateBase.h"
#include "render/driver/RenderStateNames.h"
#include "render/driver/Renderer.h"

#include <memory>
#include <vector>

namespace {

constexpr const char* TechniqueName = "_default2d.xml";
constexpr int32_t IndicesPerQuad = 6;
// Quad k uses vertices 4k + 0, 3, 1, 0, 2, 3: triangles (0, 3, 1) and (0, 2, 3).
constexpr uint16_t QuadPattern[IndicesPerQuad] = {0, 3, 1, 0, 2, 3};
// Every array stays in client memory: the quads change every frame.
constexpr int ClientPositions = 1, ClientNormals = 1, ClientColors = 1, ClientTexCoords = 1,
              ClientIndices = 1;
constexpr uint32_t BatchAttributes =
    GeometryBufferBase::Positions | GeometryBufferBase::Colors | GeometryBufferBase::TexCoords0;

enum BlendMode : int32_t { BlendAlpha = 0, BlendAdd = 1, BlendAddToo = 2, BlendMultiply = 3 };

struct Batch {
    std::vector<float> positions;
    std::vector<float> texCoords;
    std::vector<uint32_t> colours;
    std::vector<uint16_t> indices;
    Material material;
    // Owned, but a raw pointer: ReleaseSpriteBatch has to free it, as destroying the Batch does
    // not.
    GeometryBuffer* geometry = nullptr;
    std::unique_ptr<RenderItem> item;
    uint32_t draws = 0;
};

std::unique_ptr<Batch> batch;

void SetBlendFactors(RenderStateBase& state, int32_t mode) {
    // The default mixes by source alpha. The additive modes keep the whole destination and add the
    // source to it; multiply drops the source term and scales the destination by the source
    // colour.
    uint8_t src = BlendSrcAlpha, dst = BlendInvSrcAlpha;
    if (mode == BlendAdd || mode == BlendAddToo) dst = BlendOne;
    if (mode == BlendMultiply) {
        src = BlendZero;
        dst = uint8_t(ParseBlendFactor("srcColor", BlendOne));
    }
    state.srcColor = state.srcAlpha = src;
    state.dstColor = state.dstAlpha = dst;
    state.key = -1;
}

// Builds the material, the geometry and then the item that ties them together. It may stop early
// and leave the item null, which DrawSpriteBatch checks for.
void CreateGpuObjects(Renderer& renderer) {
    batch->material.SetTechniqueByName(PooledString(TechniqueName));
    batch->material.id = NoMaterialId;
    if (batch->material.GetPassCount() > 0) {
        RenderStateBase* state = batch->material.GetRenderState(0);
        state->SetFlag(RenderStateBase::Blending, true);
        state->SetFlag(RenderStateBase::Culling, false);
        state->SetFlag(RenderStateBase::DepthTest, false);
        state->SetFlag(RenderStateBase::DepthWrite, false);
        state->key = -1;
        // Makes the one sampler that DrawSpriteBatch accesses as passSamplers[0][0] and gives its
        // texture on each draw.
        batch->material.passSamplers[0].assign(1, MaterialParameter());
    }
    batch->geometry = renderer.CreateGeometryBuffer(ClientPositions, ClientNormals, ClientColors,
                                                    ClientTexCoords, ClientIndices);
    if (!batch->geometry) return;
    batch->geometry->attributeMask = BatchAttributes;
    batch->geometry->Build();
    batch->item.reset(RenderCreateItem());
    if (!batch->item) return;
    batch->item->SetGeometry(batch->geometry);
    batch->item->SetTransform(nullptr);
    batch->item->SetMaterial(&batch->material);
    batch->item->Register();
}

} // namespace

void InitSpriteBatch() {
    // Frees the objects of an earlier call, so initialising again starts afresh.
    ReleaseSpriteBatch();
    batch = std::make_unique<Batch>();
    batch->positions.assign(size_t(SpriteBatchVertexCount) * SpriteBatchPositionFloats, 0.0f);
    batch->texCoords.assign(size_t(SpriteBatchVertexCount) * SpriteBatchTexCoordFloats, 0.0f);
    batch->colours.assign(size_t(SpriteBatchVertexCount), 0);
    // The pattern never changes, so it is written once here. Quad 1 gets 4, 7, 5, 4, 6, 7; the
    // last of the 5000 quads ends at vertex 19999, which still fits 16 bits.
    batch->indices.resize(size_t(SpriteBatchQuadCount) * IndicesPerQuad);
    for (int32_t k = 0; k < SpriteBatchQuadCount; ++k)
        for (int32_t i = 0; i < IndicesPerQuad; ++i)
            batch->indices[size_t(k) * IndicesPerQuad + i] = uint16_t(4 * k + QuadPattern[i]);
    if (Renderer* renderer = GetSpriteRenderer()) CreateGpuObjects(*renderer);
}

void ReleaseSpriteBatch() {
    if (!batch) return;
    // The item goes first because it refers to the geometry and the material, which must outlive
    // it.
    batch->item.reset();
    if (batch->geometry) {
        if (GetSpriteRenderer())
            RenderReleaseGeometryBuffer(batch->geometry);
        else
            delete batch->geometry;
    }
    batch.reset();
}

bool IsSpriteBatchReady() {
    return batch != nullptr;
}

float* SpriteBatchPositions() {
    return batch ? batch->positions.data() : nullptr;
}

float* SpriteBatchTexCoords() {
    return batch ? batch->texCoords.data() : nullptr;
}

uint32_t* SpriteBatchColours() {
    return batch ? batch->colours.data() : nullptr;
}

void DrawSpriteBatch(TextureBase* texture, int32_t vertexCount, int32_t blendMode) {
    if (!batch || vertexCount <= 0) return;
    // Counted before the renderer check, so the count also works without a GPU.
    ++batch->draws;
    Renderer* renderer = GetSpriteRenderer();
    // The item is created only after the geometry, so a non-null item also means batch->geometry
    // can be used below.
    if (!renderer || !batch->item || batch->material.GetPassCount() == 0) return;
    SetBlendFactors(*batch->material.GetRenderState(0), blendMode);
    const bool suspended = renderer->SuspendColorOverride();
    MaterialParameter& sampler = batch->material.passSamplers[0][0];
    sampler.SetTexture(texture);
    sampler.mipmaps = false;
    GeometryBuffer& g = *batch->geometry;
    g.topology = GeometryBufferBase::List;
    g.primitive = GeometryBufferBase::Triangles;
    g.vertexCount = uint32_t(vertexCount);
    // Four vertices make six indices: 8 vertices are 2 quads and give 8 / 2 * 3 = 12.
    g.drawCount = uint32_t(vertexCount / 2 * 3);
    g.SetPositions(batch->positions.data());
    g.SetTexCoords(0, batch->texCoords.data());
    g.SetColors(batch->colours.data());
    g.SetIndices(batch->indices.data());
    g.ClearChanged();
    renderer->Submit(batch->item.get());
    // Drawn at once, because the texture is taken off the sampler just below and the same arrays
    // are refilled for the next quads.
    renderer->FlushQueue();
    sampler.SetTexture(nullptr);
    // Resumed only if this call suspended it.
    if (suspended) renderer->ResumeColorOverride();
}

uint32_t GetSpriteBatchDrawCount() {
    return batch ? batch->draws : 0;
}

float GetSpriteUnitScale() {
    Renderer* renderer = GetSpriteRenderer();
    const Rect* viewport = renderer ? renderer->GetViewport() : nullptr;
    if (!viewport) return 1.0f;
    // Truncated to a whole number: a viewport 1080 wide gives 2.25 and so 2. One of 320 gives 0,
    // which the next line turns into 1.
    const float scale = float(int32_t(float(viewport->Width()) * (1.0f / SpriteVirtualWidth)));
    return scale > 0 ? scale : 1.0f;
}

Renderer* GetSpriteRenderer() {
    System* system = System::GetInstance();
    return system ? system->GetRenderer() : nullptr;
}
