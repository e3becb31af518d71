// Shop pages: building and filling 100 item cards from the card layout, as a menu does when it
// builds its list, and one step of those cards, each counting down a free-item timer.
#include "engine/core/MemoryStream.h"
#include "gui/InterfaceLevel.h"
#include "gui/InterfaceManager.h"
#include "gui/TouchManager.h"
#include "gui/hud/GuiItemCard.h"
#include "gui/hud/ItemCardFacts.h"
#include "tools/lib/ItemCardLayout.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int CardCount = 100;
constexpr int32_t StepMs = 40;

// Gives each card its own answers, worked out from the entry number alone, so that every run sees
// the same mix. Entry 47 is owned 47 % 3 = 2 times, has no free period because it is odd, and has
// a discount of 47 % 40 = 7.
class TimedFacts : public ItemCardFacts {
public:
    int32_t GetOwnedCount(int32_t entry) const override { return entry % 3; }
    bool HasFreePeriod(int32_t entry) const override { return entry % 2 == 0; }
    float GetDiscount(int32_t entry) const override { return float(entry % 40); }
    // Writes all three outputs although the result is false: entry 95 gives 9 h 35 min 30 s. The
    // time depends on the entry alone, so it stays the same from one step to the next.
    bool GetFreeTimeLeft(int32_t entry, int32_t& h, int32_t& m, int32_t& s) override {
        h = entry / 10;
        m = entry % 60;
        s = 30;
        return false;
    }
    int32_t GetPlayerLevel() const override { return 5; }
};

struct CardBed {
    CardBed() : bytes(BuildItemCardLayout()) {
        MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString("card.level"));
        stream.Open();
        level.Parse(stream);
        // The pointer is shared by all cards and aims at a member of this bed, so the destructor
        // clears it. Two beds alive at once would break this: the first one to go would clear it
        // for both.
        GuiItemCard::facts = &facts;
    }
    ~CardBed() { GuiItemCard::facts = nullptr; }
    // Appends to the vector without emptying it, so callers pass an empty one to get exactly
    // CardCount cards.
    void Fill(std::vector<std::unique_ptr<GuiItemCard>>& cards) {
        for (int i = 0; i < CardCount; ++i) {
            auto card = std::make_unique<GuiItemCard>();
            card->BuildFromLevel(&level);
            GuiItemCard::Content content;
            content.icon = i;
            content.coinPrice = 10 * (i + 1);
            content.entry = i;
            // Runs from 0 to 9 around the player level of 5, so both lower and higher requirements
            // occur.
            content.requiredLevel = i % 10;
            content.count = i % 4;
            card->Setup(GuiItemCard::NoText, GuiItemCard::NoText, content);
            cards.push_back(std::move(card));
        }
    }

    std::vector<uint8_t> bytes;
    InterfaceLevel level;
    TimedFacts facts;
    TouchManager touches;
    InterfaceManager menus;
};

void BM_FillItemCards100(benchmark::State& state) {
    CardBed bed;
    for (auto _ : state) {
        // Declared inside the loop, so destroying the 100 cards is timed along with building them.
        std::vector<std::unique_ptr<GuiItemCard>> cards;
        bed.Fill(cards);
        benchmark::DoNotOptimize(cards.data());
    }
    state.SetLabel("100 cards built and filled per iteration");
}
BENCHMARK(BM_FillItemCards100)->Unit(benchmark::kMillisecond);

void BM_UpdateItemCards100(benchmark::State& state) {
    CardBed bed;
    std::vector<std::unique_ptr<GuiItemCard>> cards;
    bed.Fill(cards);
    for (auto _ : state)
        for (auto& card : cards) card->Update(StepMs, 0, 0);
    state.SetLabel("one step of 100 cards per iteration");
}
BENCHMARK(BM_UpdateItemCards100)->Unit(benchmark::kMicrosecond);

} // namespace
