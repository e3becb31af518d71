#pragma once
// The purchase manager's two save files, each a key-value table with one blob entry:
// "save_iapptq" holds the pending purchases queue, "save_iapcl" the consumables list. A blob
// whose count or records run past its bytes loads as missing.
#include "store/ConsumableItem.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace PurchaseSaves {
constexpr const char* PendingTableName = "save_iapptq";
constexpr const char* PendingKey = "pendingInAppPurchasesQueue";
constexpr const char* ConsumablesTableName = "save_iapcl";
constexpr const char* ConsumablesKey = "consumablesList";

// The blob layouts, little-endian: a u32 count, then one byte per queued entry, or one record
// per product in key order: id, title, URL (u16-length texts), basePrice, appStorePrice (f32),
// incCashAmount (i32), currencyFormat (text).
std::vector<uint8_t> EncodeConsumables(const ConsumableList& list);
// The writer stores 0 for every queued entry.
std::vector<uint8_t> EncodePending(size_t count);
// Nothing (with a log line) when the blob is damaged; a later duplicate id is dropped.
std::optional<ConsumableList> DecodeConsumables(const uint8_t* bytes, uint32_t size);
std::optional<std::vector<uint8_t>> DecodePending(const uint8_t* bytes, uint32_t size);

// Write a table holding only this blob, through the table's temporary-file save.
bool SaveBlob(const std::string& folder, const char* tableName, const char* key,
              const std::vector<uint8_t>& blob);
// The blob of the table's entry; nothing when the file, the entry or a blob is missing.
std::optional<std::vector<uint8_t>> LoadBlob(const std::string& folder, const char* tableName,
                                             const char* key);
} // namespace PurchaseSaves
