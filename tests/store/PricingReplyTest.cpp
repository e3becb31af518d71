/*
 * Feeds reply texts to the XML parser and checks the records that come out. SetText either accepts
 * a whole reply, filling sorted items and the promotions whose windows are still usable, or
 * refuses it and leaves no items. Fixtures and small edited replies cover the conditions for
 * acceptance, and the last test exercises the date and item list parsers directly.
 */
#include "store/pricing/XmlPricingData.h"
#include "tests/store/PricingTestBed.h"

#include <fstream>
#include <sstream>

namespace {

std::string Fixture(const char* name) {
    // A fixture that cannot be opened yields an empty string, not an error, which is why the
    // sample test asserts that its text is not empty.
    std::ifstream file(std::string(TARNWICK_SOURCE_DIR) + "/tests/store/fixtures/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class PricingReplyTest : public PricingTest {};

TEST_F(PricingReplyTest, ASampleReplyGivesSortedRecordsAndKeepsOnlyOpenWindows) {
    XmlPricingData reply;
    const std::string text = Fixture("pricing_reply.xml");
    ASSERT_FALSE(text.empty());
    ASSERT_TRUE(reply.SetText(text, true));
    EXPECT_EQ(reply.GetText(), text);
    EXPECT_EQ(reply.GetTypeId(), PricingData::XmlTypeId);

    const std::vector<PriceItem>& items = reply.GetItems();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].id, 3);
    EXPECT_EQ(items[0].priceType, PriceItem::Coins);
    EXPECT_EQ(items[0].priceValue, 250);
    EXPECT_EQ(items[0].previousPriceValue, 300);
    EXPECT_EQ(items[1].id, 5);
    // An unknown price word does not drop the item: it is kept with an unknown type, and its
    // missing numbers become -1.
    EXPECT_EQ(items[1].priceType, PriceItem::UnknownType) << "the words match exactly";
    EXPECT_EQ(items[1].priceValue, -1) << "no number";
    EXPECT_EQ(items[1].previousPriceValue, -1) << "no element";
    EXPECT_EQ(items[2].priceType, PriceItem::Cash);

    // 29 ends at the current second and 28's window is reversed.
    const std::vector<Promotion>& promotions = reply.GetPromotions();
    ASSERT_EQ(promotions.size(), 2u);
    EXPECT_EQ(promotions[0].id, 30);
    EXPECT_EQ(promotions[0].kind, Promotion::KindAllItems);
    // Promotion 30 is kept although it is not active, so being kept and being active are separate
    // questions.
    EXPECT_FALSE(promotions[0].active);
    EXPECT_EQ(promotions[1].id, 31);
    EXPECT_EQ(promotions[1].kind, Promotion::KindListedItems);
    // The ids stay in the order of the text, unlike the items and promotions, which are sorted by
    // id.
    EXPECT_EQ(promotions[1].itemIds, (std::vector<int32_t>{7, 3}));
    EXPECT_TRUE(promotions[1].active);
    EXPECT_EQ(promotions[1].expiration, At("2030-06-20 23:59:59"));
    EXPECT_EQ(promotions[1].expiration.day, 20);
    EXPECT_EQ(promotions[1].expiration.second, 59);
}

TEST_F(PricingReplyTest, RepliesThatAreNotVersionOneWithContentsAreRefused) {
    const std::string good = PricingReplyText({{1, "coin", 2, 2}});
    // Replaces the first match in the given text, or in the good reply when none is given, so
    // calls can be nested to make two edits. A search string that is not there makes
    // std::string::replace throw, so a mistyped case cannot pass unnoticed.
    auto replace = [&](const std::string& from, const std::string& to,
                       std::string text = std::string()) {
        if (text.empty()) text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        const char* name;
        std::string text;
        bool parses;
    };
    // The version is read as a leading number, so "1abc" is 1 while "one" is not. Product elements
    // must be present but may be empty. A reply cut after its items is refused too, although every
    // item was already complete.
    const std::vector<Case> cases = {
        {"good", good, true},
        {"version 1 followed by letters", replace("<version>1", "<version>1abc"), true},
        {"error reply", Fixture("pricing_error.xml"), false},
        {"version 2", replace("<version>1", "<version>2"), false},
        {"version word", replace("<version>1", "<version>one"), false},
        {"no version", replace("<version>1</version>", ""), false},
        {"no product", replace("<product_id>7</product_id>", ""), false},
        {"empty product id and name",
         replace("<product_name>game</product_name>", "<product_name/>",
                 replace("<product_id>7</product_id>", "<product_id></product_id>")),
         true},
        {"no items", replace("</items>", "</other>", replace("<items>", "<other>")), false},
        {"no XML", "prices", false},
        {"empty", "", false},
        {"cut", good.substr(0, 20), false},
        {"cut after the items", good.substr(0, good.size() - 4), false},
        {"deep", std::string(200, '<') + "a", false},
    };
    for (const Case& c : cases) {
        XmlPricingData reply;
        EXPECT_EQ(reply.SetText(c.text, true), c.parses) << c.name;
        if (!c.parses) {
            // A refusal must leave no items behind, including those read before the problem was
            // met.
            EXPECT_TRUE(reply.GetItems().empty()) << c.name;
        }
    }
}

TEST_F(PricingReplyTest, RebatesAreClampedAndEmptyOrForeignChildrenReadAsNothing) {
    // The comments and the loose text between the elements must be skipped without ending the list
    // they stand in.
    const std::string text =
        "<reply><version>1</version><product_id>7</product_id><product_name>p</product_name>"
        "<promos><!-- sale -->text"
        "<promo><promo_id>1</promo_id><promo_start>2030-06-01 00:00:00</promo_start>"
        "<expiration>2030-07-01 00:00:00</expiration><rebate>-10</rebate>"
        "<items_list>ALL</items_list></promo>"
        "<promo><promo_id>2</promo_id><promo_start>2030-06-01 00:00:00</promo_start>"
        "<expiration>2030-07-01 00:00:00</expiration><rebate>150</rebate>"
        "<items_list>[4]</items_list></promo>"
        "<promo><promo_id>3</promo_id><promo_start>2030-06-01</promo_start>"
        "<expiration></expiration><rebate>5</rebate><items_list>ALL</items_list></promo>"
        "</promos><items><!-- shop -->"
        "<item><item_id>4</item_id><price_type>Cash</price_type><price_value></price_value>"
        "<previous_price_value>9</previous_price_value></item></items></reply>";
    XmlPricingData reply;
    ASSERT_TRUE(reply.SetText(text, true));
    // 3 has no expiration and is dropped.
    ASSERT_EQ(reply.GetPromotions().size(), 2u);
    // Rebates are held within 0 to 100: -10 becomes 0 and 150 becomes 100.
    EXPECT_EQ(reply.GetPromotions()[0].rebate, 0);
    EXPECT_EQ(reply.GetPromotions()[1].rebate, 100);
    ASSERT_EQ(reply.GetItems().size(), 1u);
    const PriceItem& item = reply.GetItems()[0];
    // "Cash" with a capital letter is not the word "cash", so the type is unknown. The empty price
    // reads as unset, while the 9 next to it is still taken.
    EXPECT_EQ(item.priceType, PriceItem::UnknownType);
    EXPECT_EQ(item.priceValue, PricingRecord::Unset);
    EXPECT_EQ(item.previousPriceValue, 9);
}

TEST_F(PricingReplyTest, AThousandItemsInReverseOrderAreAllDeliveredSorted) {
    constexpr int32_t Count = 1000;
    std::vector<ReplyItem> given;
    // The ids run from 1000 down to 1, so every record has to move for index 0 to hold id 1 and
    // index 999 to hold id 1000.
    for (int32_t id = Count; id > 0; --id) given.push_back({id, "coin", id, id});
    XmlPricingData reply;
    ASSERT_TRUE(reply.SetText(PricingReplyText(given), true));
    ASSERT_EQ(reply.GetItems().size(), static_cast<size_t>(Count));
    for (int32_t index = 0; index < Count; ++index)
        ASSERT_EQ(reply.GetItems()[index].id, index + 1);
}

TEST_F(PricingReplyTest, DatesAndItemListsFillWhatTheTextGives) {
    PricingDateTime time;
    // Parsing fills the fields for which the text has numbers and leaves the others at -1, so a
    // time that stops at the hour has no minute.
    time.Parse("2012-07-04 18");
    EXPECT_EQ(time.year, 2012);
    EXPECT_EQ(time.month, 7);
    EXPECT_EQ(time.day, 4);
    EXPECT_EQ(time.hour, 18);
    EXPECT_EQ(time.minute, -1);
    PricingDateTime dateOnly;
    dateOnly.Parse("2012-xx-04");
    EXPECT_EQ(dateOnly.month, -1);
    EXPECT_EQ(dateOnly.hour, -1);
    EXPECT_LT(At("2012-07-04 18:30:00"), At("2012-07-05 00:00:00"));
    // Unset fields are -1, below any real year, month or day.
    EXPECT_LT(PricingDateTime{}, At("2012-07-04 18:30:00")) << "unset sorts first";

    Promotion none;
    none.ParseItemsList("");
    // An empty list means no items at all and must not be mistaken for the promotion on all items.
    EXPECT_EQ(none.kind, Promotion::KindListedItems);
    EXPECT_TRUE(none.itemIds.empty());
    Promotion listed;
    // "[x]" has no number and is skipped without ending the list, and the last id counts although
    // its bracket is not closed.
    listed.ParseItemsList("[12][x][40][41");
    EXPECT_EQ(listed.itemIds, (std::vector<int32_t>{12, 40, 41}));
    Promotion all;
    all.ParseItemsList("ALL");
    EXPECT_EQ(all.kind, Promotion::KindAllItems);
    // An unknown type id gives a null pointer, so a caller has to check the result before using
    // it.
    EXPECT_EQ(CreatePricingData(2), nullptr);
    EXPECT_NE(CreatePricingData(PricingData::XmlTypeId), nullptr);
}

} // namespace
