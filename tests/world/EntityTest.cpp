/*
 * Exercises entities at run time: state flags, clip playback, attachment, moves, ids and
 * destruction. Two relations connect entities: a link, held by the child and naming its parent,
 * and a child list, held by the parent. SetParent maintains both, AddChild and RemoveChild touch
 * the list alone, and a move travels down the lists, placing linked children from their links.
 * Several tests therefore check cycles and destruction once for links and once for bare list
 * entries. Moves are observed through positions or through Counting, which counts the sync calls
 * an entity receives.
 */
#include "tests/world/LevelFixture.h"

#include "engine/core/System.h"
#include "platform/AndroidLog.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// A quaternion holds the sine and cosine of half the angle, and for a quarter turn both are the
// root of one half. This must stay above QuarterZ, since globals of one file are initialised from
// top to bottom.
const float HalfRoot2 = std::sqrt(0.5f);
// The quarter turn about Z that takes the x axis to the y axis.
const Quat QuarterZ{0.0f, 0.0f, -HalfRoot2, HalfRoot2};

// The tolerance of 1e-5 is tighter than the 0.00004 that SetTransform ignores, so a move that was
// wrongly dropped would still show up here.
void ExpectNear(const Vec3& v, float x, float y, float z, const char* what) {
    EXPECT_NEAR(v.x, x, 1e-5f) << what;
    EXPECT_NEAR(v.y, y, 1e-5f) << what;
    EXPECT_NEAR(v.z, z, 1e-5f) << what;
}

// Replaces the scene node update with a counter. After a move, syncs tells how often it reached
// this entity: 0 means it was skipped, 2 that it was visited twice.
struct Counting : Entity {
    int syncs = 0;
    void SyncSceneNode(int) override { ++syncs; }
};

} // namespace

TEST(Entity, StartsEnabledVisibleAtTheIdentityPlacement) {
    Entity e;
    EXPECT_EQ(e.GetFlags(), Entity::FlagEnabled);
    EXPECT_TRUE(e.IsEnabled());
    // No transform is stored at the identity. The getters below still answer with the identity
    // values, so callers need no null check on them.
    EXPECT_EQ(e.GetTransform(), nullptr);
    ExpectNear(*e.GetPosition(), 0, 0, 0, "position");
    const Quat& r = *e.GetRotation();
    EXPECT_EQ(r.w, 1.0f);
    EXPECT_EQ(r.x, 0.0f);
    ExpectNear(e.GetScale(), 1, 1, 1, "scale");
    EXPECT_EQ(e.GetTypeName(), nullptr);
    EXPECT_EQ(e.GetClassName(), nullptr);
    EXPECT_TRUE(e.GetPruneProperties());
}

TEST(Entity, HighTierObjectsStayDisabledAndHiddenOnThisDevice) {
    LevelFixture f;
    int32_t only = f.S("onlyOnIpad2"), enabled = f.S("defaultenabled"),
            visible = f.S("DefaultVisible");
    f.Install();
    EntityRecordDesc d;
    d.properties = {Property(only, 2, {IntValue(1)})};
    Entity* e = f.Read(d);
    e->ReadStateProperties();
    EXPECT_TRUE(e->GetFlags() & Entity::FlagHighTierOnly);
    EXPECT_FALSE(e->IsAvailable());
    EXPECT_FALSE(e->IsEnabled()); // 0x10 is still set, but not available
    // On an unavailable entity a request to enable ends with the flag cleared, and a request to
    // show ends with it hidden. Passing true here therefore turns off a bit that was on.
    e->SetEnabled(true);
    EXPECT_FALSE(e->GetFlags() & Entity::FlagEnabled);
    e->SetHidden(false);
    EXPECT_TRUE(e->GetFlags() & Entity::FlagHidden);

    // "DefaultEnabled" in lower case still names the property.
    EntityRecordDesc g;
    // One property is a float and the other an int; a zero of either type reads as false.
    g.properties = {Property(enabled, 0, {FloatValue(0.0f)}), Property(visible, 2, {IntValue(0)})};
    Entity* h = f.Read(g);
    h->ReadStateProperties();
    EXPECT_FALSE(h->GetFlags() & Entity::FlagEnabled);
    EXPECT_TRUE(h->GetFlags() & Entity::FlagHidden);
    EXPECT_FALSE(h->GetFlags() & Entity::FlagHighTierOnly);
}

TEST(Entity, ClipFlagsNeedABinding) {
    Entity e;
    e.SetClipPlaying(true);
    e.SetClipLooping(true);
    // Without a binding the setters change nothing, so a clip bound later does not start out
    // playing or looping because of earlier calls.
    EXPECT_EQ(e.GetFlags() & (Entity::FlagClipPlaying | Entity::FlagClipLooping), 0u);
    LevelClip clip;
    clip.frameRate = 30;
    clip.durationMs = 1000;
    e.BindClip(&clip);
    ASSERT_NE(e.GetClipBinding(), nullptr);
    // One second at 30 frames per second gives 30 frames.
    EXPECT_EQ(e.GetClipBinding()->endFrame, 30u);
    EXPECT_EQ(e.GetClipBinding()->endMs, 1000u);
    e.SetClipPlaying(true);
    e.SetClipLooping(true);
    EXPECT_EQ(e.GetFlags() & 0x0C, 0x0Cu);

    // A playing clip advances by the application's logic step, not by Update's argument.
    // Looping wraps past the end to the start; reaching the end exactly does not.
    TestApplication app;
    System::SetApplication(&app, "EntityTest");
    // 990 plus a step of 10 is 1000, exactly the end, and the time stays there; the argument of
    // 500 plays no part. The next step would reach 1040, past the end, and the time becomes 0
    // rather than the remaining 40.
    e.SetClipTime(990);
    app.SetStepTime(10);
    e.Update(500);
    EXPECT_EQ(e.GetClipBinding()->timeMs, 1000u);
    app.SetStepTime(40);
    e.Update(0);
    EXPECT_EQ(e.GetClipBinding()->timeMs, 0u);
    // Without looping, times past the end are held at the end, whether set directly, as 5000 is
    // here, or reached by playing on.
    e.SetClipLooping(false);
    e.SetClipTime(5000);
    EXPECT_EQ(e.GetClipBinding()->timeMs, 1000u);
    e.Update(40);
    EXPECT_EQ(e.GetClipBinding()->timeMs, 1000u);
    // A stopped clip can still be positioned by hand, but Update no longer moves it.
    e.SetClipPlaying(false);
    e.SetClipTime(100);
    e.Update(40);
    EXPECT_EQ(e.GetClipBinding()->timeMs, 100u);
    // The application is a local object, so System has to let go of it before the test returns.
    System::SetApplication(nullptr, "");

    // Id 0 stands for no clip and removes the binding.
    e.BindClipById(0);
    EXPECT_EQ(e.GetClipBinding(), nullptr);
}

TEST(Entity, AddChildMovesAnExistingEntryToTheEnd) {
    Entity p, a, b;
    p.AddChild(&a);
    p.AddChild(&b);
    p.AddChild(&a);
    p.AddChild(nullptr);
    ASSERT_NE(p.GetChildren(), nullptr);
    // Adding a again moved it behind b without a second entry, and the null pointer was ignored.
    // The order matters, as children are visited in list order.
    EXPECT_EQ(*p.GetChildren(), (std::vector<Entity*>{&b, &a}));
    p.RemoveChild(&b);
    // Removing a child that is no longer listed has no effect.
    p.RemoveChild(&b);
    EXPECT_EQ(*p.GetChildren(), (std::vector<Entity*>{&a}));
}

TEST(Entity, ReattachingAfterDetachStartsAFreshLink) {
    LevelFixture f;
    f.Install();
    EntityRecordDesc parent;
    parent.id = 5;
    parent.position[0] = 10;
    EntityRecordDesc child;
    child.id = 6;
    child.parentId = 5;
    child.position[1] = 2; // the offset from the parent
    Entity* p = f.Read(parent);
    Entity* c = f.Read(child);
    f.LoadAndFinish();
    // The parent's (10, 0, 0) plus the child's offset (0, 2, 0).
    ExpectNear(*c->GetPosition(), 10, 2, 0, "rigid child");
    ASSERT_EQ(p->GetChildren()->size(), 1u);

    // Re-parenting with the existing link keeps the offset read from the level.
    Entity other;
    other.SetTransform(Vec3{0, 0, 5}, Entity::IdentityRotation, Entity::UnitScale);
    c->SetParent(&other);
    EXPECT_TRUE(p->GetChildren()->empty());
    c->PropagateTransform();
    // The link kept its offset of (0, 2, 0), now added to the new parent's (0, 0, 5).
    ExpectNear(*c->GetPosition(), 0, 2, 5, "re-parented");

    // Detaching drops the link together with its offset and takes the child off the parent's list.
    // The link made by the next SetParent starts at zero offset, so the child lands exactly on p
    // at (10, 0, 0).
    c->SetParent(nullptr);
    EXPECT_EQ(c->GetParentLink(), nullptr);
    EXPECT_TRUE(other.GetChildren()->empty());
    c->SetParent(p);
    ASSERT_NE(c->GetParentLink(), nullptr);
    EXPECT_EQ(c->GetParentLink()->parentId, 0);
    EXPECT_EQ(c->GetParentLink()->linkFlags, 0u);
    c->PropagateTransform();
    ExpectNear(*c->GetPosition(), 10, 0, 0, "fresh link");
}

TEST(Entity, RigidChildTakesTheParentsRotation) {
    Entity p, c;
    c.SetParent(&p);
    // On an attached child this sets the offset from the parent, which still stands at the origin.
    // The parent's quarter turn then takes (1, 0, 0) to (0, 1, 0), and adding (1, 2, 3) gives (1,
    // 3, 3).
    c.SetTransform(Vec3{1, 0, 0}, Entity::IdentityRotation, Entity::UnitScale);
    p.SetTransform(Vec3{1, 2, 3}, QuarterZ, Entity::UnitScale);
    ExpectNear(*c.GetPosition(), 1, 3, 3, "offset turned with the parent");
    const Quat& r = *c.GetRotation();
    EXPECT_NEAR(r.z, QuarterZ.z, 1e-6f);
    EXPECT_NEAR(r.w, QuarterZ.w, 1e-6f);
}

TEST(Entity, FollowModeMovesAlongTheChosenAxes) {
    struct Case {
        const char* what;
        uint32_t linkFlags;
        Quat parentRotation;
        Vec3 parentMove;
        Vec3 expected;
        bool takesRotation;
    };
    const Quat identity = Entity::IdentityRotation;
    // The link flags read as bits: 0x01 selects follow mode, 0x02, 0x04 and 0x08 let x, y and z
    // through, 0x10 measures the move along the world axes instead of the parent's, and 0x20 takes
    // over the rotation. So 0x0B is follow mode with x and z: from (1, 0, 0), a move of (2, 3, 4)
    // leads to (3, 0, 4).
    const Case cases[] = {
        {"no axis flags: stays", 0x01, identity, {2, 3, 4}, {1, 0, 0}, false},
        {"all axes", 0x0F, identity, {2, 3, 4}, {3, 3, 4}, false},
        {"x and z", 0x0B, identity, {2, 3, 4}, {3, 0, 4}, false},
        // The parent's move along world y is along its own x axis after the quarter turn.
        {"parent frame, x only", 0x03, QuarterZ, {0, 2, 0}, {3, 0, 0}, false},
        {"world axes, x only", 0x13, QuarterZ, {0, 2, 0}, {1, 0, 0}, false},
        {"world axes, y only", 0x15, QuarterZ, {0, 2, 0}, {1, 2, 0}, false},
        {"with rotation", 0x21, QuarterZ, {0, 0, 0}, {1, 0, 0}, true},
    };
    for (const Case& c : cases) {
        LevelFixture f;
        f.Install();
        EntityRecordDesc parent;
        parent.id = 1;
        EntityRecordDesc child;
        child.id = 2;
        child.parentId = 1;
        child.linkFlags = c.linkFlags;
        child.position[0] = 1;
        Entity* p = f.Read(parent);
        Entity* e = f.Read(child);
        f.LoadAndFinish();
        ExpectNear(*e->GetPosition(), 1, 0, 0, c.what);
        // Turning first and moving second keeps the two apart: by the time the parent moves, its
        // rotation is already the new one, and the move is measured in that frame. With 0x03 a
        // world move of 2 along y counts as 2 along the parent's x, and the child goes from x = 1
        // to 3.
        p->SetTransform(Vec3{}, c.parentRotation, Entity::UnitScale);
        p->SetTransform(c.parentMove, c.parentRotation, Entity::UnitScale);
        ExpectNear(*e->GetPosition(), c.expected.x, c.expected.y, c.expected.z, c.what);
        EXPECT_NEAR(e->GetRotation()->z, c.takesRotation ? QuarterZ.z : 0.0f, 1e-6f) << c.what;
    }
}

TEST(Entity, SetTransformIgnoresTinyMovesButNotTinyTurns) {
    Counting e;
    e.SetTransform(Vec3{1, 2, 3}, Entity::IdentityRotation, Entity::UnitScale);
    EXPECT_EQ(e.syncs, 1);
    // Each component differs by less than the tolerance, so the call is dropped as a whole: no
    // sync, and the stored position stays at exactly 1.
    e.SetTransform(Vec3{1.00004f, 2.00004f, 3.00004f}, Entity::IdentityRotation,
                   Vec3{1.00004f, 1, 1});
    EXPECT_EQ(e.syncs, 1);
    EXPECT_EQ(e.GetPosition()->x, 1.0f);
    // Rotations have no such tolerance; a difference of 1e-7 is stored and synced.
    Quat slightly{0, 0, 1e-7f, 1};
    e.SetTransform(Vec3{1, 2, 3}, slightly, Entity::UnitScale);
    EXPECT_EQ(e.syncs, 2);
    EXPECT_EQ(e.GetRotation()->z, 1e-7f);

    Entity still;
    // An entity without a transform is compared with the identity, so a tiny first move does not
    // create one.
    still.SetTransform(Vec3{0.00004f, 0, 0}, Entity::IdentityRotation, Entity::UnitScale);
    EXPECT_EQ(still.GetTransform(), nullptr);
}

TEST(Entity, UniqueNamesAndTheIdCounter) {
    Entity e;
    PooledString first, second;
    PooledString base("Crate");
    e.SetUniqueName(first, base);
    // Skips the six characters of "Crate_" to read the number. It cannot be assumed, because the
    // id counter is shared by the whole process and other tests may have advanced it.
    uint32_t id1 = uint32_t(std::atoi(first.c_str() + 6));
    e.SetUniqueName(second, base);
    // The entity refers to the caller's string itself, so that string has to outlive its use as
    // the name.
    EXPECT_EQ(e.GetName(), &second);
    EXPECT_STREQ(second.c_str(), FormatString("Crate_%d", int(id1 + 1)));
    EXPECT_EQ(std::strncmp(first.c_str(), "Crate_", 6), 0);
    EXPECT_EQ(uint32_t(e.GetId()), id1 + 1); // the entity takes the fresh id

    Entity::RaiseIdCounter(id1); // never lowers
    uint32_t next = Entity::NextUniqueObjectId();
    EXPECT_EQ(next, id1 + 2);

    // Raising compares unsigned; the wrap passes over 0, which means "no id".
    Entity::RaiseIdCounter(0xFFFFFFFFu);
    EXPECT_EQ(Entity::NextUniqueObjectId(), 1u);
    EXPECT_EQ(Entity::NextUniqueObjectId(), 2u);
}

TEST(Entity, DestroyingAParentDetachesEveryChild) {
    auto parent = std::make_unique<Entity>();
    Entity linked, listed;
    linked.SetParent(parent.get());
    parent->AddChild(&listed); // listed without a link
    parent.reset();
    EXPECT_EQ(linked.GetParentLink(), nullptr);
    EXPECT_EQ(listed.GetParentLink(), nullptr);

    // The other direction: a child that goes first takes itself off its parent's list, leaving no
    // dangling pointer there.
    auto child = std::make_unique<Entity>();
    Entity holder;
    child->SetParent(&holder);
    child.reset();
    EXPECT_TRUE(holder.GetChildren()->empty());
}

TEST(Entity, ParentLinksThatCloseACycleAreRefused) {
    Entity a, b, c;
    b.SetParent(&a);
    c.SetParent(&b);
    AndroidLogClearCapture();
    // c hangs from b and b from a, so a below c would close the ring. The attempt is logged and
    // leaves a without a link, while the existing chain stays intact and still passes on a's move.
    a.SetParent(&c);
    EXPECT_EQ(a.GetParentLink(), nullptr);
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "own ancestor"));
    a.SetParent(&a);
    EXPECT_EQ(a.GetParentLink(), nullptr);
    a.SetTransform(Vec3{1, 0, 0}, Entity::IdentityRotation, Entity::UnitScale);
    ExpectNear(*c.GetPosition(), 1, 0, 0, "chain still follows");

    // A child taken off its parent's list keeps its link, which still counts: the parent may
    // not hang from it.
    Entity top, below;
    below.SetParent(&top);
    top.RemoveChild(&below);
    ASSERT_TRUE(top.GetChildren()->empty());
    AndroidLogClearCapture();
    top.SetParent(&below);
    EXPECT_EQ(top.GetParentLink(), nullptr);
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "own ancestor"));
    below.SetParent(nullptr);

    // A level record naming itself as its parent ends unattached.
    LevelFixture f;
    f.Install();
    EntityRecordDesc self;
    self.id = 3;
    self.parentId = 3;
    Entity* e = f.Read(self);
    f.LoadAndFinish();
    // The link itself remains here, just without a parent, so code that finds a link must still
    // check its parent for null.
    ASSERT_NE(e->GetParentLink(), nullptr);
    EXPECT_EQ(e->GetParentLink()->parent, nullptr);
}

TEST(Entity, AChildListedWithoutALinkLeavesEveryListWhenItGoes) {
    Entity first, second;
    auto child = std::make_unique<Entity>();
    Entity kept;
    first.AddChild(child.get());
    first.AddChild(&kept);
    // List entries alone do not tie a child to a single parent, so it can stand in two lists at
    // once. Its destruction has to clear both, and must leave kept where it is.
    second.AddChild(child.get());
    child.reset();
    ASSERT_EQ(first.GetChildren()->size(), 1u);
    EXPECT_EQ((*first.GetChildren())[0], &kept);
    EXPECT_TRUE(second.GetChildren()->empty());
    // The lists are walked afterwards without touching the destroyed child.
    first.SetTransform(Vec3{1, 0, 0}, Entity::IdentityRotation, Entity::UnitScale);
    second.SetTransform(Vec3{1, 0, 0}, Entity::IdentityRotation, Entity::UnitScale);

    // Removed from a list, a child no longer leaves it on its destruction.
    auto removed = std::make_unique<Entity>();
    first.AddChild(removed.get());
    first.RemoveChild(removed.get());
    removed.reset();
    // The one entry left is kept.
    EXPECT_EQ(first.GetChildren()->size(), 1u);
}

TEST(Entity, ChildListsThatCloseACycleAreRefused) {
    Counting a, b, c;
    a.AddChild(&b);
    b.AddChild(&c);
    AndroidLogClearCapture();
    c.AddChild(&a);
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "listed below itself"));
    // The refusal comes before any list is created, so c still has none at all.
    EXPECT_EQ(c.GetChildren(), nullptr);
    a.AddChild(&a);
    EXPECT_EQ(a.GetChildren()->size(), 1u);

    // A link whose parent the entity already lists, without a link, is refused as well.
    AndroidLogClearCapture();
    // No links exist at this point; c is below a through the lists alone. The check therefore has
    // to look at lists as well as links.
    a.SetParent(&c);
    EXPECT_EQ(a.GetParentLink(), nullptr);
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "own ancestor"));
    EXPECT_EQ(c.GetChildren(), nullptr);

    // So a move reaches every entity of the lists once, and ends.
    a.SetTransform(Vec3{1, 0, 0}, Entity::IdentityRotation, Entity::UnitScale);
    // b and c hold no links either, yet the move reaches them, because it goes by the lists.
    EXPECT_EQ(a.syncs, 1);
    EXPECT_EQ(b.syncs, 1);
    EXPECT_EQ(c.syncs, 1);
}

TEST(Entity, AMoveReachesTheEndOfAChainDeeperThanTheCallStack) {
    // A walk calling itself for each level would need 200000 nested calls here. The visit has to
    // keep its pending entities outside the call stack.
    constexpr size_t Depth = 200000;
    std::vector<std::unique_ptr<Counting>> chain;
    chain.reserve(Depth);
    for (size_t i = 0; i < Depth; ++i) {
        chain.push_back(std::make_unique<Counting>());
        if (i > 0) chain[i - 1]->AddChild(chain[i].get());
    }
    chain.front()->SetTransform(Vec3{1, 0, 0}, Entity::IdentityRotation, Entity::UnitScale);
    EXPECT_EQ(chain.front()->syncs, 1);
    EXPECT_EQ(chain[Depth / 2]->syncs, 1);
    EXPECT_EQ(chain.back()->syncs, 1);
}
