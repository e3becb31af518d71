/*
 * Converts the product list and the pending queue to bytes and back, and stores each blob under
 * one key of a named table. Encoder and decoder must agree field by field, since nothing in the
 * bytes marks a field or a format version. A decoder gives an empty collection for zero bytes and
 * nullopt for a count or record that does not fit. Bytes after the last record are ignored.
 */
#include "store/PurchaseSaves.h"

#include "engine/core/DataReader.h"
#include "engine/core/KeyValueTable.h"
#include "engine/core/MemLinkStream.h"
#include "engine/core/MemoryStream.h"
#include "engine/core/StreamStrings.h"

namespace PurchaseSaves {
namespace {

// Three texts of at least their length, three numbers, one more text.
constexpr uint32_t MinRecordBytes = 2 + 2 + 2 + 4 + 4 + 4 + 2;

// Writes the value's bytes as they lie in memory, so T decides how many there are. Callers name
// the type where deduction would differ: a plain 0 would be an int, not one byte.
template <class T>
void WriteValue(MemoryStream& out, T value) {
    out.Write(&value, sizeof value);
}

// A text too long for its length field is saved empty, so the records stay in step.
void WriteText(MemoryStream& out, const std::string& text) {
    if (!WriteStdString(out, text)) WriteU16(out, 0);
}

std::vector<uint8_t> BytesOf(const MemoryStream& stream) {
    const ByteBuffer& buffer = stream.GetBuffer();
    return std::vector<uint8_t>(buffer.Data(), buffer.Data() + buffer.Size());
}

} // namespace

std::vector<uint8_t> EncodeConsumables(const ConsumableList& list) {
    MemoryStream out;
    WriteValue<uint32_t>(out, static_cast<uint32_t>(list.size()));
    for (const auto& [id, item] : list) {
        WriteText(out, id);
        WriteText(out, item.title);
        WriteText(out, item.URL);
        WriteValue(out, item.basePrice);
        WriteValue(out, item.appStorePrice);
        WriteValue(out, item.incCashAmount);
        WriteText(out, item.currencyFormat);
    }
    return BytesOf(out);
}

// A count of 3 gives 7 bytes: four for the number, then one zero for each entry.
std::vector<uint8_t> EncodePending(size_t count) {
    MemoryStream out;
    WriteValue<uint32_t>(out, static_cast<uint32_t>(count));
    for (size_t i = 0; i < count; ++i) WriteValue<uint8_t>(out, 0);
    return BytesOf(out);
}

std::optional<ConsumableList> DecodeConsumables(const uint8_t* bytes, uint32_t size) {
    ConsumableList list;
    if (size == 0) return list;
    MemLinkStream stream(const_cast<uint8_t*>(bytes), size, PooledString("MemLinkStream"));
    DataReader in(stream, ConsumablesTableName);
    uint32_t count = 0;
    // A record takes at least 20 bytes, so a count too large for the blob is refused before the
    // loop.
    if (!in.U32(count) || !in.CanHold(count, MinRecordBytes, "consumables")) return std::nullopt;
    for (uint32_t i = 0; i < count; ++i) {
        std::string id;
        ConsumableItem item;
        // The reads must keep the order in which EncodeConsumables writes. One record cut short
        // discards the whole list.
        if (!in.Text(id) || !in.Text(item.title) || !in.Text(item.URL) || !in.F32(item.basePrice) ||
            !in.F32(item.appStorePrice) || !in.I32(item.incCashAmount) ||
            !in.Text(item.currencyFormat))
            return std::nullopt;
        list.emplace(std::move(id), std::move(item)); // the first record of an id stays
    }
    return list;
}

std::optional<std::vector<uint8_t>> DecodePending(const uint8_t* bytes, uint32_t size) {
    std::vector<uint8_t> queue;
    if (size == 0) return queue;
    MemLinkStream stream(const_cast<uint8_t*>(bytes), size, PooledString("MemLinkStream"));
    DataReader in(stream, PendingTableName);
    uint32_t count = 0;
    if (!in.U32(count) || !in.CanHold(count, 1, "pending purchases")) return std::nullopt;
    queue.resize(count);
    // An empty vector's data() may be null, so nothing is read for a count of 0.
    if (count != 0 && !in.Bytes(queue.data(), count)) return std::nullopt;
    return queue;
}

bool SaveBlob(const std::string& folder, const char* tableName, const char* key,
              const std::vector<uint8_t>& blob) {
    KeyValueTable table(tableName);
    // The table is not loaded first, so what gets saved holds this key alone.
    table.SetValue(PooledString(key), KeyValue(blob.data(), static_cast<uint32_t>(blob.size())));
    return table.Save(folder);
}

std::optional<std::vector<uint8_t>> LoadBlob(const std::string& folder, const char* tableName,
                                             const char* key) {
    KeyValueTable table(tableName);
    table.Load(folder);
    KeyValue& value = table.GetValue(PooledString(key));
    // No value differs from an empty blob: callers keep their data for the first, while the second
    // decodes to an empty collection.
    if (value.type == KeyValue::TypeNone) return std::nullopt;
    const ByteBuffer& blob = value.GetBlobBuffer();
    return std::vector<uint8_t>(blob.Data(), blob.Data() + blob.Size());
}

} // namespace PurchaseSaves
