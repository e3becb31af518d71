// The pricing cache file: the last reply that changed the database, kept in the SD game folder
// as a key byte followed by the reply's type id, its length and its text, all XORed with the
// key (0 means plain). Every length is checked against the file before it is read.
#include "store/DynamicPricingDB.h"

#include "engine/core/FileStream.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/WholeFileWriter.h"
#include "platform/AndroidLog.h"
#include "platform/GluePaths.h"
#include "store/pricing/PricingData.h"

#include <cstdio>
#include <string>

namespace game::common::online::services {

namespace {

constexpr const char* LogTag = "PRICING";
// Key byte, type id and length.
constexpr uint32_t HeaderSize = 9;
constexpr uint32_t KeySize = 1;
constexpr uint32_t FieldSize = 4;
// The key is drawn from the engine's sequence: 0..254, never 255.
constexpr int32_t KeyShift = 2;
constexpr int32_t KeyRange = 255;
constexpr bool FromCache = false;

bool ReadInt32(FileStream& stream, int32_t& value) {
    uint32_t bytes = 0;
    if (stream.ReadU32(bytes) != static_cast<int32_t>(FieldSize)) return false;
    value = static_cast<int32_t>(bytes);
    return true;
}

} // namespace

void DynamicPricingDB::LoadPricingCache() {
    const std::string path = MakeSdCardPath(CacheFileName);
    if (path.empty()) return;
    FileStream stream;
    if (!stream.OpenFile(path.c_str(), FileStream::ModeRead)) return;
    const uint32_t size = stream.GetSize();
    if (size < HeaderSize) return;
    uint8_t key = 0;
    stream.ReadU8(key);
    stream.SetXorByte(key);
    int32_t typeId = 0;
    if (!ReadInt32(stream, typeId)) typeId = 0;
    std::unique_ptr<PricingData> reply = CreatePricingData(typeId);
    if (!reply) {
        __android_log_print(ANDROID_LOG_WARN, LogTag, "pricing cache of unknown type %d", typeId);
        return;
    }
    int32_t length = 0;
    if (!ReadInt32(stream, length) || length < 0 ||
        static_cast<uint32_t>(length) > size - HeaderSize) {
        __android_log_print(ANDROID_LOG_WARN, LogTag, "pricing cache cut short");
        return;
    }
    std::string text(static_cast<size_t>(length), '\0');
    if (length > 0 && stream.Read(text.data(), static_cast<uint32_t>(length)) != length) {
        __android_log_print(ANDROID_LOG_WARN, LogTag, "pricing cache cut short");
        return;
    }
    reply->SetText(std::move(text), FromCache);
}

void DynamicPricingDB::SavePricingCache(const PricingData& reply) {
    const std::string path = MakeSdCardPath(CacheFileName);
    if (path.empty()) return;
    LogStdoutPrintf("FILEPATH: %s\n", path.c_str());
    // Written beside the old cache and renamed over it: a killed process keeps the old reply.
    WholeFileWriter out(path);
    const uint8_t key = static_cast<uint8_t>((RandomNext() >> KeyShift) % KeyRange);
    out.Write(&key, KeySize);
    out.SetXorByte(key);
    const int32_t typeId = reply.GetTypeId();
    const std::string& text = reply.GetText();
    const int32_t length = static_cast<int32_t>(text.size());
    out.Write(&typeId, FieldSize);
    out.Write(&length, FieldSize);
    out.Write(text.data(), text.size());
    out.Commit();
}

} // namespace game::common::online::services
