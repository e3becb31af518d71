/*
 * Builds a ribbon as a triangle strip in parallel arrays, two points per pair, oldest pair first.
 * AddPointPair appends a pair and adds its distance to the length; Update shortens the length and
 * recomputes the colours from the newest pair backwards; Render passes the arrays to the draw
 * objects. New points are black until the next Update. The finished flag ties these together: an
 * accepted pair clears it, Update sets it, and Render draws nothing while it is set. Init must
 * follow Reset, which drops the definition.
 */
#include "fx/effects/Trail.h"

#include "engine/core/FastSqrt.h"
#include "engine/core/System.h"
#include "fx/effects/TrailDef.h"
#include "render/driver/GeometryBuffer.h"
#include "render/driver/Material.h"
#include "render/driver/RenderItem.h"
#include "render/driver/Renderer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int ClientArrays = 1;
constexpr uint32_t StripAttributes =
    GeometryBufferBase::Positions | GeometryBufferBase::Colors | GeometryBufferBase::TexCoords0;
constexpr float MaxBrightness = 65535.0f;
constexpr int32_t FadeOne = 65536;

Renderer* SystemRenderer() {
    System* system = System::GetInstance();
    return system ? system->GetRenderer() : nullptr;
}

float Dot4(const float a[4], const float b[4]) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
}

// A ratio times 65535 as an unsigned brightness; negative, undefined and infinite ratios
// saturate (0/0 and x/0 give 0).
uint32_t Brightness(float numerator, float denominator) {
    const float m = numerator / denominator * MaxBrightness;
    // The negated test also catches NaN. A distance of 5 on a ramp of 20 gives 16383, a quarter of
    // full brightness.
    if (!(m > 0.0f) || std::isinf(m)) return 0;
    return m >= MaxBrightness ? uint32_t(MaxBrightness) : static_cast<uint32_t>(m);
}

// Rounds down, so any positive fade takes at least 1 from a non-zero channel and the colour does
// reach black. A fade of 32768 turns 201 into 100.
uint32_t Decay(uint32_t channel, int32_t fade) {
    return static_cast<uint32_t>((int64_t(FadeOne - fade) * int64_t(channel)) >> 16);
}

// u = distance / span, 0 where the span is not positive.
float SpanRatio(float distance, float span) {
    return span > 0.0f ? distance / span : 0.0f;
}

} // namespace

Trail::Trail() {
    // One zeroed element each, so that the arrays always have a data pointer.
    pairLengths.assign(1, 0.0f);
    indices.assign(1, 0);
    points.assign(4, 0.0f);
    texCoords.assign(2, 0.0f);
    colors.assign(1, 0);
    baseColors.assign(1, 0);
    Reset();
}

Trail::~Trail() {
    ReleaseDrawObjects();
}

// The finished flag and the arrays stay as they are; with pointCount 0 the next pair is written at
// the front again.
void Trail::Reset() {
    releasePending = false;
    length = 0.0f;
    pointCount = 0;
    def = nullptr;
}

void Trail::Init(const TrailDef* definition) {
    if (!definition) return;
    def = definition;
    length = 0.0f;
    pointCount = 0;
}

// The indices are kept because entry i holds i for any trail. The length is kept too; Reset or
// Init zeroes it for the next user.
void Trail::Clear() {
    points.clear();
    texCoords.clear();
    colors.clear();
    baseColors.clear();
    pairLengths.clear();
    pointCount = 0;
}

void Trail::AppendPoint(int32_t index, const TrailPoint& p, float u, float v, uint32_t colour) {
    const size_t i = size_t(index);
    points[i * 4] = p.x;
    points[i * 4 + 1] = p.y;
    points[i * 4 + 2] = p.z;
    points[i * 4 + 3] = p.w;
    indices[i] = static_cast<uint16_t>(index);
    texCoords[i * 2] = u;
    texCoords[i * 2 + 1] = v;
    baseColors[i] = colour;
    colors[i] = 0;
}

// The first pair has no predecessor, so it adds a length of 0, and an Update before the second
// pair marks the trail finished; the next accepted pair revives it. Points come in twos, so a
// count below MaxPoints leaves room for both.
void Trail::AddPointPair(const TrailPoint& first, const TrailPoint& second) {
    if (!def || pointCount >= MaxPoints) return;
    const float a[4] = {first.x, first.y, first.z, first.w};
    const float b[4] = {second.x, second.y, second.z, second.w};
    float d2 = 0.0f;
    if (pointCount >= 2) {
        const float* l0 = &points[size_t(pointCount - 2) * 4];
        const float* l1 = &points[size_t(pointCount - 1) * 4];
        float move[4], lastSecond[4], lastFirst[4];
        for (int k = 0; k < 4; ++k) {
            move[k] = (a[k] + b[k]) * 0.5f - (l0[k] + l1[k]) * 0.5f;
            lastSecond[k] = l1[k] - b[k];
            lastFirst[k] = l0[k] - a[k];
        }
        d2 = Dot4(move, move);
        // Compares squares to spare a root: a midpoint move of 0.1 gives 0.01, below 0.04. A
        // dropped pair is not stored, so slow movement adds up against the last accepted pair
        // until it is far enough.
        if (d2 < MinPairDistance * MinPairDistance) return;
        // The product is also 0 when one edge stands still, so a pair pivoting about one of its
        // points is dropped as well.
        if (Dot4(lastSecond, lastFirst) <= 0.0f) return; // the new edges cross the old ones
    }
    const float s = FastSqrt(d2);
    length += s;
    const int32_t n = pointCount;
    const size_t pairs = size_t(n / 2 + 1), count = size_t(n + 2);
    pairLengths.resize(pairs, 0.0f);
    indices.resize(std::max(indices.size(), count), 0);
    points.resize(count * 4, 0.0f);
    texCoords.resize(count * 2, 0.0f);
    colors.resize(count, 0);
    baseColors.resize(count, 0);
    // Entry k is the distance from pair k - 1 to pair k; entry 0 is 0.
    pairLengths[size_t(n / 2)] = s;
    AppendPoint(n, first, s, 0.0f, def->color1);
    AppendPoint(n + 1, second, s, 1.0f, def->color2);
    pointCount = n + 2;
    finished = false;
}

// Each step still passes the tests of AddPointPair. If both edges move 4.5 units in parallel, a
// step is 0.15, so every second one is accepted; steps beyond a full trail are dropped.
void Trail::AddPointPairSmoothed(const TrailPoint& first, const TrailPoint& second) {
    if (pointCount >= MaxPoints) return;
    if (pointCount < 2) {
        AddPointPair(first, second);
        return;
    }
    const float a[4] = {first.x, first.y, first.z, first.w};
    const float b[4] = {second.x, second.y, second.z, second.w};
    double widthSquared = 0.0;
    for (int k = 0; k < 4; ++k) widthSquared += double(b[k] - a[k]) * double(b[k] - a[k]);
    const auto width = static_cast<float>(std::sqrt(widthSquared));
    float edgeB[4], edgeA[4], stepB[4], stepA[4];
    const float* l0 = &points[size_t(pointCount - 2) * 4];
    const float* l1 = &points[size_t(pointCount - 1) * 4];
    const float stepScale = 1.0f / float(SmoothSteps);
    // The last edges are copied before the loop, because AddPointPair may reallocate the points
    // and leave l0 and l1 dangling.
    for (int k = 0; k < 4; ++k) {
        edgeB[k] = l1[k];
        edgeA[k] = l0[k];
        stepB[k] = (b[k] - l1[k]) * stepScale;
        stepA[k] = (a[k] - l0[k]) * stepScale;
    }
    for (int step = 0; step < SmoothSteps; ++step) {
        float dir[4];
        for (int k = 0; k < 4; ++k) {
            edgeB[k] += stepB[k];
            edgeA[k] += stepA[k];
            dir[k] = edgeA[k] - edgeB[k];
        }
        const float dirLength = std::sqrt(Dot4(dir, dir));
        // Where the interpolated edges meet there is no direction; dir stays zero and the pair
        // collapses to one point.
        if (dirLength > 0.0f) {
            for (float& c : dir) c /= dirLength;
        }
        const TrailPoint newFirst(edgeB[0] + dir[0] * width, edgeB[1] + dir[1] * width,
                                  edgeB[2] + dir[2] * width, edgeB[3] + dir[3] * width);
        const TrailPoint newSecond(edgeB[0], edgeB[1], edgeB[2], edgeB[3]);
        AddPointPair(newFirst, newSecond);
    }
}

void Trail::Update(int32_t dtMs) {
    if (finished) return;
    // Set ahead of the checks, so that a trail without a definition or length leaves here
    // finished.
    finished = true;
    if (!def || !(length > 0.0f)) return;
    finished = false;
    // The length shrinks with the step time, 10 units per second over 50 ms taking 0.5, while the
    // colours below decay by a fixed share per call.
    length -= def->lengthReductionSpeed * 0.001f * float(dtMs);
    if (length < 0.0f) length = 0.0f;
    if (pointCount == 0) {
        finished = true;
        return;
    }
    // Distance from the newest pair, going back. It grows only after the even point, so both
    // points of a pair share it: pair lengths 0, 2, 3 put the pairs, newest first, at 0, 3 and 5.
    float c = 0.0f;
    bool anyLit = false;
    for (int32_t i = pointCount - 1; i >= 0; --i) {
        const uint32_t base = baseColors[size_t(i)];
        const uint32_t red = Decay(base >> 16 & 0xFF, def->redFade);
        const uint32_t green = Decay(base >> 8 & 0xFF, def->greenFade);
        const uint32_t blue = Decay(base & 0xFF, def->blueFade);
        baseColors[size_t(i)] = (red & 0xFF) << 16 | (green & 0xFF) << 8 | (blue & 0xFF);
        uint32_t m = 0;
        // Points beyond the length turn black but are not removed, so they still count towards
        // MaxPoints. With length 10 and both ramps 4, distance 1 gives a quarter and distance 8 a
        // half; where the ramps overlap, the tail ramp wins.
        if (!(length < c)) {
            m = uint32_t(MaxBrightness);
            if (c <= def->headFadeLength) m = Brightness(c, def->headFadeLength);
            if (length - c <= def->tailFadeLength) m = Brightness(length - c, def->tailFadeLength);
        }
        const uint32_t r = (red * m) >> 16 & 0xFF, g = (green * m) >> 16 & 0xFF,
                       bl = (blue * m) >> 16 & 0xFF;
        const uint32_t colour = bl << 16 | g << 8 | r; // bytes R, G, B, 0 in memory
        colors[size_t(i)] = colour;
        anyLit = anyLit || colour != 0;
        // A looping texture may run past 1, distance 5 with loop length 2 giving 2.5; otherwise
        // the visible length spans 0 to 1.
        texCoords[size_t(i) * 2] =
            def->textureLoop && def->loopLength > 0.0f ? c / def->loopLength : SpanRatio(c, length);
        if (i % 2 == 1) {
            texCoords[size_t(i) * 2 + 1] = 1.0f;
        } else {
            texCoords[size_t(i) * 2 + 1] = 0.0f;
            c += pairLengths[size_t(i / 2)];
        }
    }
    // A trail whose colours have all decayed ends even if some length is left.
    if (!anyLit) finished = true;
}

bool Trail::MakeDrawObjects() {
    if (geometry && renderItem) return true;
    if (!SystemRenderer()) return false;
    geometry = RenderCreateGeometryBuffer(ClientArrays, ClientArrays, ClientArrays, ClientArrays,
                                          ClientArrays);
    if (!geometry) return false;
    geometry->attributeMask = StripAttributes;
    geometry->topology = GeometryBufferBase::Strip;
    geometry->primitive = GeometryBufferBase::Triangles;
    geometry->Build();
    renderItem = RenderCreateItem();
    if (!renderItem) return false;
    renderItem->SetGeometry(geometry);
    renderItem->SetTransform(nullptr);
    renderItem->Register();
    return true;
}

// The item goes first, since it was given the geometry.
void Trail::ReleaseDrawObjects() {
    delete renderItem;
    renderItem = nullptr;
    if (geometry) RenderReleaseGeometryBuffer(geometry);
    geometry = nullptr;
}

void Trail::Render() {
    if (finished || !def || !(length > 0.0f) || pointCount < 2) return;
    const Material* material = def->GetMaterial();
    if (!material || !MakeDrawObjects()) return;
    GeometryBuffer& g = *geometry;
    g.vertexCount = uint32_t(pointCount);
    g.drawCount = uint32_t(pointCount);
    // The pointers are handed over at every draw because growing the vectors may have moved their
    // data.
    g.SetPositions(points.data());
    g.SetTexCoords(0, texCoords.data());
    g.SetColors(colors.data());
    g.SetIndices(indices.data());
    g.ClearChanged();
    // Drawing reads the material; the definition's material is never changed through it.
    renderItem->SetMaterial(const_cast<Material*>(material));
    Renderer* renderer = SystemRenderer();
    renderer->Submit(renderItem);
    renderer->FlushQueue();
}
