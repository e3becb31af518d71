#include "scene/animation/BoneFlags.h"

#include <gtest/gtest.h>

namespace {

ModelNodeRecord Node(const char* name, int32_t parent) {
    ModelNodeRecord record;
    record.name = PooledString(name);
    record.parentIndex = parent;
    return record;
}

TEST(BoneFlagsTest, BipBonesFormChainsAndTheHeadsChildrenTurnOnly) {
    const std::vector<ModelNodeRecord> nodes = {
        Node("root", ModelNodeRecord::NoParent), // 0
        Node("Bip01", 0),                        // 1: chain root under a plain node
        Node("bip01_spine", 1),                  // 2
        Node("BIP01_HEAD", 2),                   // 3: any letter case
        Node("Bip01_Jaw", 3),                    // 4: head child
        Node("hat", 3),                          // 5: no bip name, no flags
        Node("bipHatBrim", 5),                   // 6: a root again, and not the head's child
        Node("bi", 0),                           // 7: too short
        Node("Bip02", ModelNodeRecord::NoParent) // 8: parentless root
    };
    const BoneFlags flags = ComputeBoneFlags(nodes);
    const uint8_t expected[] = {0,
                                BoneFlagChainRoot,
                                BoneFlagChainMember,
                                BoneFlagChainMember,
                                BoneFlagChainMember | BoneFlagHeadChild,
                                0,
                                BoneFlagChainRoot,
                                0,
                                BoneFlagChainRoot};
    ASSERT_EQ(flags.flags.size(), std::size(expected));
    for (size_t i = 0; i < flags.flags.size(); ++i) EXPECT_EQ(flags.flags[i], expected[i]) << i;
    EXPECT_EQ(flags.chainRootCount, 3);
}

TEST(BoneFlagsTest, AParentLaterInTheTableIsReadAsItStandsThen) {
    // Node 0's parent is node 1, not yet flagged a chain bone's root when node 0 is visited,
    // but its member bit is set already.
    const std::vector<ModelNodeRecord> nodes = {Node("bipA", 1), Node("bipB", 7)};
    const BoneFlags flags = ComputeBoneFlags(nodes);
    EXPECT_EQ(flags.flags[0], BoneFlagChainMember);
    EXPECT_EQ(flags.flags[1], BoneFlagChainRoot) << "a parent index past the table";
}

} // namespace
