// The minimap's render objects: the circular map quad (the level's map texture on stage 0, the
// circular mask on stage 1) and the two route line lists; made only where a renderer exists.
#include "gui/hud/Minimap.h"

#include "engine/core/PooledString.h"
#include "engine/core/System.h"
#include "game/objects/LevelDef.h"
#include "gui/SpriteBank.h"
#include "gui/hud/MinimapScreenClass.h"
#include "render/driver/GeometryBuffer.h"
#include "render/driver/Material.h"
#include "render/driver/RenderItem.h"
#include "render/driver/RenderStateBase.h"
#include "render/driver/RenderStateNames.h"
#include "render/driver/Renderer.h"
#include "render/effects/TextureBase.h"
#include "render/effects/TextureManager.h"

#include <cmath>

namespace {

constexpr const char* RouteTechnique = "_primitive.xml";
constexpr const char* MapTechnique = "minimap.xml";
constexpr const char* MaskTexture = "whitecircle.tga";
constexpr uint32_t MapAttributes = GeometryBufferBase::Positions | GeometryBufferBase::TexCoords0;
constexpr int32_t QuadVertices = 4;
// Quarter turns of the pulse: pi per second, kept below two pi.
constexpr float RoutePulsePerMs = 0.0031415927f;
constexpr float TwoPi = 6.2831855f;
constexpr float Pi = 3.1415927f;

// Null covers both cases, no System yet and a System without a renderer, so one test serves the
// callers. The create functions below return early on it, and ReleaseGeometry picks its way of
// freeing by it.
Renderer* SystemRenderer() {
    System* system = System::GetInstance();
    return system ? system->GetRenderer() : nullptr;
}

// The pointer comes by reference and is cleared at the end, so a repeated call finds null and
// returns at once.
void ReleaseGeometry(GeometryBuffer*& buffer) {
    if (!buffer) return;
    if (SystemRenderer()) {
        RenderReleaseGeometryBuffer(buffer);
    } else {
        delete buffer; // client-side only: no GL object to outlive its context
    }
    buffer = nullptr;
}

// The route's line list: positions only, kept client-side and rewritten every draw.
void CreateRoute(RenderItem*& item, GeometryBuffer*& geometry, Material*& material,
                 uint32_t colour) {
    // The material is stored in the caller's member before the first early return, so ~Minimap
    // still frees it when the geometry or the item could not be made.
    material = new Material();
    material->SetTechniqueByName(PooledString(RouteTechnique));
    material->color = colour;
    material->id = NoMaterialId;
    // Pass 0 can be asked for only if the technique gave the material a pass; without one the
    // state setup is skipped.
    if (material->GetPassCount() > 0) {
        RenderStateBase* state = material->GetRenderState(0);
        state->SetFlag(RenderStateBase::Blending, false);
        state->SetFlag(RenderStateBase::DepthTest, false);
        state->SetFlag(RenderStateBase::DepthWrite, false);
        state->SetFlag(RenderStateBase::Culling, false);
        state->key = -1;
    }
    geometry = RenderCreateGeometryBuffer(1, 1, 1, 1, 0);
    if (!geometry) return;
    geometry->attributeMask = GeometryBufferBase::Positions;
    geometry->primitive = GeometryBufferBase::Lines;
    geometry->topology = GeometryBufferBase::List;
    geometry->Build();
    item = RenderCreateItem();
    if (!item) return;
    item->SetGeometry(geometry);
    item->SetTransform(nullptr);
    item->SetMaterial(material);
    item->Register();
}

// Mixes two packed colours byte by byte, the top byte like the rest: share 1 gives b, share 0
// gives a. Results truncate, so bytes 0 and 255 at share 0.5 give 127. The share has to stay
// within 0 to 1, since a result above 255 would wrap under the mask.
uint32_t BlendChannels(uint32_t a, uint32_t b, float share) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float ca = float((a >> shift) & 0xFFu), cb = float((b >> shift) & 0xFFu);
        out |= (uint32_t(int32_t(share * cb + (1.0f - share) * ca)) & 0xFFu) << shift;
    }
    return out;
}

} // namespace

Minimap::~Minimap() {
    // The items go first because they were handed the geometries and materials that are freed
    // after them. Pointers still null are harmless here: delete ignores null and ReleaseGeometry
    // returns on it.
    for (RenderItem* item : {mapItem, mapRouteItem, questRouteItem}) delete item;
    ReleaseGeometry(mapGeometry);
    ReleaseGeometry(mapRouteGeometry);
    ReleaseGeometry(questRouteGeometry);
    for (Material* material : {mapMaterial, mapRouteMaterial, questRouteMaterial}) delete material;
}

void Minimap::CreateRouteItems() {
    if (!SystemRenderer()) return;
    CreateRoute(mapRouteItem, mapRouteGeometry, mapRouteMaterial, MapRouteColor);
    CreateRoute(questRouteItem, questRouteGeometry, questRouteMaterial, questRouteColor);
}

void Minimap::UpdateRouteColor(int32_t stepMs) {
    // A 16 ms step adds about 0.05 radians. The absolute cosine repeats every pi, so one full fade
    // from colour B to A and back takes 1000 ms.
    questRoutePhase += float(stepMs) * RoutePulsePerMs;
    // Taking off pi instead of two pi causes no jump, because the share below has period pi: a
    // phase of 6.30 becomes about 3.16 and its share stays the same.
    if (questRoutePhase > TwoPi) questRoutePhase -= Pi;
    const float share = std::fabs(std::cos(questRoutePhase));
    questRouteColor = BlendChannels(QuestRouteColorA, QuestRouteColorB, share);
}

// Computes the factor once and keeps it. The fallback of 1 is not stored, so a call made before
// there is a viewport does not stop a later one from getting the real value.
float Minimap::PixelFactor() {
    if (pixelFactor > 0.0f) return pixelFactor;
    Renderer* renderer = SystemRenderer();
    const Rect* viewport = renderer ? renderer->GetViewport() : nullptr;
    if (!viewport) return 1.0f;
    pixelFactor = float(int32_t(float(viewport->Width()) * PixelsPerVirtualUnit));
    // The screen class is chosen together with the factor, so it stays as it was until a viewport
    // has been seen; PlaceMapQuad allows for null.
    screen = &MinimapScreenClass::Of(viewport->Width(), viewport->Height());
    return pixelFactor;
}

void Minimap::PlaceMapQuad() {
    // This call has to come before the next line, since it may set the screen pointer read there.
    const float s = PixelFactor();
    const float w = float(width) * (screen ? screen->quadWidthFactor : 1.0f), h = float(height);
    // The centre and size are virtual units, scaled to pixels at the end. With centreX 100, w 80
    // and a factor of 2, the edges land at 120 and 280.
    const float x0 = (float(centreX) - 0.5f * w) * s, x1 = (float(centreX) + 0.5f * w) * s;
    const float y0 = (float(centreY) - 0.5f * h) * s, y1 = (float(centreY) + 0.5f * h) * s;
    // Four floats per vertex in strip order: the two corners at y0, then the two at y1. The two
    // triangles share the edge from the second corner to the third.
    mapQuadPositions = {{x0, y0, 0, 1, x1, y0, 0, 1, x0, y1, 0, 1, x1, y1, 0, 1}};
    // Two floats per vertex, running against the positions on both axes: the x0 edge takes u = 1
    // and the y0 edge takes v = 1.
    mapQuadTexCoords = {{1, 1, 0, 1, 1, 0, 0, 0}};
    // Before CreateMapQuad there is no buffer, but the arrays already hold the result and are
    // passed on when the buffer is made.
    if (mapGeometry) {
        mapGeometry->SetPositions(mapQuadPositions.data());
        mapGeometry->SetTexCoords(0, mapQuadTexCoords.data());
    }
}

void Minimap::SetPlacement(int32_t x, int32_t y, int32_t w, int32_t h) {
    centreX = x;
    centreY = y;
    width = w;
    height = h;
    PlaceMapQuad();
}

void Minimap::CreateMapQuad() {
    if (!SystemRenderer()) return;
    PlaceMapQuad();

    if (TextureManager* textures = TextureManager::GetInstance())
        maskTexture = textures->GetTexture(PooledString(MaskTexture));
    const LevelDef* level = LevelDef::GetCurrent();
    const SpriteBank* bank = SpriteBank::GetInstance();
    const GlesSprite* mapSprite =
        level && bank && level->GetMiniMapSprite() != LevelDef::NoMinimapSprite
            ? bank->GetSprite(level->GetMiniMapSprite())
            : nullptr;
    if (mapSprite) {
        // A sprite without textures leaves the map texture null; the size block below is then
        // skipped and stage 0 receives null.
        mapTexture = mapSprite->textureCount > 0 ? mapSprite->textures[0] : nullptr;
        int32_t x = 0, y = 0, tw = 0, th = 0;
        mapSprite->GetFrameRectEx(0, 0, &x, &y, &tw, &th);
        mapOffsetX = -float(x);
        mapOffsetY = float(y);
    }
    if (mapTexture) {
        TextureSize size = mapTexture->GetInitialSize();
        // A zero initial width means that size is not known, so the current size stands in for it.
        if (size.width == 0) size = mapTexture->GetSize();
        mapTexWidth = float(size.width);
        mapTexHeight = float(size.height);
        // World units covered by one texel: a level 1000 wide on a 500 texel map gives 2. The test
        // keeps a zero width from dividing.
        if (mapTexWidth > 0.0f) unitsPerTexel = levelWidth / mapTexWidth;
    }

    mapMaterial = new Material();
    mapMaterial->SetTechniqueByName(PooledString(MapTechnique));
    mapMaterial->id = NoMaterialId;
    if (mapMaterial->GetPassCount() > 0) {
        RenderStateBase* state = mapMaterial->GetRenderState(0);
        state->SetBlending(BlendSrcAlpha, BlendInvSrcAlpha);
        state->SetFlag(RenderStateBase::DepthTest, false);
        state->SetFlag(RenderStateBase::DepthWrite, false);
        state->SetFlag(RenderStateBase::Culling, false);
        state->key = -1;
        std::vector<MaterialParameter>& stages = mapMaterial->passSamplers[0];
        // Both stages are needed for the map and its mask, so a technique with fewer samplers gets
        // neither texture.
        if (stages.size() >= 2) {
            stages[0].SetTexture(mapTexture);
            stages[1].SetTexture(maskTexture);
            stages[0].SetTextureMatrix(nullptr);
        }
    }
    mapGeometry = RenderCreateGeometryBuffer(1, 1, 1, 1, 0);
    if (!mapGeometry) return;
    mapGeometry->attributeMask = MapAttributes;
    mapGeometry->primitive = GeometryBufferBase::Triangles;
    mapGeometry->topology = GeometryBufferBase::Strip;
    mapGeometry->vertexCount = QuadVertices;
    mapGeometry->drawCount = QuadVertices;
    mapGeometry->SetPositions(mapQuadPositions.data());
    mapGeometry->SetTexCoords(0, mapQuadTexCoords.data());
    mapGeometry->Build();
    mapItem = RenderCreateItem();
    // Without an item nothing is registered, but the geometry and material stay in their members
    // for the destructor.
    if (!mapItem) return;
    mapItem->SetGeometry(mapGeometry);
    mapItem->SetTransform(nullptr);
    mapItem->SetMaterial(mapMaterial);
    mapItem->Register();
}
