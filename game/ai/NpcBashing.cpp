// Whether a kick from a point reaches the character: it must allow bashing, stand within 50
// degrees of the kick's direction and have nothing between it and the kicker.
#include "game/ai/Npc.h"
#include "game/characters/NPCDef.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionQuery.h"
#include "scene/collision/CollisionWorld.h"

#include <cmath>

namespace {

constexpr float BashCosine = 0.64278764f; // cos 50 degrees
// The probe starts this far behind the kicker's point and this much higher.
constexpr float ProbeBack = 0.7f;
constexpr float ProbeRaise = 0.3f;

} // namespace

bool Npc::CanBeBashedFrom(const Vec3& from, const Vec3& direction) {
    const auto* own = dynamic_cast<const NPCDef*>(definition);
    if (!own || !own->enableBashing) return false;
    const Vec3& at = GetNodePosition();
    const float dx = at.x - from.x, dy = at.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0.0f)) return false;
    const Vec3 unit{dx / length, dy / length, 0.0f};
    if (!(unit.x * direction.x + unit.y * direction.y > BashCosine)) return false;
    if (!probeQuery || !collisionWorld || !contactResult) return true;
    PrepareCollisionProbe();
    CollisionQuery& query = *probeQuery;
    query.origin = {from.x - ProbeBack * direction.x, from.y - ProbeBack * direction.y,
                    from.z - ProbeBack * direction.z + ProbeRaise};
    query.direction = unit;
    query.length = length + ProbeBack;
    // The character's own body is not in the way.
    query.ignore.assign(1, capsuleBody.get());
    const bool blocked = collisionWorld->SweepTest(query, *contactResult);
    query.ignore.clear();
    return !blocked;
}
