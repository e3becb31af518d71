// The help's device variants as the host reports the device at start-up: the texts 5231 to
// 5237 stand in for seven help texts on either compact device kind, and on no other.
#include "app/android/Bridge.h"
#include "app/android/Glue.h"
#include "app/android/GlueState.h"
#include "app/game/GameMenuServices.h"
#include "gui/menus/HelpMenu.h"
#include "tests/support/jvm/JvmHarness.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <utility>

extern "C" {
JNIEXPORT void JNICALL Java_com_quorvel_android_KTPA_QuorvRVDN_Game_nativeInit(JNIEnv*, jclass);
}

namespace {

class HelpDeviceTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        BridgeSetJavaVM(JvmHarness::Vm());
        Java_com_quorvel_android_KTPA_QuorvRVDN_Game_nativeInit(
            JvmHarness::Env(), JvmHarness::Class("com/quorvel/android/KTPA/QuorvRVDN/Game"));
        MenuServices::Install(std::make_unique<GameMenuServices>());
    }
    void TearDown() override {
        MenuServices::Install(nullptr);
        Answer(0, 0);
    }
    // The host's answers, read as the glue reads them at start-up.
    static void Answer(int zeus, int docomoZeus) {
        JvmHarness::SetInt("Game.isZeusDevice", zeus);
        JvmHarness::SetInt("Game.isDocomoZeusDevice", docomoZeus);
        GlueReadDeviceKinds();
    }
};

} // namespace

TEST_F(HelpDeviceTextsTest, EitherCompactHostSwapsInTheVariants) {
    constexpr std::array<std::pair<int32_t, int32_t>, 7> Variants{{{5200, 5231},
                                                                   {5202, 5232},
                                                                   {5204, 5233},
                                                                   {5206, 5234},
                                                                   {5208, 5235},
                                                                   {5210, 5236},
                                                                   {5224, 5237}}};
    struct Case {
        int zeus, docomoZeus;
        bool swapped;
    } cases[] = {{0, 0, false}, {1, 0, true}, {0, 1, true}, {5, 5, true}};
    for (const Case& c : cases) {
        Answer(c.zeus, c.docomoZeus);
        for (const auto& [text, variant] : Variants)
            EXPECT_EQ(HelpMenu::ReplaceText(text), c.swapped ? variant : text)
                << c.zeus << c.docomoZeus;
        // The texts between keep their ids.
        for (int32_t id : {5197, 5201, 5211, 5230}) EXPECT_EQ(HelpMenu::ReplaceText(id), id);
    }
}
