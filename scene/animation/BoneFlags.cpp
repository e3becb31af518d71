/*
 * Marks which model nodes are bip bones and where their chains start, in two passes: the first
 * marks members by name and finds the head, the second turns members without a chain parent into
 * roots and counts them.
 */
#include "scene/animation/BoneFlags.h"

#include <cctype>

namespace {

constexpr size_t ShortestBipName = 3;
constexpr char BipPrefix[] = "bip";

bool IsBipName(const PooledString& name) {
    if (name.Length() < ShortestBipName) return false;
    const char* text = name.c_str();
    for (size_t i = 0; i < ShortestBipName; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != BipPrefix[i]) return false;
    return true;
}

} // namespace

BoneFlags ComputeBoneFlags(const std::vector<ModelNodeRecord>& nodes) {
    BoneFlags out;
    out.flags.assign(nodes.size(), 0);
    static const PooledString headName("Bip01_Head");
    int32_t head = ModelNodeRecord::NoParent;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (IsBipName(nodes[i].name)) out.flags[i] = BoneFlagChainMember;
        if (head == ModelNodeRecord::NoParent && nodes[i].name == headName) head = int32_t(i);
    }
    for (size_t i = 0; i < nodes.size(); ++i) {
        if ((out.flags[i] & BoneFlagChainMember) == 0) continue;
        const int32_t parent = nodes[i].parentIndex;
        // Both flags count, because a parent visited earlier may already have had its member flag
        // replaced by the root flag: under a root Bip01 (1), a child Bip01_Spine stays a member
        // (2).
        const bool parentInChain =
            parent >= 0 && size_t(parent) < nodes.size() &&
            (out.flags[size_t(parent)] & (BoneFlagChainRoot | BoneFlagChainMember)) != 0;
        if (!parentInChain) {
            out.flags[i] = BoneFlagChainRoot;
            ++out.chainRootCount;
        }
        if (head != ModelNodeRecord::NoParent && parent == head) out.flags[i] |= BoneFlagHeadChild;
    }
    return out;
}
