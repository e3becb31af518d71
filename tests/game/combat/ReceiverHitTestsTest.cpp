// The receiver hit tests on hand-placed nodes: capsule and sphere parts, the segment lengthened by
// the bounding radius, nearest and first-hit part modes, the registry scan of shots (the first
// bounding sphere entered wins) and of melee sweeps, and the bounds refit.
#include "game/combat/DamageReceiver.h"
#include "tests/game/combat/PlacedNodes.h"
#include "world/Entity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr float Near = 1e-4f;

void ExpectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, Near);
    EXPECT_NEAR(a.y, b.y, Near);
    EXPECT_NEAR(a.z, b.z, Near);
}

// Receivers with owners and body nodes placed by hand; nodes and owners live as long as the test.
class ReceiverHitTest : public ::testing::Test {
protected:
    void TearDown() override { DamageReceiver::receivers.ClearAll(); }

    // A registered receiver with the bounding sphere given.
    DamageReceiver& Receiver(const Vec3& centre, float radius, uint32_t mask = 1) {
        owners.push_back(std::make_unique<Entity>());
        auto& r = *receivers.emplace_back(std::make_unique<DamageReceiver>());
        r.InitDamage(100.0f, mask, owners.back().get());
        r.boundCentre = centre;
        r.boundRadius = radius;
        return r;
    }
    void Capsule(DamageReceiver& r, const Vec3& a, const Vec3& b, float radius,
                 float factor = 1.0f) {
        HitPart& part = r.parts.emplace_back();
        part.nodeA = nodes.At(a);
        part.nodeB = nodes.At(b);
        part.radius = radius;
        part.radiusSquared = radius * radius;
        part.damageFactor = factor;
    }
    void Sphere(DamageReceiver& r, const Vec3& a, float radius, float factor = 1.0f) {
        Capsule(r, a, a, radius, factor);
        r.parts.back().nodeB = nullptr;
    }
    Entity* Shoot(const Vec3& from, const Vec3& to, const Entity* shooter = nullptr,
                  int32_t hitId = -1) {
        return DamageReceiver::FindFirstHit(from, to, point, rotation, mask, shooter, hitId);
    }

    PlacedNodes nodes;
    std::vector<std::unique_ptr<Entity>> owners;
    std::vector<std::unique_ptr<DamageReceiver>> receivers;
    Vec3 point;
    Quat rotation;
    int32_t mask = 0;
};

} // namespace

TEST_F(ReceiverHitTest, ACapsuleIsHitAcrossItsAxisAndMissedAlongIt) {
    DamageReceiver& r = Receiver({0, 0, 0}, 0.0f);
    Capsule(r, {0, 0, 0}, {0, 0, 2}, 0.5f);
    // Across the axis: the shot line's point nearest the axis.
    Vec3 across[2] = {{-5, 0.3f, 1}, {5, 0.3f, 1}};
    Vec3 hit;
    ASSERT_EQ(r.FindHitPart(across, hit), 0);
    ExpectNear(hit, {0, 0.3f, 1});
    // Beyond the radius, and beyond the capsule's end (the nearest axis point is clamped).
    Vec3 wide[2] = {{-5, 0.6f, 1}, {5, 0.6f, 1}};
    EXPECT_EQ(r.FindHitPart(wide, hit), -1);
    Vec3 above[2] = {{-5, 0, 2.6f}, {5, 0, 2.6f}};
    EXPECT_EQ(r.FindHitPart(above, hit), -1);
    Vec3 cap[2] = {{-5, 0, 2.4f}, {5, 0, 2.4f}};
    EXPECT_EQ(r.FindHitPart(cap, hit), 0);
    // Along the axis, even straight through it, the capsule is missed.
    for (float offset : {0.0f, 0.1f, 3.0f}) {
        Vec3 along[2] = {{offset, 0, -5}, {offset, 0, 5}};
        EXPECT_EQ(r.FindHitPart(along, hit), -1) << offset;
    }
}

TEST_F(ReceiverHitTest, TheSegmentIsLengthenedByTheBoundingRadius) {
    DamageReceiver& r = Receiver({0, 0, 0}, 1.5f);
    Sphere(r, {0, 0, 0}, 0.2f);
    // The segment stops 1 short of the sphere's centre; 1.5 more reach it.
    Vec3 segment[2] = {{-5, 0, 0}, {-1, 0, 0}};
    Vec3 hit;
    EXPECT_EQ(r.FindHitPart(segment, hit), 0);
    ExpectNear(segment[1], {0.5f, 0, 0});
    ExpectNear(hit, {0, 0, 0});

    DamageReceiver& tight = Receiver({0, 0, 0}, 0.5f);
    Sphere(tight, {0, 0, 0}, 0.2f);
    Vec3 shortSegment[2] = {{-5, 0, 0}, {-1, 0, 0}};
    EXPECT_EQ(tight.FindHitPart(shortSegment, hit), -1);
}

TEST_F(ReceiverHitTest, AFirstPartWithoutFactorPicksTheNearestPartOtherwiseTheFirstListed) {
    const Vec3 from{-10, 0, 0}, to{10, 0, 0};
    for (float firstFactor : {0.0f, 1.0f}) {
        DamageReceiver& r = Receiver({0, 0, 0}, 0.0f);
        Sphere(r, {3, 0, 0}, 0.5f, firstFactor);
        Sphere(r, {-3, 0, 0}, 0.5f);
        Sphere(r, {-1, 0, 0}, 0.5f);
        Vec3 segment[2] = {from, to};
        Vec3 hit;
        const int32_t found = r.FindHitPart(segment, hit);
        if (firstFactor == 0.0f) {
            EXPECT_EQ(found, 1);
            ExpectNear(hit, {-3, 0, 0});
        } else {
            EXPECT_EQ(found, 0);
            ExpectNear(hit, {3, 0, 0});
        }
    }
}

TEST_F(ReceiverHitTest, AShotStartingInsideABoundingSphereEntersItAtItsStart) {
    DamageReceiver& r = Receiver({0, 0, 0}, 2.0f, 0x8000);
    Entity* hit = Shoot({0.5f, 0, 0}, {10, 0, 0});
    EXPECT_EQ(hit, r.owner);
    ExpectNear(point, {0.5f, 0, 0});
    EXPECT_EQ(r.lastHitPart, -1);
    // The impact mask is read as signed 16 bits.
    EXPECT_EQ(mask, -32768);

    // From outside, the entry point is on the sphere.
    EXPECT_EQ(Shoot({-10, 0, 0}, {10, 0, 0}), r.owner);
    ExpectNear(point, {-2, 0, 0});
}

TEST_F(ReceiverHitTest, TheFirstBoundingSphereEnteredWinsWhateverTheParts) {
    // The far receiver's big sphere is entered at x = 5, the near one's small sphere at 5.5;
    // the near one's part lies nearer to the shooter than the far one's.
    for (bool farFirst : {false, true}) {
        receivers.clear();
        DamageReceiver::receivers.ClearAll();
        DamageReceiver* far = nullptr;
        DamageReceiver* near = nullptr;
        for (int i = 0; i < 2; ++i) {
            if ((i == 0) == farFirst) {
                far = &Receiver({10, 0, 0}, 5.0f);
                Sphere(*far, {12, 0, 0}, 0.5f);
            } else {
                near = &Receiver({6, 0, 0}, 0.5f);
                Sphere(*near, {6, 0, 0}, 0.5f);
            }
        }
        EXPECT_EQ(Shoot({0, 0, 0}, {20, 0, 0}), far->owner) << farFirst;
        EXPECT_EQ(far->lastHitPart, 0);
        ExpectNear(point, {12, 0, 0});
    }
}

TEST_F(ReceiverHitTest, AReceiverWhosePartsAreMissedIsNotHit) {
    DamageReceiver& r = Receiver({0, 0, 0}, 3.0f);
    Capsule(r, {0, 0, -1}, {0, 0, 1}, 0.3f);
    EXPECT_EQ(Shoot({-10, 2, 0}, {10, 2, 0}), nullptr);
    EXPECT_EQ(Shoot({-10, 0, 0}, {10, 0, 0}), r.owner);
    ExpectNear(point, {0, 0, 0});
}

TEST_F(ReceiverHitTest, TheShooterDisabledHiddenAndAlreadyHitReceiversAreSkipped) {
    DamageReceiver& r = Receiver({0, 0, 0}, 1.0f);
    const Vec3 from{-10, 0, 0}, to{10, 0, 0};
    EXPECT_EQ(Shoot(from, to, r.owner), nullptr);
    r.RememberHit(7);
    EXPECT_EQ(Shoot(from, to, nullptr, 7), nullptr);
    EXPECT_EQ(Shoot(from, to, nullptr, 8), r.owner);
    r.owner->SetHidden(true);
    EXPECT_EQ(Shoot(from, to), nullptr);
    r.owner->SetHidden(false);
    r.owner->SetEnabled(false);
    EXPECT_EQ(Shoot(from, to), nullptr);
    r.owner->SetEnabled(true);
    // A shot that ends before the sphere, or passes beside it.
    EXPECT_EQ(Shoot(from, {-2, 0, 0}), nullptr);
    EXPECT_EQ(Shoot({-10, 1.5f, 0}, {10, 1.5f, 0}), nullptr);
    EXPECT_EQ(Shoot(from, to), r.owner);
}

TEST_F(ReceiverHitTest, ASweepHitsEveryReceiverWithinItsReach) {
    DamageReceiver& sweeper = Receiver({0, 0, 0}, 1.0f);
    DamageReceiver& plain = Receiver({2, 1.0f, 0}, 0.5f);
    DamageReceiver& body = Receiver({5, 0, 0}, 2.0f);
    // A capsule along the sweep is tested as a sphere around its first node.
    Capsule(body, {5, 0.7f, 0}, {7, 0.7f, 0}, 0.2f);
    DamageReceiver& missed = Receiver({8, 0, 0}, 2.0f);
    Sphere(missed, {8, 1.5f, 0}, 0.2f);
    DamageReceiver& far = Receiver({3, 5, 0}, 0.5f);
    std::vector<std::pair<Entity*, Vec3>> hits;
    const bool any = DamageReceiver::HitAllInSweep(
        {0, 0, 0}, {10, 0, 0}, 0.6f, sweeper.owner, -1,
        [&](Entity* victim, const Vec3& at, const Quat&) { hits.emplace_back(victim, at); });
    EXPECT_TRUE(any);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].first, plain.owner);
    // Without parts: the bounding sphere's point toward the sweep.
    ExpectNear(hits[0].second, {2, 0.5f, 0});
    EXPECT_EQ(hits[1].first, body.owner);
    ExpectNear(hits[1].second, {5, 0, 0});
    EXPECT_EQ(body.lastHitPart, 0);
    (void)missed;
    (void)far;

    // An id already taken keeps a receiver out.
    plain.RememberHit(3);
    body.RememberHit(3);
    EXPECT_FALSE(
        DamageReceiver::HitAllInSweep({0, 0, 0}, {10, 0, 0}, 0.6f, sweeper.owner, 3, nullptr));
}

TEST_F(ReceiverHitTest, ASweepCallbackMayRemoveReceivers) {
    DamageReceiver& first = Receiver({2, 0, 0}, 0.5f);
    Receiver({4, 0, 0}, 0.5f);
    Receiver({6, 0, 0}, 0.5f);
    int32_t calls = 0;
    DamageReceiver::HitAllInSweep({0, 0, 0}, {10, 0, 0}, 0.1f, nullptr, -1,
                                  [&](Entity* victim, const Vec3&, const Quat&) {
                                      ++calls;
                                      // The first hit takes the others out of play.
                                      if (victim == first.owner)
                                          for (auto& r : receivers)
                                              if (r.get() != &first) r->UnregisterReceiver();
                                  });
    EXPECT_EQ(calls, 1);
}

TEST_F(ReceiverHitTest, BoundsFollowThePartNodes) {
    DamageReceiver& r = Receiver({0, 0, 0}, 0.0f);
    Capsule(r, {0, 0, 0}, {0, 0, 2}, 0.3f);
    Sphere(r, {2, 2, 1}, 0.3f);
    r.UpdateBounds();
    ExpectNear(r.boundCentre, {1, 1, 1});
    EXPECT_NEAR(r.boundRadius, std::sqrt(12.0f) * 0.5f, Near);

    const Vec3 segment[2] = {{-5, 1, 1}, {5, 1, 1}};
    Vec3 entry;
    ASSERT_TRUE(r.SegmentEntersBounds(segment, entry));
    EXPECT_NEAR(entry.x, 1 - std::sqrt(3.0f), Near);
    const Vec3 inside[2] = {{1, 1, 1}, {5, 1, 1}};
    // Unlike the shot scan, the entry before the start is outside the segment.
    EXPECT_FALSE(r.SegmentEntersBounds(inside, entry));
}
