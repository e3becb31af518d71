/*
 * Checks property lookup by name and the order in which a move works through a tree of linked
 * entities. The order is made visible by entities that append their label to a shared list
 * whenever they are synced.
 */
#include "tests/world/LevelFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the order in which objects bring their scene nodes up to date.
std::vector<std::string>* syncOrder = nullptr;

// Logs only while syncOrder points to a list, so syncs outside the observed stretch are harmless.
class NodeEntity : public Entity {
public:
    explicit NodeEntity(const char* label) : label(label) {}
    void SyncSceneNode(int flag) override {
        EXPECT_EQ(flag, 0);
        if (syncOrder) syncOrder->push_back(label);
    }
    std::string label;
};

} // namespace

TEST(EntityTree, FindPropertyMatchesWholeNamesIgnoringLetterCase) {
    LevelFixture f;
    int32_t model = f.S("Model");
    f.Install();
    EntityRecordDesc d;
    d.properties = {Property(model, 2, {IntValue(1)})};
    Entity* e = f.Read(d);
    // Comparing addresses shows that the lookup returns the entity's own property, not a copy.
    EXPECT_EQ(e->FindProperty("model"), &(*e->GetProperties())[0]);
    EXPECT_EQ(e->FindProperty("MODEL"), &(*e->GetProperties())[0]);
    EXPECT_EQ(e->FindProperty("Mode"), nullptr);
    EXPECT_EQ(e->FindProperty("Models"), nullptr);
    Entity bare;
    EXPECT_EQ(bare.FindProperty("model"), nullptr);
}

TEST(EntityTree, PropagateTransformRefreshesTheSubtreeDepthFirst) {
    std::vector<std::string> order;
    syncOrder = &order;
    NodeEntity parent("parent"), child("child"), grandchild("grandchild"), sibling("sibling");
    child.SetParent(&parent);
    grandchild.SetParent(&child);
    sibling.SetParent(&parent);
    // Discards whatever attaching may have logged, so the list holds the move alone.
    order.clear();
    parent.SetTransform(Vec3{1, 2, 3}, Quat{}, Vec3{1, 1, 1}); // moving propagates
    // The grandchild comes before the sibling, and a parent before its children, whose positions
    // build on its own.
    EXPECT_EQ(order, (std::vector<std::string>{"parent", "child", "grandchild", "sibling"}));
    EXPECT_EQ(grandchild.GetPosition()->y, 2.0f);

    order.clear();
    NodeEntity alone("alone");
    alone.PropagateTransform();
    EXPECT_EQ(order, (std::vector<std::string>{"alone"}));
    // The list is a local, so the global pointer must not outlast it.
    syncOrder = nullptr;
}
