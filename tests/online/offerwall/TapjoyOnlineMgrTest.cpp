/*
 * Pushes award amounts through the facade and checks which of them reach the handler installed on
 * the manager.
 */
#include "online/offerwall/TapjoyOnlineMgr.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Lives outside Record because the handler receives only an amount; the test clears it first.
std::vector<int32_t> credited;

void Record(int32_t amount) {
    credited.push_back(amount);
}

} // namespace

TEST(TapjoyOnlineMgrTest, AwardsReachTheInstalledHandlerOnlyWhenPositive) {
    credited.clear();
    TapjoyOnlineFacade::AlertAward(40, 0, 0, 0); // no handler yet: dropped
    TapjoyOnlineMgr::SetAwardHandler(&Record);
    TapjoyOnlineFacade::AlertAward(50, 0, 0, 0);
    TapjoyOnlineFacade::AlertAward(0, 0, 0, 0);
    TapjoyOnlineFacade::AlertAward(-5, 0, 0, 0);
    TapjoyOnlineFacade::AlertAward(7, 0, 0, 0);
    // Unhooks Record, so 9 is dropped.
    TapjoyOnlineMgr::SetAwardHandler(nullptr);
    TapjoyOnlineFacade::AlertAward(9, 0, 0, 0);
    EXPECT_EQ(credited, (std::vector<int32_t>{50, 7}));
}
