// Painting the minimap: the frame (swinging after a sudden turn of the view), the map quad
// turned with the camera, the route outlines and lines, the icons and the player arrow.
#include "gui/hud/Minimap.h"

#include "engine/core/FastAtan2.h"
#include "engine/core/FastSqrt.h"
#include "engine/core/Matrix4.h"
#include "engine/core/System.h"
#include "game/characters/Actor.h"
#include "gui/GlesSprite.h"
#include "gui/hud/MinimapScreenClass.h"
#include "render/driver/GeometryBuffer.h"
#include "render/driver/Material.h"
#include "render/driver/RenderItem.h"
#include "render/driver/Renderer.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/RenderScene.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float Pi = 3.1415927f;
constexpr float HalfPi = 1.5707964f;
constexpr float DegreesPerRadian = 57.29578f;
// A change of view angle beyond this between two draws swings the frame.
constexpr float SuddenTurn = 0.1f;
constexpr float SwingPerMs = 0.01f;
constexpr float SwingSize = 1.5f;
constexpr float IconScale = 0.25f;
constexpr float FrameScale = 0.5f;
// Share of the band between the shown radius and the wider one in which an icon still shows, held
// at the rim, before it is cut off.
constexpr float CutOffShare = 0.25f;
constexpr int32_t FixedFrame = 162;
constexpr int32_t PlayerArrowFrame = 23;
constexpr int32_t RidingArrowFrame = 24;
constexpr uint32_t OutlineColour = 0x00000000u;
constexpr float OutlineWidth = 4.0f;
constexpr float LineWidth = 3.0f;
// PushVertex and BuildMapRouteLines both append this many floats per vertex, and the clamping loop
// and the vertex count in SubmitRouteLines rely on it, so a change of vertex layout has to touch
// all of them.
constexpr int32_t FloatsPerVertex = 4;
constexpr float Offsets[4][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};

Renderer* SystemRenderer() {
    System* system = System::GetInstance();
    return system ? system->GetRenderer() : nullptr;
}

// Whole degrees of an angle, wrapped once into the tables; angles beyond ten turns (or not
// numbers) are held inside the range the cast can take.
int32_t TableDegree(float angle) {
    constexpr float MaxDegrees = 3600.0f;
    float degrees = angle * DegreesPerRadian;
    // The comparison is negated so that a NaN, which compares false with everything, also becomes
    // 0 and never reaches the integer cast.
    if (!(degrees > -MaxDegrees)) degrees = 0.0f;
    int32_t d = int32_t(std::min(degrees, MaxDegrees));
    // One wrap is enough for a view angle plus a bearing within half a turn: 450 degrees becomes
    // 90, and -270 becomes 90 too. Index 360 may stay, since the tables have 361 entries.
    if (d < 0) d += 360;
    if (d > 360) d -= 360;
    return std::clamp(d, 0, 360);
}

// Truncated toward zero, as the icon scale counts whole units beyond the radius; distances
// past any level's size are held.
float WholeUnits(float distance) {
    constexpr float Far = 1.0e9f;
    return float(int32_t(std::clamp(distance, 0.0f, Far)));
}

// Changing the colour also resets the material's id, as Draw does after changing the texture
// matrix; an unchanged colour leaves the id alone.
void SetColour(Material* material, uint32_t colour) {
    if (!material || material->color == colour) return;
    material->color = colour;
    material->id = NoMaterialId;
}

void PushVertex(std::vector<float>& out, float x, float y) {
    out.insert(out.end(), {x, y, 0.0f, 1.0f});
}

struct DrawView {
    const Actor* player = nullptr;
    Vec3 p;
    float o = 0.0f;
};

// Fills in the player, its ground position (z is dropped) and the view angle. On false the view is
// incomplete and must not be used; on true the World and the player both exist, which Draw relies
// on when it fetches the World again unchecked.
bool CurrentView(DrawView& view) {
    const World* world = World::GetInstance();
    view.player = world ? dynamic_cast<const Actor*>(world->GetPlayer()) : nullptr;
    if (!view.player) return false;
    const Vec3& node = view.player->GetNodePosition();
    view.p = {node.x, node.y, 0.0f};
    const RenderScene* scene = world->GetRenderScene();
    const CameraNode* camera =
        scene && scene->GetCamera() ? scene->GetCamera() : world->GetCamera();
    // Without a camera the player's own position stands in, so atan2(0, 0) gives 0 and the view
    // angle is a fixed quarter turn.
    const Vec3 cam = camera ? camera->GetWorldPosition() : node;
    // Direction from the player to the camera plus a quarter turn. A camera straight toward
    // negative y gives -pi/2 + pi/2 = 0, and positive y then points up on the minimap.
    view.o = std::atan2(cam.y - node.y, cam.x - node.x) + HalfPi;
    return true;
}

} // namespace

// The swing is a fading wave, sin(phase) / phase, restarted by a sudden turn. It starts at pi,
// where the sine is 0, so the frame leaves its rest position without a jump; the peak comes about
// 135 ms later (phase 4.49) at 1.5 * 0.217 = 0.33 radians. Each call advances the phase and stores
// the angle, so call it once per draw.
float Minimap::FrameSwing(float o, int32_t stepMs) {
    // The first draw has no earlier angle; taking the current one keeps it from counting as a
    // sudden turn.
    if (!drawnBefore) previousViewAngle = o;
    drawnBefore = true;
    const float s = std::sin(wobblePhase);
    const float before = wobblePhase;
    wobblePhase += float(stepMs) * SwingPerMs;
    float w = 0.0f;
    if (o - SuddenTurn > previousViewAngle || previousViewAngle > o + SuddenTurn) {
        wobblePhase = Pi;
        wobbleSign = previousViewAngle - o > 0.0f ? 1.0f : -1.0f;
    } else if (before != 0.0f) {
        w = SwingSize * s / before;
    }
    previousViewAngle = o;
    return w * wobbleSign;
}

// Works in 2D virtual units, not pixels. With zoomBlend 0, minArea 40 and maxArea 80, the radius
// is 40 and the cut-off 40 + 0.25 * 40 = 50. An icon at distance 48 is placed at the rim with
// scale 0.25 * (1 - 0.5 * 8 / 80) = 0.2375; one at 60 is dropped unless alwaysShown. The scale
// never falls below half of IconScale.
Minimap::IconPlacement Minimap::PlaceIcon(const MinimapIconEntry& icon, float o) const {
    IconPlacement place;
    const float r = ShownRadius();
    const float wide = (1.0f + zoomBlend) * maxArea;
    const float cutOff = r + CutOffShare * (wide - r);
    place.scale = IconScale;
    if (icon.distance > r && wide > 0.0f)
        place.scale =
            IconScale * std::max(0.5f, 1.0f - 0.5f * WholeUnits(icon.distance - r) / wide);
    if (icon.distance > cutOff && !icon.alwaysShown) return place;
    const int32_t d = TableDegree(o + icon.angle);
    const float pixelsPerUnit = r > 0.0f ? float(width >> 1) / r : 0.0f;
    // Holding the distance to the radius puts farther icons on the rim, in their true direction.
    const float along = std::min(icon.distance, r) * pixelsPerUnit;
    place.x = float(centreX) - along * cosTable[size_t(d)];
    place.y = float(centreY) - along * sinTable[size_t(d)];
    place.shown = true;
    return place;
}

// Missing map data is tolerated: a zero texel size counts as 1, and zero texture or level sizes
// give 0 instead of a division by zero. The player's place on the texture is held to -1 to 1.
std::array<float, 16> Minimap::MapTextureMatrix(const Vec3& p, float o) const {
    const float perTexel = unitsPerTexel > 0.0f ? unitsPerTexel : 1.0f;
    const float u = mapTexWidth > 0.0f
                        ? std::clamp((mapOffsetX + p.x / perTexel) / mapTexWidth, -1.0f, 1.0f)
                        : 0.0f;
    const float v = mapTexHeight > 0.0f
                        ? std::clamp((mapOffsetY + p.y / perTexel) / mapTexHeight, -1.0f, 1.0f)
                        : 0.0f;
    // Share of the level's width that the minimap spans: radius 40 in a level 800 wide gives 80 /
    // 800 = 0.1.
    const float k = levelWidth > 0.0f ? 2.0f * ShownRadius() / levelWidth : 0.0f;
    const float a = Pi - o;
    const float c = std::cos(a), s = std::sin(a);
    const Matrix4 turn{{c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, u, -v, 0, 1}};
    // The shift by -k / 2 brings texture coordinate 0.5 to 0, so the turn pivots on the middle of
    // the map and not on its corner.
    const Matrix4 zoom{{k, 0, 0, 0, 0, k, 0, 0, 0, 0, k, 0, -k / 2, -k / 2, 0, 1}};
    Matrix4 t;
    MultiplyMatrix4(t, turn, zoom);
    std::array<float, 16> out{};
    std::copy(std::begin(t.m), std::end(t.m), out.begin());
    return out;
}

// The result is a line list, so every branch has to append vertices in pairs. Positions are worked
// out in virtual units, scaled to pixels, and only then offset by dx and dy.
void Minimap::BuildRouteLines(std::vector<float>& vertices, const MapRoute& route,
                              const Vec3& target, const Vec3& p, float o, float dx, float dy) {
    vertices.clear();
    const float s = PixelFactor();
    const float r = ShownRadius();
    const float pixelsPerUnit = r > 0.0f ? float(width >> 1) / r : 0.0f;
    const float cx = float(centreX) * s + dx, cy = float(centreY) * s + dy;
    auto vertexOf = [&](const MapRoute::Polar& polar) {
        const int32_t d = TableDegree(o + polar.angle);
        const float along = std::min(r, polar.distance) * pixelsPerUnit;
        PushVertex(vertices, (float(centreX) - along * cosTable[size_t(d)]) * s + dx,
                   (float(centreY) - along * sinTable[size_t(d)]) * s + dy);
    };
    const float tx = target.x - p.x, ty = target.y - p.y;
    // The x difference is negated because vertexOf subtracts the cosine from the centre: a target
    // toward positive x gets angle pi, cosine -1, and lands to the right when o is 0.
    const MapRoute::Polar toTarget{FastSqrt(tx * tx + ty * ty), FastAtan2(ty, -tx)};
    auto centreToTarget = [&] {
        PushVertex(vertices, cx, cy);
        vertexOf(toTarget);
    };
    // A segment with both ends beyond the radius would be flattened into a false line between two
    // rim points, so it is skipped. With one end inside, the outer end is pulled to the rim.
    auto outside = [&](size_t k) {
        return r > 0.0f && route.polar[k].distance > r && route.polar[k + 1].distance > r;
    };
    const size_t n = route.polar.size();
    if (n == 0) {
        centreToTarget();
    } else if (!race) {
        size_t i = size_t(std::clamp(route.nearest, 0, int32_t(n) - 1));
        // Skips ahead while the bearing to the next node differs by more than a quarter turn, as
        // it does when the player stands between two nodes; otherwise the line would run back to a
        // node already passed. If no node is left, a straight line to the target replaces the
        // route.
        while (i < n - 1) {
            const float turn = route.polar[i + 1].angle - route.polar[i].angle;
            if (turn <= HalfPi && turn > -HalfPi) break;
            ++i;
        }
        if (i >= n - 1) {
            centreToTarget();
        } else {
            PushVertex(vertices, cx, cy);
            vertexOf(route.polar[i]);
            for (size_t k = i; k + 1 < n; ++k) {
                if (outside(k)) continue;
                vertexOf(route.polar[k]);
                vertexOf(route.polar[k + 1]);
            }
            vertexOf(route.polar[n - 1]);
            vertexOf(toTarget);
        }
    } else {
        // During a race the whole course is drawn from its first node, without links to the player
        // or the target. The test looks at the shared race member, not at the route passed in.
        for (size_t k = 0; k + 1 < n; ++k) {
            if (outside(k)) continue;
            vertexOf(route.polar[k]);
            vertexOf(route.polar[k + 1]);
        }
    }
    if (!screen || !screen->clampsRoutes) return;
    const float limit = float(screen->limit), shift = float(screen->shift);
    const float centreXs = float(centreX) * s, centreYs = float(centreY) * s;
    for (size_t v = 0; v + 1 < vertices.size(); v += FloatsPerVertex) {
        float& x = vertices[v];
        float& y = vertices[v + 1];
        if (x < float(screen->minX)) {
            x = float(screen->minX);
        } else if (x > float(screen->maxX)) {
            x = float(screen->maxX);
        }
        // The distance is left squared, so the screen class's limit is compared in squared pixels.
        // Vertices beyond it move diagonally toward the centre by shift.
        const float far = (centreXs - x) * (centreXs - x) + (centreYs - y) * (centreYs - y);
        if (far <= limit || centreYs == y) continue;
        x += centreXs > x ? shift : -shift;
        y += centreYs > y ? shift : -shift;
    }
}

void Minimap::SubmitRouteLines(RenderItem* item, const std::vector<float>& vertices,
                               float lineWidth, bool flushAfter) {
    Renderer* renderer = SystemRenderer();
    GeometryBuffer* geometry = item ? item->GetGeometry() : nullptr;
    if (!renderer || !geometry || vertices.empty()) return;
    const auto count = uint32_t(vertices.size() / FloatsPerVertex);
    geometry->vertexCount = count;
    geometry->drawCount = count;
    geometry->SetPositions(vertices.data());
    geometry->ClearChanged();
    const float previous = renderer->GetLineWidth();
    if (previous == lineWidth) {
        renderer->Submit(item);
    } else {
        // The width belongs to the renderer, not to the item: flushing before the change lets
        // queued items keep the old width, and flushing after the submit draws these lines before
        // it is restored.
        renderer->FlushQueue();
        renderer->SetLineWidth(lineWidth);
        renderer->Submit(item);
        renderer->FlushQueue();
        renderer->SetLineWidth(previous);
    }
    ++drawSubmits;
    if (flushAfter) renderer->FlushQueue();
}

// Draws four wider outline passes at 2 pixels diagonally, then four coloured ones at 1 pixel on
// top. All passes share one item, material and vertex vector, so each is flushed before the next
// rewrites them.
void Minimap::DrawRoute(MapRoute& route, const Vec3& target, RenderItem* item, Material* material,
                        uint32_t colour, const Vec3& p, float o) {
    // Each route has its own vector, so building the second route does not overwrite the vertices
    // of the first.
    std::vector<float>& vertices = &route == &mapRoute ? mapRouteVertices : questRouteVertices;
    SetColour(material, OutlineColour);
    for (const auto& offset : Offsets) {
        BuildRouteLines(vertices, route, target, p, o, 2 * offset[0], 2 * offset[1]);
        SubmitRouteLines(item, vertices, OutlineWidth, true);
    }
    SetColour(material, colour);
    for (size_t pass = 0; pass < std::size(Offsets); ++pass) {
        BuildRouteLines(vertices, route, target, p, o, Offsets[pass][0], Offsets[pass][1]);
        SubmitRouteLines(item, vertices, LineWidth, pass + 1 < std::size(Offsets));
    }
}

void Minimap::Draw() {
    drawSubmits = 0;
    DrawView view;
    if (!CurrentView(view)) return;
    const World* world = World::GetInstance();
    const float o = view.o;
    // Runs even without a sprite, so that the previous view angle stays current.
    const float swing = FrameSwing(o, world->logicStepMs);
    if (hudSprite) {
        hudSprite->SetScale(FrameScale, FrameScale, FrameScale);
        hudSprite->PaintFrame(FixedFrame, centreX, centreY, 0);
        hudSprite->SetRotation(0.0f, 0.0f, o + swing);
        hudSprite->PaintFrame(frame, centreX, centreY, SpritePaintFlag::Centred);
        hudSprite->SetRotation(0.0f, 0.0f, 0.0f);
        // The sprite's quads wait in the batch: drawn now, the frame lies under the map.
        hudSprite->Flush();
    }
    Renderer* renderer = SystemRenderer();
    if (renderer && mapItem && mapMaterial && !mapMaterial->passSamplers.empty() &&
        !mapMaterial->passSamplers[0].empty()) {
        const std::array<float, 16> t = MapTextureMatrix(view.p, o);
        mapMaterial->passSamplers[0][0].SetTextureMatrix(t.data());
        // The texture matrix has just changed inside the material, so its id is reset as in
        // SetColour.
        mapMaterial->id = NoMaterialId;
        renderer->Submit(mapItem);
        renderer->FlushQueue();
        ++drawSubmits;
    }
    if (!mapRoute.points.empty() || mapRouteTargetNode)
        DrawRoute(mapRoute, mapRouteTarget, mapRouteItem, mapRouteMaterial, MapRouteColor, view.p,
                  o);
    if (questRouteTargetNode)
        DrawRoute(questRoute, questRouteTarget, questRouteItem, questRouteMaterial, questRouteColor,
                  view.p, o);
    if (!hudSprite) return;
    for (int32_t i = 0; i < iconCount && size_t(i) < icons.size(); ++i) {
        const MinimapIconEntry& icon = icons[size_t(i)];
        const IconPlacement place = PlaceIcon(icon, o);
        if (!place.shown) continue;
        hudSprite->SetRotation(0.0f, 0.0f, icon.rotates ? Pi - icon.heading + o : 0.0f);
        if (icon.iconFrame >= 0) {
            hudSprite->SetScale(place.scale, place.scale, 1.0f);
            hudSprite->PaintFrameF(icon.iconFrame, place.x, place.y,
                                   icon.rotates ? SpritePaintFlag::Centred : 0);
            // Back to the common scale, which the player arrow after the loop relies on.
            hudSprite->SetScale(FrameScale, FrameScale, 1.0f);
        } else if (icon.painter) {
            icon.painter->PlaceMapIcon(int(place.x), int(place.y), place.scale);
        }
        if (icon.rotates) hudSprite->SetRotation(0.0f, 0.0f, 0.0f);
    }
    // The arrow is painted last so that it lies above the icons, and turns by the same formula as
    // rotating icons.
    const float heading = HeadingOf(view.player->GetNodeRotation());
    hudSprite->SetRotation(0.0f, 0.0f, o + Pi - heading);
    hudSprite->PaintFrame(view.player->IsRiding() ? RidingArrowFrame : PlayerArrowFrame, centreX,
                          centreY, SpritePaintFlag::Centred);
    hudSprite->SetRotation(0.0f, 0.0f, 0.0f);
}

// Starts at the node nearest the player, so the part already travelled is left out. World y grows
// upward and screen y downward, hence the subtraction: with x = y = 100 and scale 10, the point
// (50, 50) lands at (105, 95) before the pixel factor. A zero scale leaves the list empty.
void Minimap::BuildMapRouteLines(std::vector<float>& vertices, const MapRoute& route, float x,
                                 float y, float scale) {
    vertices.clear();
    const float s = PixelFactor();
    if (scale == 0.0f) return;
    for (size_t k = size_t(std::max(route.nearest, 0)); k + 1 < route.points.size(); ++k) {
        for (const Vec3& point : {route.points[k], route.points[k + 1]})
            vertices.insert(vertices.end(),
                            {(x + point.x / scale) * s, (y - point.y / scale) * s, 0.0f, 0.0f});
    }
}

// Only the quest route gets an outline here. Its shadow offsets are added to the origin and so are
// in 2D units, unlike the pixel offsets of DrawRoute. Passing the current line width avoids the
// flushes that a width change needs.
void Minimap::DrawRoutesOnMap(float x, float y, float scale) {
    Renderer* renderer = SystemRenderer();
    if (!renderer) return;
    renderer->SuspendColorOverride();
    BuildMapRouteLines(mapRouteWorldMapVertices, mapRoute, x, y, scale);
    if (mapRouteItem && !mapRouteWorldMapVertices.empty())
        SubmitRouteLines(mapRouteItem, mapRouteWorldMapVertices, renderer->GetLineWidth(), false);
    SetColour(questRouteMaterial, OutlineColour);
    constexpr float Shadows[4][2] = {{1, 1}, {-1, -1}, {-1, 1}, {1, -1}};
    for (const auto& shadow : Shadows) {
        BuildMapRouteLines(questRouteWorldMapVertices, questRoute, x + shadow[0], y + shadow[1],
                           scale);
        SubmitRouteLines(questRouteItem, questRouteWorldMapVertices, renderer->GetLineWidth(),
                         true);
    }
    SetColour(questRouteMaterial, questRouteColor);
    BuildMapRouteLines(questRouteWorldMapVertices, questRoute, x, y, scale);
    SubmitRouteLines(questRouteItem, questRouteWorldMapVertices, renderer->GetLineWidth(), false);
    renderer->ResumeColorOverride();
}
