// Long chains of attached entities through the level file and both loading passes: the
// finishing pass brings every transform up to date once, whatever the order of the records.
#include "engine/core/Quat.h"
#include "tests/world/LevelFileFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int LongChain = 14000;
// Children before their parents: each new link's cycle checks must not walk the subtree below.
constexpr int LeafFirstChain = LongChain;
// The root's rotation: a quarter turn about z, which every link takes on.
const Quat QuarterTurn{0.0f, 0.0f, std::sqrt(0.5f), std::sqrt(0.5f)};
const Vec3 RootPosition{5.0f, 0.0f, 0.0f};

// Entity k (id k + 1) hangs from entity k - 1 one unit along its parent's x axis; the root
// stands at kRootPosition turned by kQuarterTurn. Leaf first when leafFirst.
LevelFile Chain(int length, bool leafFirst) {
    LevelFile file;
    file.level.types = {{1, file.S("deco"), 0}};
    FolderRecordDesc folder;
    for (int k = 0; k < length; ++k) {
        FolderChildDesc link = EntityChild(1, k + 1, 0);
        if (k == 0) {
            link.entity.position[0] = RootPosition.x;
            link.entity.rotation[2] = QuarterTurn.z;
            link.entity.rotation[3] = QuarterTurn.w;
        } else {
            link.entity.position[0] = 1.0f;
            link.entity.parentId = k;
        }
        folder.children.push_back(link);
    }
    if (leafFirst) std::reverse(folder.children.begin(), folder.children.end());
    file.level.roots = {FolderRoot(0, folder)};
    return file;
}

void ExpectPlacedAlongTheChain(LevelScene& scene, int length, const char* what) {
    Vec3 step;
    QuaternionRotateVector(step, QuarterTurn, Vec3{1.0f, 0.0f, 0.0f});
    for (int k : {0, 1, 2, length / 2, length - 1}) {
        Entity* link = scene.entities.FindById(uint32_t(k + 1));
        ASSERT_NE(link, nullptr) << what << k;
        EXPECT_NE(link->GetFlags() & Entity::FlagInitialised, 0u) << what << k;
        const Vec3& at = *link->GetPosition();
        EXPECT_NEAR(at.x, RootPosition.x + float(k) * step.x, 1e-2f) << what << k;
        EXPECT_NEAR(at.y, RootPosition.y + float(k) * step.y, 1e-2f) << what << k;
        const Quat& turn = *link->GetRotation();
        EXPECT_EQ(turn.z, QuarterTurn.z) << what << k;
        EXPECT_EQ(turn.w, QuarterTurn.w) << what << k;
    }
}

} // namespace

TEST(AttachedChain, ChildrenBeforeTheirParentsFinishPlacedTheSame) {
    OwningScene scene;
    ASSERT_TRUE(Chain(LeafFirstChain, true).LoadInto(scene));
    scene.InitAllObjects();
    scene.FinishAllObjects();
    ASSERT_EQ(scene.entities.GetCount(), uint32_t(LeafFirstChain));
    ExpectPlacedAlongTheChain(scene, LeafFirstChain, "leaf first ");
}

TEST(AttachedChain, ALongChainFinishesInSlicesAndLaterMovesPropagate) {
    OwningScene scene;
    ASSERT_TRUE(Chain(LongChain, false).LoadInto(scene));
    uint32_t cursor = 0;
    while (!scene.InitObjectsStep(cursor, 30)) {
    }
    cursor = 0;
    while (!scene.FinishObjectsStep(cursor, 30)) {
    }
    ExpectPlacedAlongTheChain(scene, LongChain, "sliced ");
    Entity* root = scene.entities.FindById(1);
    root->SetTransform(Vec3{0, 0, 0}, Quat{0, 0, 0, 1}, Vec3{1, 1, 1});
    const Vec3& leaf = *scene.entities.FindById(LongChain)->GetPosition();
    EXPECT_NEAR(leaf.x, float(LongChain - 1), 1e-2f);
    EXPECT_NEAR(leaf.y, 0.0f, 1e-2f);
}
