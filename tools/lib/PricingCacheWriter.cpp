/*
 * Serialises the reply plain, then puts the unmasked key byte in front and XORs the bytes after
 * it.
 */
#include "tools/lib/PricingCacheWriter.h"

#include "tools/lib/StreamWriter.h"

std::vector<uint8_t> PricingCacheFile::Bytes() const {
    StreamWriter writer;
    writer.S32(typeId);
    writer.S32(length.value_or(static_cast<int32_t>(text.size())));
    writer.Bytes(text.data(), text.size());
    std::vector<uint8_t> file{key};
    for (uint8_t byte : writer.Data()) file.push_back(byte ^ key);
    return file;
}
