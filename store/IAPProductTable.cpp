/*
 * Holds two fixed tables that run in parallel: the same row in each describes one product and
 * carries the same kind. A content id becomes a row through a linear search, and that row is what
 * the title lookup takes. Titles are not stored but worked out from the order of the rows, so
 * moving a row within its kind changes titles. The first table is handed out writable and shared
 * by all callers.
 */
#include "store/IAPProductTable.h"

namespace {

// The ranges touch: coins fill 2100 to 2105, cash 2106 to 2111, experience 2112 to 2116, and
// health starts at 2117. A seventh coins row would therefore get the first cash title.
constexpr int32_t CashTitleBase = 2106;
constexpr int32_t CoinsTitleBase = 2100;
constexpr int32_t HealthTitleBase = 2117;
constexpr int32_t ExperienceTitleBase = 2112;
constexpr int32_t PackTitleBase = 569;

using K = IAPProduct::Kind;

std::array<IAPProduct, IAPProductCount> products = {{
    {"6223", K::Coins},
    {"6225", K::Coins},
    {"6227", K::Coins},
    {"6229", K::Coins},
    {"6231", K::Coins},
    {"6233", K::Coins},
    {"6235", K::Cash},
    {"6237", K::Cash},
    {"6239", K::Cash},
    {"6241", K::Cash},
    {"6243", K::Cash},
    {"6245", K::Cash},
    {"6259", K::Experience},
    {"6261", K::Experience},
    {"6263", K::Experience},
    {"6265", K::Experience},
    {"6267", K::Experience},
    {"6247", K::Health},
    {"6249", K::Health},
    {"6251", K::Health},
    {"6253", K::Health},
    {"6255", K::Health},
    {"6529", 4},
    {"6521", 5},
    {"6523", 6},
    {"6531", 7},
    {"6525", 8},
    {"6527", 9},
}};

#define PRODUCT_NAME(suffix) "com.quorvel.Kestrin." suffix

const std::array<IAPProductName, IAPProductCount> ProductNames = {{
    {PRODUCT_NAME("coins0001k"), K::Coins},   {PRODUCT_NAME("coins0007k"), K::Coins},
    {PRODUCT_NAME("coins0020k"), K::Coins},   {PRODUCT_NAME("coins0100k"), K::Coins},
    {PRODUCT_NAME("coins0250k"), K::Coins},   {PRODUCT_NAME("coins0390k"), K::Coins},
    {PRODUCT_NAME("cash0005"), K::Cash},      {PRODUCT_NAME("cash0035"), K::Cash},
    {PRODUCT_NAME("cash0080"), K::Cash},      {PRODUCT_NAME("cash0500"), K::Cash},
    {PRODUCT_NAME("cash1200"), K::Cash},      {PRODUCT_NAME("cash0650"), K::Cash},
    {PRODUCT_NAME("xp0005k"), K::Experience}, {PRODUCT_NAME("xp0025k"), K::Experience},
    {PRODUCT_NAME("xp0050k"), K::Experience}, {PRODUCT_NAME("xp0250k"), K::Experience},
    {PRODUCT_NAME("xp1000k"), K::Experience}, {PRODUCT_NAME("health025"), K::Health},
    {PRODUCT_NAME("health050"), K::Health},   {PRODUCT_NAME("health075"), K::Health},
    {PRODUCT_NAME("health100"), K::Health},   {PRODUCT_NAME("health200"), K::Health},
    {PRODUCT_NAME("constarterpack1"), 4},     {PRODUCT_NAME("banditpack1"), 5},
    {PRODUCT_NAME("browncoatpack1"), 6},      {PRODUCT_NAME("westlegendpack1"), 7},
    {PRODUCT_NAME("lawenforcementpack1"), 8}, {PRODUCT_NAME("overkillpack1"), 9},
}};

#undef PRODUCT_NAME

} // namespace

std::array<IAPProduct, IAPProductCount>& IAPProducts() {
    return products;
}

const std::array<IAPProductName, IAPProductCount>& IAPProductNames() {
    return ProductNames;
}

int32_t FindIAPProductRow(const std::string& contentId) {
    for (int32_t row = 0; row < IAPProductCount; ++row)
        if (contentId == products[row].contentId) return row;
    return -1;
}

bool IsPackKind(int32_t kind) {
    return kind >= IAPProduct::FirstPack && kind <= IAPProduct::LastPack;
}

int32_t IAPProductTitleText(int32_t row) {
    // The -1 of a failed FindIAPProductRow may be passed straight in and comes back as -1.
    if (row < 0 || row >= IAPProductCount) return -1;
    int32_t kind = products[row].kind;
    // Packs need no count: kind 9 gives 569 + 2 * 5 = 579 wherever its row stands.
    if (IsPackKind(kind)) return PackTitleBase + 2 * (kind - IAPProduct::FirstPack);
    int32_t before = 0;
    // Counts the earlier rows of the same kind. Row 8 is cash with rows 6 and 7 before it, so its
    // title is 2106 + 2 = 2108.
    for (int32_t i = 0; i < row; ++i) before += products[i].kind == kind;
    switch (kind) {
    case IAPProduct::Cash:
        return CashTitleBase + before;
    case IAPProduct::Coins:
        return CoinsTitleBase + before;
    case IAPProduct::Health:
        return HealthTitleBase + before;
    default:
        return ExperienceTitleBase + before;
    }
}
