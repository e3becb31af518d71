/*
 * Checks three of the table's texts, and that building one fails for a buffer too small or an
 * index past the last text.
 */
#include "store/BillingTextTable.h"

#include <gtest/gtest.h>

TEST(BillingTextTableTest, TextsSpellTheHostsNames) {
    EXPECT_EQ(BillingTextString(BillingText::BundleClass), "android/os/Bundle");
    EXPECT_EQ(BillingTextString(BillingText::RequestSig),
              "(Landroid/os/Bundle;)Landroid/os/Bundle;");
    EXPECT_EQ(BillingTextString(BillingText::FieldKey), "iab_field");
    // Five characters cannot hold the class name; the failed build leaves an empty string, not a
    // cut one.
    char small[5];
    EXPECT_FALSE(BuildBillingText(BillingText::BundleClass, small, sizeof small));
    EXPECT_STREQ(small, "");
    EXPECT_FALSE(BuildBillingText(static_cast<BillingText>(BillingTextCount), small, sizeof small));
}
