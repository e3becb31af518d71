#include "online/offerwall/TapjoyOnlineMgr.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int32_t> credited;

void Record(int32_t amount) {
    credited.push_back(amount);
}

} // namespace

TEST(TapjoyOnlineMgrTest, AwardsReachTheInstalledHandlerOnlyWhenPositive) {
    credited.clear();
    TapjoyOnlineFacade::AlertAward(40); // no handler yet: dropped
    TapjoyOnlineMgr::SetAwardHandler(&Record);
    TapjoyOnlineFacade::AlertAward(50);
    TapjoyOnlineFacade::AlertAward(0);
    TapjoyOnlineFacade::AlertAward(-5);
    TapjoyOnlineFacade::AlertAward(7);
    TapjoyOnlineMgr::SetAwardHandler(nullptr);
    TapjoyOnlineFacade::AlertAward(9);
    EXPECT_EQ(credited, (std::vector<int32_t>{50, 7}));
}
