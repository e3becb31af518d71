/*
 * Stateless helpers for the player's controller and HUD: they turn angles, vectors and state into
 * rotations, classes, colours and codes. Each result depends on the arguments and constant tables
 * alone, so there is no order of calls to keep. The writers change just what they are handed: a
 * quaternion, a gauge's fill colour or a key in the input state.
 */
#include "game/characters/ControllerMath.h"

#include "engine/core/FastSqrt.h"
#include "game/characters/Actor.h"
#include "game/characters/actor/ActorStateDef.h"
#include "gui/AnimatedGauge.h"
#include "gui/InputState.h"
#include "world/Entity.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr float TwoPi = 2.0f * std::numbers::pi_v<float>;
// An angle that moved less than this is unchanged.
constexpr float AngleTolerance = 5e-5f;
constexpr uint32_t GaugeAlpha = 0x7f000000u;
constexpr std::array<int32_t, 10> HostCodes = {0, 1, 2, 3, 4, 8, 5, 7, 6, 9};

// The shift of angle by whole turns that lies in [from, from + 2 pi).
float ShiftAbove(float angle, float from) {
    // floor rounds toward minus infinity, so angles below from shift up: -1 with from 0 gives k =
    // -1 and about 5.28.
    const float k = std::floor((angle - from) / TwoPi);
    return angle - k * TwoPi;
}

} // namespace

Quat ClampYawToRange(const Quat& q, float minYaw, float maxYaw) {
    Vec3 e; // roll, pitch, yaw, each in [0, 2 pi)
    QuaternionToEuler(q, e);
    float yaw = e.z;
    // Outside when the yaw's first shift at or above the bottom lies beyond the top; then the
    // nearer bound, measured from the shift just above the top and the one just below the
    // bottom.
    if (ShiftAbove(yaw, minYaw) > maxYaw) {
        // For the range -1 to 1 and yaw 2, toMax is 1 and toMin about 3.28, so the yaw becomes 1.
        // A tie goes to maxYaw.
        const float toMax = ShiftAbove(yaw, maxYaw) - maxYaw;
        const float toMin = minYaw - (ShiftAbove(yaw, minYaw) - TwoPi);
        yaw = toMax <= toMin ? maxYaw : minYaw;
    }
    // A roll just below a whole turn is none.
    const bool rolled = std::fabs(std::remainder(e.x, TwoPi)) > AngleTolerance;
    // A rolled rotation is rebuilt even when its yaw fits, since the rebuild is what removes the
    // roll. Returning q otherwise spares it a lossy trip through Euler angles.
    if (!rolled && std::fabs(yaw - e.z) <= AngleTolerance) return q;
    Quat out;
    QuaternionFromEuler(out, 0.0f, e.y, yaw);
    return out;
}

void NormalizeQuaternion(Quat& q) {
    const float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    // The negated test catches NaN as well as zero length, neither of which can be scaled to a
    // unit.
    if (n == 1.0f || !(n > 0.0f)) return;
    const float k = 1.0f / std::sqrt(n);
    q = {q.x * k, q.y * k, q.z * k, q.w * k};
}

Quat AxisAngleInverse(const Vec3& axis, float angle) {
    // Negating the vector part gives the conjugate, which is the inverse only for a unit
    // quaternion; hence the axis must have unit length.
    const float s = -std::sin(angle * 0.5f);
    return {s * axis.x, s * axis.y, s * axis.z, std::cos(angle * 0.5f)};
}

Quat YawFromPad(float cameraYaw, float stickAngle) {
    Quat out;
    // A stick angle of pi/2 cancels the offset and gives exactly the camera's yaw.
    QuaternionFromEuler(out, 0.0f, 0.0f, cameraYaw + stickAngle - std::numbers::pi_v<float> * 0.5f);
    return out;
}

Vec3 StandingPoint(const Entity& entity) {
    if (const auto* actor = dynamic_cast<const Actor*>(&entity)) return actor->GetNodePosition();
    const Vec3* position = entity.GetPosition();
    return position ? *position : Vec3{};
}

HitDirection ClassifyDirection(const Vec3& point, const Vec3& playerPosition,
                               const Vec3& cameraForward, const Vec3& cameraRight) {
    auto unit = [](float x, float y) {
        const float n = x * x + y * y;
        // A zero vector stays zero instead of being divided by its length.
        if (n > 0.0f) {
            const float k = FastInvSqrt(n);
            x *= k;
            y *= k;
        }
        return std::array<float, 2>{x, y};
    };
    const auto d = unit(point.x - playerPosition.x, point.y - playerPosition.y);
    const auto f = unit(cameraForward.x, cameraForward.y);
    const auto r = unit(cameraRight.x, cameraRight.y);
    const float a = f[0] * d[0] + f[1] * d[1];
    const float b = r[0] * d[0] + r[1] * d[1];
    // The larger share wins: a = 0.6 with b = -0.8 is Left. A point with no ground distance has
    // both at 0 and comes out as Back.
    if (std::fabs(b) <= std::fabs(a)) return a > 0.0f ? HitDirection::Front : HitDirection::Back;
    return b > 0.0f ? HitDirection::Right : HitDirection::Left;
}

void SetGaugeColour(AnimatedGauge& gauge, float r, float g, float b) {
    auto byte = [](float v) {
        const float s = v * 255.0f;
        // NaN and negatives take 0.
        if (!(s >= 0.0f)) return 0u;
        // The bound is tested before the cast, because converting a float beyond the integer's
        // range is undefined. Fractions are cut: 0.5 gives 127.
        return s >= 255.0f ? 255u : uint32_t(int32_t(s));
    };
    gauge.fillColour = GaugeAlpha | byte(r) << 16 | byte(g) << 8 | byte(b);
}

bool IsBusyState(const ActorStateDef& state) {
    switch (state.stateType) {
    case ActorStateDef::Uncontrolled:
    case ActorStateDef::Hurt:
        return true;
    case ActorStateDef::Drive:
        return state.action >= 44 && state.action <= 46;
    default:
        return false;
    }
}

bool QueueKeyRelease(InputState& input, int32_t key) {
    return input.SetKeyUp(key);
}

bool IsTutorialNew(uint32_t shownBits, bool tutorialMode, int32_t n) {
    // This also guards the shift below, which is undefined for a count of 32 or more.
    if (n < 0 || n >= 32) return false;
    if (n == 1 && tutorialMode) return true;
    return (shownBits >> n & 1u) == 0;
}

int32_t PromotionHostCode(int32_t language) {
    // The codes are not the indices themselves: language 5 gives 8 and language 6 gives 5.
    if (language < 0 || language >= int32_t(HostCodes.size())) return 0;
    return HostCodes[size_t(language)];
}
