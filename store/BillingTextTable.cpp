#include "store/BillingTextTable.h"

namespace {

// The characters every text is spelled from, in no particular order.
constexpr char Pool[] = "ndrmbx_5alz6vCeVt;A(y)Si2g<BkI0u4X/fFjsp[qZQc>K913R78Lo";

constexpr uint16_t End = BillingTextEnd;

// One row per text: positions into the pool, ended by End.
constexpr uint16_t Rows[][BillingTextMaxLength + 1] = {
    {8, 0, 1, 2, 54, 23, 1, 34, 54, 38, 34, 27, 31, 0, 1, 9, 14, End}, // BundleClass
    {25, 14, 16, 29, 16, 14, 3, 13, 54, 31, 0, 16, End},               // ItemCountName
    {19, 21, 29, End},                                                 // ItemCountSig
    {25, 14, 16, 29, 16, 14, 3, 36, 23, 14, 9, 1, End},                // ItemFieldName
    {19, 53, 37, 8,  12, 8,  34, 9,  8,  0,  25, 34,
     22, 16, 2,  23, 0,  25, 17, 29, 21, 40, 27, End}, // ItemFieldSig
    {25, 14, 16, 29, 16, 14, 3, 29, 1, End},           // ItemIdName
    {19, 29, 21, 40, 27, End},                         // ItemIdSig
    {38, 14, 0, 1, 50, 14, 41, 31, 14, 38, 16, End},   // RequestName
    {19, 53, 8, 0, 1, 2,  54, 23, 1,  34, 54, 38, 34, 27, 31, 0, 1, 9,  14, 17, 21,
     53, 8,  0, 1, 2, 54, 23, 1,  34, 54, 38, 34, 27, 31, 0,  1, 9, 14, 17, End}, // RequestSig
    {25, 14, 16, 27, 23, 9, 9, 23, 0, 25, 22, 16, 8, 16, 14, End},                // StateName
    {19, 21, 29, End},                                                            // StateSig
    {26, 23, 0, 23, 16, 45, End},                                                 // ConstructorName
    {19, 21, 15, End},                                                            // ConstructorSig
    {39, 31, 16, 22, 16, 2, 23, 0, 25, End},                                      // PutStringName
    {19, 53, 37, 8, 12, 8, 34, 9, 8,  0,  25, 34, 22, 16, 2, 23, 0,  25, 17, 53,
     37, 8,  12, 8, 34, 9, 8,  0, 25, 34, 22, 16, 2,  23, 0, 25, 17, 21, 15, End}, // PutStringSig
    {25, 14, 16, 27, 20, 16, 14, 18, 2, 2, 8, 20, End}, // GetByteArrayName
    {19, 53, 37, 8,  12, 8,  34, 9,  8,  0,  25, 34,
     22, 16, 2,  23, 0,  25, 17, 21, 40, 27, End}, // GetByteArraySig
    {25, 14, 16, 29, 0, 16, End},                  // GetIntName
    {19, 53, 37, 8, 12, 8, 34, 9, 8, 0, 25, 34, 22, 16, 2, 23, 0, 25, 17, 21, 29, End}, // GetIntSig
    {39, 31, 16, 29, 0, 16, End}, // PutIntName
    {19, 53, 37, 8,  12, 8,  34, 9,  8,  0,  25, 34,
     22, 16, 2,  23, 0,  25, 17, 29, 21, 15, End},  // PutIntSig
    {44, 54, 0, 16, 8, 23, 0, 38, 46, 14, 20, End}, // ContainsKeyName
    {19, 53, 37, 8, 12, 8, 34, 9,  8,  0,  25,
     34, 22, 16, 2, 23, 0, 25, 17, 21, 42, End},                     // ContainsKeySig
    {44, 9, 14, 8, 2, End},                                          // ClearName
    {19, 21, 15, End},                                               // ClearSig
    {23, 8, 4, 6, 28, 23, 0, 1, End},                                // KindKey
    {23, 8, 4, 6, 12, 8, 9, 31, 14, End},                            // ValueKey
    {23, 8, 4, 6, 23, 0, 1, 14, 5, End},                             // IndexKey
    {23, 8, 4, 6, 38, 16, 8, 16, 31, 38, End},                       // StatusKey
    {23, 8, 4, 6, 39, 2, 54, 1, 31, 44, 16, End},                    // ProductKey
    {23, 8, 4, 6, 44, 8, 16, 14, 25, 54, 2, 20, End},                // CategoryKey
    {23, 8, 4, 6, 0, 31, 3, 4, 14, 2, End},                          // NumberKey
    {23, 8, 4, 6, 0, 54, 16, 23, 35, 23, 44, 8, 16, 23, 54, 0, End}, // NotificationKey
    {23, 8, 4, 6, 14, 5, 16, 2, 8, End},                             // ExtraKey
    {23, 8, 4, 6, 35, 23, 14, 9, 1, End},                            // FieldKey
};

static_assert(sizeof Rows / sizeof Rows[0] == BillingTextCount);
} // namespace

bool BuildBillingText(BillingText id, char* buffer, size_t size) {
    if (!buffer || size == 0) return false;
    buffer[0] = 0;
    const auto row = static_cast<size_t>(id);
    if (row >= BillingTextCount) return false;
    size_t length = 0;
    for (uint16_t position : Rows[row]) {
        if (position == End) break;
        if (position >= sizeof Pool - 1 || length + 1 >= size) {
            buffer[0] = 0;
            return false;
        }
        buffer[length++] = Pool[position];
    }
    buffer[length] = 0;
    return true;
}

std::string BillingTextString(BillingText id) {
    char buffer[BillingTextMaxLength + 1];
    return BuildBillingText(id, buffer, sizeof buffer) ? std::string(buffer) : std::string();
}
