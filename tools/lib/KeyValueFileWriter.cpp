/*
 * Appends typed entries (key, type byte, size field, payload) to one growing stream and keeps two
 * running totals beside it, the entry count and the payload size. Block puts the count in front of
 * the entries, File XORs that block with one byte, and SaveFile writes the result to disk. A
 * nested writer is copied in as its finished block, so it has to be filled before Table is called.
 */
#include "tools/lib/KeyValueFileWriter.h"

#include <cstdio>

void KeyValueFileWriter::Key(const std::string& key, uint8_t type, uint32_t size) {
    entries.String(key);
    entries.U8(type);
    entries.U32(size);
    ++count;
}

void KeyValueFileWriter::None(const std::string& key, const std::vector<uint8_t>& skipped) {
    Key(key, 0, uint32_t(skipped.size()));
    // The skipped bytes stay out of payloadSize, unlike the payloads of Int, String and Blob.
    entries.Bytes(skipped.data(), skipped.size());
}

void KeyValueFileWriter::Int(const std::string& key, int32_t value) {
    Key(key, 1, 4);
    entries.S32(value);
    payloadSize += 4;
}

void KeyValueFileWriter::FourByte(const std::string& key, uint32_t value) {
    Key(key, 2, 4);
    entries.U32(value);
    payloadSize += 4;
}

void KeyValueFileWriter::String(const std::string& key, const std::string& text) {
    Key(key, 3, uint32_t(text.size() + 2));
    entries.String(text);
    payloadSize += uint32_t(text.size() + 2);
}

void KeyValueFileWriter::Blob(const std::string& key, const std::vector<uint8_t>& bytes) {
    Key(key, 4, uint32_t(bytes.size()));
    entries.Bytes(bytes.data(), bytes.size());
    payloadSize += uint32_t(bytes.size());
}

void KeyValueFileWriter::Table(const std::string& key, const KeyValueFileWriter& nested) {
    // With one Int inside, the nested size field is 4 + 4 = 8, although the block also holds that
    // entry's key, type and size.
    Key(key, 5, nested.PayloadSize());
    const std::vector<uint8_t> block = nested.Block();
    entries.Bytes(block.data(), block.size());
    payloadSize += nested.PayloadSize();
}

void KeyValueFileWriter::Raw(const std::string& key, uint8_t type, uint32_t size,
                             const std::vector<uint8_t>& payload) {
    Key(key, type, size);
    entries.Bytes(payload.data(), payload.size());
}

std::vector<uint8_t> KeyValueFileWriter::Block() const {
    StreamWriter block;
    // An override replaces the written number only; the entries after it stay as they are.
    block.U32(countOverride ? *countOverride : count);
    block.Bytes(entries.Data().data(), entries.Size());
    return block.Data();
}

std::vector<uint8_t> KeyValueFileWriter::Scramble(std::vector<uint8_t> bytes, uint8_t scramble) {
    for (uint8_t& b : bytes) b ^= scramble;
    return bytes;
}

std::vector<uint8_t> KeyValueFileWriter::File(uint8_t scramble) const {
    return Scramble(Block(), scramble);
}

bool KeyValueFileWriter::SaveFile(const std::string& path, uint8_t scramble) const {
    StreamWriter file;
    const std::vector<uint8_t> bytes = File(scramble);
    file.Bytes(bytes.data(), bytes.size());
    return file.SaveFile(path);
}
