/*
 * Blends the level's fog zones into a single fog setting for the renderer. Update first weighs the
 * enabled zones in reach of the camera and gives the active zone whatever they leave, then divides
 * by the total and sums colours, distances and densities. The first loop has to finish before the
 * second starts, because only then is the total known. Zones are borrowed pointers, so each must
 * be removed before it is freed.
 */
#include "game/objects/FogManager.h"

#include "engine/core/System.h"
#include "game/objects/FogArea.h"
#include "game/objects/LensFlare.h"
#include "render/driver/Renderer.h"
#include "scene/graph/RenderScene.h"

#include <algorithm>
#include <cstdint>

LazyInstance<FogManager> FogManager::instance;

namespace {

constexpr uint32_t ChannelMax = 255;
// Keeps the mixed back-side channels from falling a unit short by truncation.
constexpr float BackMixRounding = 1.00011f;

uint32_t Channel(uint32_t colour, int shift) {
    return (colour >> shift) & 0xFFu;
}

// The zone's colour this update: mixed towards its back-side colour as the camera's horizontal
// view turns against the zone's facing.
uint32_t ZoneColour(const FogZone& zone, int slot, const Vec3& forward) {
    if (!zone.hasBack[slot]) return zone.colour[slot];
    // Facing along the view gives 1 and the pure front colour, sideways 0.5, against it 0 and the
    // back colour. Height is ignored, so a view straight up or down also gives 0.5.
    const float t = 0.5f + 0.5f * (zone.facing.x * forward.x + zone.facing.y * forward.y);
    uint32_t mixed = 0xFF000000u;
    for (int shift : {16, 8, 0}) {
        const float front = float(Channel(zone.colour[slot], shift));
        const float back = float(Channel(zone.backColour[slot], shift));
        const float value = (t * front + (1.0f - t) * back) * BackMixRounding;
        mixed |= std::min(uint32_t(std::max(value, 0.0f)), ChannelMax) << shift;
    }
    return mixed;
}

// Adds colour weighted by weight channel by channel, each saturating at 255.
uint32_t AddWeighted(uint32_t sum, uint32_t colour, float weight) {
    uint32_t result = 0;
    for (int shift : {24, 16, 8, 0}) {
        // Clamped at 0 first, since converting a negative float to unsigned is undefined. A sum of
        // 200 plus 255 at weight 0.5 is 200 + 127, held at 255 so that nothing carries into the
        // next channel.
        const float scaled = std::max(float(Channel(colour, shift)) * weight, 0.0f);
        const uint32_t part = std::min(uint32_t(scaled), ChannelMax);
        result |= std::min(Channel(sum, shift) + part, ChannelMax) << shift;
    }
    return result;
}

float DistanceSq(const Vec3& a, const Vec3& b) {
    const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
    return x * x + y * y + z * z;
}

} // namespace

FogManager::FogManager() {
    for (int slot = 0; slot < FogZone::SlotCount; ++slot)
        defaults.SetDistances(slot, DefaultDistance, DefaultDistance);
}

void FogManager::AddZone(FogZone* zone) {
    zones.push_back(zone);
}

void FogManager::RemoveZone(FogZone* zone) {
    const auto found = std::find(zones.begin(), zones.end(), zone);
    if (found != zones.end()) zones.erase(found);
    if (activeZone == zone) activeZone = nullptr;
}

void FogManager::SetActiveZoneOf(const Entity* object) {
    if (const auto* area = dynamic_cast<const FogArea*>(object)) activeZone = area->GetFogZone();
}

void FogManager::Update(const Vec3& position, const Vec3& forward) {
    if (activeZone == nullptr) return;
    const LensFlare* flare = LensFlare::GetInstance();
    // Without a lens flare the day slot is used.
    const int s = flare == nullptr || flare->IsDay() ? FogZone::Day : FogZone::Night;
    activeZone->position = position;

    float sum = 0.0f;
    float largestCutoff = 0.0f;
    for (FogZone* zone : zones) {
        // Cleared for skipped zones too, or last step's weights would enter the second loop.
        zone->weightParams = zone->weightColour = 0.0f;
        if (zone == activeZone || !zone->enabled) continue;
        const float d2 = DistanceSq(position, zone->position);
        if (zone->farSq[s] < d2 || zone->farSq[s] < zone->nearSq[s]) continue;
        // Falls off in squared distance: near 10, far 20 and a camera at 15 give 1 - 125 / 300,
        // about 0.58. Equal near and far do not divide by zero, as a camera beyond them was
        // skipped above.
        const float w = d2 <= zone->nearSq[s]
                            ? 1.0f
                            : 1.0f - (d2 - zone->nearSq[s]) / (zone->farSq[s] - zone->nearSq[s]);
        zone->weightParams = zone->weightColour = w;
        sum += w;
        largestCutoff = std::max(largestCutoff, zone->cutoff);
    }
    // Zones adding up to 0.3 leave the active one 0.7; from 1 upwards they leave it nothing.
    activeZone->weightParams = activeZone->weightColour = std::max(0.0f, 1.0f - sum);
    if (largestCutoff > 1.0f) {
        if (RenderScene* scene = RenderScene::GetCurrent()) scene->cullDistance = largestCutoff;
    }

    // Weights of 1 and 0.5 make 1.5, and dividing by it below turns them into 0.67 and 0.33.
    const float total = sum + activeZone->weightParams;
    uint32_t colour = 0;
    float start = 0.0f, end = 0.0f, nearDensity = 0.0f, density = 0.0f;
    for (FogZone* zone : zones) {
        if (!zone->enabled) continue;
        zone->weightParams /= total;
        zone->weightColour /= total;
        colour = AddWeighted(colour, ZoneColour(*zone, s, forward), zone->weightColour);
        start += zone->weightParams * zone->nearDistance[s];
        end += zone->weightParams * zone->farDistance[s];
        nearDensity += zone->weightParams * zone->nearDensity[s];
        density += zone->weightParams * zone->density[s];
    }
    if (total < 1.0f) {
        const float rest = 1.0f - total;
        start += rest * defaults.nearDistance[s];
        end += rest * defaults.farDistance[s];
        nearDensity += rest * defaults.nearDensity[s];
        density += rest * defaults.density[s];
    }

    System* system = System::GetInstance();
    Renderer* renderer = system ? system->GetRenderer() : nullptr;
    // The weights, and any new cull distance, are already set at this point even when there is no
    // renderer.
    if (renderer == nullptr) return;
    renderer->SetFogEnabled(1);
    renderer->SetFog(colour, 1, start, end, nearDensity, density);
}
