/*
 * Walks an emitter's particles from last to first and writes one quad for each that passes the
 * size test. The key for a particle's age gives its size, pivot, texture window and colour, while
 * the orientation mode turns velocity and camera axes into two edge vectors, a and b, from which
 * the corners are summed. Turned supplies the in-plane rotation from a sine table that the
 * constructor fills once. Build also writes to the emitter: a cut particle has its age moved
 * forward.
 */
#include "fx/particles/ParticleQuadBuilder.h"

#include "engine/core/FastSqrt.h"
#include "fx/particles/Particle.h"
#include "fx/particles/ParticleDef.h"
#include "fx/particles/ParticleEmitter.h"
#include "fx/particles/ParticleMath.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float FullTurn = 6.2831855f;
// Close to 1 / (CutRatio - FadeRatio), so the fade factor falls from 1 at ratio 0.2 to about 0 at
// 0.3; ratio 0.25 gives about 0.5.
constexpr float FadeSlope = 9.999999f;
constexpr uint32_t ChannelMax = 255;

Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A zero vector is returned as it is, because it has no reciprocal root. A particle at rest
// therefore gets zero edges in modes 1 and 2, and its four corners coincide.
Vec3 Normalized(const Vec3& v) {
    const float lengthSquared = v.x * v.x + v.y * v.y + v.z * v.z;
    if (lengthSquared == 0.0f) return v;
    return Scaled(v, FastInvSqrt(lengthSquared));
}

Vec3 Minus(const Vec3& a, const Vec3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// 0xAARRGGBB faded by f into memory order R, G, B, A.
uint32_t PackColor(uint32_t argb, bool fade, float f) {
    uint32_t a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    if (fade) {
        // Truncates toward zero and holds the result at 255: 200 faded by 0.5 gives 100.
        auto scale = [f](uint32_t channel) {
            return std::min(static_cast<uint32_t>(static_cast<float>(channel) * f), ChannelMax);
        };
        a = scale(a);
        r = scale(r);
        g = scale(g);
        b = scale(b);
    }
    // Red lands in the lowest byte, the first in little-endian memory: 0xFF102030 becomes
    // 0xFF302010, stored as 10 20 30 FF.
    return (a << 24) | (b << 16) | (g << 8) | r;
}

} // namespace

ParticleQuadBuilder::ParticleQuadBuilder() {
    sineTable[0][0] = 0.0f;
    sineTable[0][1] = 1.0f;
    for (int32_t i = 1; i < SineSteps; ++i) {
        const float a = static_cast<float>(i) * FullTurn / static_cast<float>(SineSteps);
        sineTable[i][0] = std::sin(a);
        sineTable[i][1] = std::cos(a);
    }
}

// The table is indexed by half the angle, as a quaternion needs: angle 256 reads entry 128, an
// eighth of a turn, and so turns v by a quarter. The lowest bit is lost, so angles 0 and 1 both
// leave v alone. The mask wraps large and negative angles, and needs SineSteps to be a power of
// two.
Vec3 ParticleQuadBuilder::Turned(const Vec3& v, const Vec3& axis, int32_t angle) const {
    const int32_t h = angle >> 1;
    if (h == 0) return v;
    const float* sc = sineTable[h & (SineSteps - 1)];
    Quat q{axis.x * sc[0], axis.y * sc[0], axis.z * sc[0], sc[1]};
    const float lengthSquared = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (lengthSquared != 1.0f) {
        const float k = FastInvSqrt(lengthSquared);
        q = Quat{q.x * k, q.y * k, q.z * k, q.w * k};
    }
    return Rotated(q, v);
}

void ParticleQuadBuilder::Build(ParticleEmitter& emitter, const ParticleView& view,
                                std::vector<ParticleQuad>& quads) {
    // Cleared before the early return, so an emitter without a definition or keys leaves no quads
    // from an earlier call.
    quads.clear();
    const ps::ParticleDef* def = emitter.def.get();
    std::vector<Particle*>& particles = emitter.CurrentParticles();
    if (!def || def->keys.empty()) return;
    const float* m = view.viewProjection;
    for (auto it = particles.rbegin(); it != particles.rend(); ++it) {
        Particle& p = **it;
        const Vec3& at = p.position;
        const float depth = m[2] * at.x + m[6] * at.y + m[10] * at.z + m[14];
        const ParticleKey& k = def->KeyForAge(p.age);
        // The angle the width covers, as a share of the field of view. With width 1 and a field of
        // view of 1, depth 10 gives 0.10 and draws unfaded, depth 4 gives 0.245 and fades, and
        // depth 3 gives 0.32 and is cut.
        const float ratio = std::atan(k.width / depth) / view.fieldOfView;
        // Behind the camera, too large, or no finite size at all (no field of view, or a zero
        // width at depth 0): cut, and ended at the next step.
        if (depth < 0.0f || !(ratio <= CutRatio)) {
            p.age = std::max(p.life - 1, 0);
            continue;
        }
        Vec3 a, b;
        switch (def->orientation) {
        // Stretched along the velocity: b follows it and a lies across it. The length of a is the
        // sine of the angle between n and b, so the quad narrows as the particle flies straight at
        // the camera.
        case 1: {
            const Vec3 n = Turned(Normalized(Minus(view.position, at)), p.velocity, p.angle);
            b = Normalized(p.velocity);
            a = Cross(n, b);
            break;
        }
        // Lies in the plane across the velocity, whatever the camera's position; only the camera's
        // up axis sets its starting roll.
        case 2: {
            const Vec3 w = Normalized(p.velocity);
            a = Turned(Cross(w, view.up), w, p.angle);
            b = Cross(w, a);
            break;
        }
        default: { // modes above 2 draw as mode 0
            const Vec3 n = Normalized(Minus(view.position, at));
            b = Turned(Cross(n, view.right), n, p.angle);
            a = Cross(n, b);
            break;
        }
        }
        a = Scaled(a, k.width);
        b = Scaled(b, k.height);
        ParticleQuad& quad = quads.emplace_back();
        // The pivot is a fraction of each edge: 0.5, 0.5 centres the quad on the particle, while
        // 0, 0 puts corner 0 there.
        quad.corners[0] = Minus(Minus(at, Scaled(a, k.pivotX)), Scaled(b, k.pivotY));
        quad.corners[1] = Plus(quad.corners[0], a);
        quad.corners[2] = Plus(quad.corners[0], b);
        quad.corners[3] = Plus(quad.corners[1], b);
        // U runs from texU1 to texU0 along a, because in mode 0 without a turn a points opposite
        // to the camera's right.
        const float uv[8] = {k.texU1, k.texV1, k.texU0, k.texV1,
                             k.texU1, k.texV0, k.texU0, k.texV0};
        std::copy(uv, uv + 8, quad.texCoords);
        const bool fade = ratio > FadeRatio && view.psCutoff != 0;
        const float f = ratio < CutRatio ? 1.0f - (ratio - FadeRatio) * FadeSlope : 0.0f;
        quad.color = PackColor(k.color, fade, f);
    }
}
