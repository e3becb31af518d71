/*
 * Checks post-effect nodes: the target format chosen per device profile, the technique bound at
 * construction or later by name, and the order in which a chain is deleted. A node's material
 * holds a render state per pass; binding turns depth writing off there whatever the technique
 * asked for, while blending comes through. Techniques are loaded through the fixture's test bed,
 * which must be valid before a node asks for one.
 */
#include "render/driver/PostEffect.h"

#include "render/driver/DeviceProfile.h"
#include "render/driver/RenderState.h"
#include "render/effects/Technique.h"
#include "tests/support/TechniqueTestBed.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Two passes that both ask for depth writing.
const char* const Blur = R"(<technique name="Blur">
  <pass name="h"><renderstate><depthWrite val="true"/></renderstate></pass>
  <pass name="v"><renderstate><depthWrite val="true"/><blending val="true"/></renderstate></pass>
</technique>)";

// A render state that notes its label when it goes: the probe of deletion order.
class ProbeState : public RenderState {
public:
    // Keeps a reference to the log and the label's pointer, so both must outlive the node that
    // owns the state.
    ProbeState(std::vector<std::string>& log, const char* label) : log(log), label(label) {}
    ~ProbeState() override { log.push_back(label); }

private:
    std::vector<std::string>& log;
    const char* label;
};

} // namespace

TEST(PostEffectFormat, HighQualityProfilesGetTheDeepTargetFormat) {
    // Profiles 6 and 2 get the 8888 format; 3, 5 and 0, the profile of a null name, get 565.
    const struct {
        const char* device;
        const char* format;
    } cases[] = {
        {"iPad2,1", "T8888 D16"},   // 6
        {"iPhone4,1", "T8888 D16"}, // 2
        {"iPod3,1", "T565 D16"},    // 3
        {"iPad1,1", "T565 D16"},    // 5
        {nullptr, "T565 D16"},      // 0
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(PostEffect::TargetFormatFor(DeviceProfileIdFromName(c.device)), c.format)
            << (c.device ? c.device : "no name");
    }
}

class PostEffectTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bed.IsValid()) << bed.Error(); }
    TechniqueTestBed bed;
};

TEST_F(PostEffectTest, ANodeBindsItsTechniqueWithDepthWritingOff) {
    Technique* blur = bed.Load("blur.xml", Blur);
    ASSERT_NE(blur, nullptr);
    ASSERT_EQ(blur->GetPassCount(), 2u);
    // One node is given the loaded technique, the other only its file name; both must end up on
    // the same Technique object.
    const std::unique_ptr<PostEffect> nodes[] = {
        std::make_unique<PostEffect>(blur),
        std::make_unique<PostEffect>(PooledString("blur.xml")),
    };
    for (const auto& owned : nodes) {
        const PostEffect& node = *owned;
        EXPECT_EQ(node.technique, blur);
        EXPECT_EQ(node.material.GetTechnique(), blur);
        // This machine's profile is 0.
        EXPECT_EQ(node.targetFormat, "T565 D16");
        EXPECT_EQ(node.next, nullptr);
        EXPECT_EQ(node.other, nullptr);
        EXPECT_EQ(node.material.id, NoMaterialId);
        ASSERT_EQ(node.material.GetPassCount(), 2u);
        for (uint32_t p = 0; p < 2; ++p) {
            const RenderStateBase* state = node.material.GetRenderState(p);
            EXPECT_FALSE(state->HasFlag(RenderStateBase::DepthWrite)) << p;
            EXPECT_EQ(state->key, -1);
        }
        EXPECT_TRUE(node.material.GetRenderState(1)->HasFlag(RenderStateBase::Blending));
    }

    // A name that does not load leaves the node without passes.
    PostEffect missing(PooledString("missing.xml"));
    EXPECT_EQ(missing.technique, nullptr);
    EXPECT_EQ(missing.material.GetPassCount(), 0u);
    missing.SetTechniqueByName(PooledString("blur.xml"));
    EXPECT_EQ(missing.technique, blur);
    EXPECT_FALSE(missing.material.GetRenderState(0)->HasFlag(RenderStateBase::DepthWrite));
    // Choosing the format again drops the technique set since construction: it goes from blur back
    // to null.
    missing.ChooseTargetFormat();
    EXPECT_EQ(missing.technique, nullptr);
}

TEST_F(PostEffectTest, DeletingANodeDeletesOtherBeforeNext) {
    Technique* blur = bed.Load("blur.xml", Blur);
    ASSERT_NE(blur, nullptr);
    std::vector<std::string> log;
    auto probe = [&](PostEffect* node, const char* label) {
        // The probe replaces the state of pass 0, so it is destroyed with the node's material and
        // logs at that moment.
        node->material.renderStates[0] = std::make_unique<ProbeState>(log, label);
        return node;
    };
    auto* root = new PostEffect(blur);
    root->other = probe(new PostEffect(blur), "other");
    root->next = probe(new PostEffect(blur), "next");
    root->next->next = probe(new PostEffect(blur), "next of next");
    delete root;
    // The root has no probe. A node's destructor body runs before its material member is
    // destroyed, so the tail of the chain logs ahead of its predecessor.
    EXPECT_EQ(log, (std::vector<std::string>{"other", "next of next", "next"}));
}
