// A pricing reply of 100 or 1000 items and one sale on all of them, read with the engine's
// reader (TinyXML behind the nesting check), sorted and priced by the compound rebate rule,
// against tinyxml2 reading the same elements of the same text, in items per second.
#include "store/pricing/CompoundRebateRule.h"
#include "store/pricing/XmlPricingData.h"
#include "tests/support/PricingReplyText.h"

#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int32_t SaleRebate = 20;

std::string ReplyOf(int count) {
    std::vector<ReplyItem> items;
    // Ids run downwards, so the items arrive in reverse order and sorting has work to do. A count
    // of 3 gives 3 coin, 2 cash, 1 coin; item 3 has price 103 and previous price 123.
    for (int id = count; id > 0; --id)
        items.push_back({id, id % 2 ? "coin" : "cash", 100 + id, 120 + id});
    return PricingReplyText(items,
                            {{1, "2000-01-01 00:00:00", "2999-01-01 00:00:00", SaleRebate, "ALL"}});
}

// Both benchmarks price through this function, so they differ in how the reply is read and not in
// the rule.
void Price(std::vector<PriceItem>& items, const std::vector<Promotion>& sales) {
    const CompoundRebateRule rule;
    for (PriceItem& item : items) rule.Apply(item, sales);
}

void BM_PricingReplyTinyXml(benchmark::State& state) {
    const std::string text = ReplyOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        XmlPricingData reply;
        reply.SetText(text, true);
        std::vector<PriceItem> items = reply.GetItems();
        Price(items, reply.GetPromotions());
        benchmark::DoNotOptimize(items.data());
    }
    // Counting items rather than replies lets the runs of 100 and 1000 be compared as a rate.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The fallback is returned when the child is missing and also when its text is not an integer,
// since QueryIntText then leaves value as it was.
int32_t ChildInt(const tinyxml2::XMLElement& parent, const char* name, int32_t fallback) {
    const tinyxml2::XMLElement* child = parent.FirstChildElement(name);
    int value = fallback;
    if (child) child->QueryIntText(&value);
    return value;
}

void BM_PricingReplyTinyXml2(benchmark::State& state) {
    const std::string text = ReplyOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        tinyxml2::XMLDocument document;
        document.Parse(text.c_str(), text.size());
        const tinyxml2::XMLElement* root = document.RootElement();
        // One entry, because ReplyOf writes one sale. Only its rebate is read from the text; the
        // other fields keep their defaults. The chained calls rely on the reply having a promos
        // element with a child.
        std::vector<Promotion> sales(1);
        sales[0].rebate =
            ChildInt(*root->FirstChildElement("promos")->FirstChildElement(), "rebate", 0);
        std::vector<PriceItem> items;
        for (const tinyxml2::XMLElement* entry =
                 root->FirstChildElement("items")->FirstChildElement();
             entry; entry = entry->NextSiblingElement()) {
            PriceItem item;
            item.id = ChildInt(*entry, "item_id", PricingRecord::Unset);
            // A missing or empty price_type leaves word null and counts as Coins, as does any word
            // but "cash". The text belongs to document, so word is used while that is alive.
            const tinyxml2::XMLElement* type = entry->FirstChildElement("price_type");
            const char* word = type ? type->GetText() : nullptr;
            item.priceType =
                word && !std::strcmp(word, "cash") ? PriceItem::Cash : PriceItem::Coins;
            item.priceValue = ChildInt(*entry, "price_value", PricingRecord::Unset);
            item.previousPriceValue =
                ChildInt(*entry, "previous_price_value", PricingRecord::Unset);
            items.push_back(item);
        }
        // Sorting is inside the timed loop, as part of the work being compared.
        std::sort(items.begin(), items.end(), IdBefore);
        Price(items, sales);
        benchmark::DoNotOptimize(items.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_PricingReplyTinyXml)->Arg(100)->Arg(1000);
BENCHMARK(BM_PricingReplyTinyXml2)->Arg(100)->Arg(1000);
