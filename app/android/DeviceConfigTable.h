#pragma once
// The device properties the host writes into "AndroidDevConfig.bin": one "key@value" line per
// slot, spaces written as '^'. Only the line's position chooses its slot; the key is ignored.
#include <cstddef>
#include <cstdint>

class DeviceConfigTable {
public:
    static constexpr int32_t SlotCount = 30;
    static constexpr size_t SlotSize = 100;       // 99 characters and a terminator
    static constexpr size_t LineBufferSize = 256; // 255 characters of a line count
    static constexpr int32_t ManufacturerSlot = 8;
    static constexpr int32_t ModelSlot = 9;
    static constexpr int32_t GraphicsChipSlot = 29;
    static constexpr const char* FileName = "AndroidDevConfig.bin";

    // Reads lines 0..29 into the slots; a file that cannot be opened leaves every slot empty.
    // Nothing is reported either way. False when the file could not be opened.
    bool ReadFile(const char* path);
    void Clear();

    const char* GetSlot(int32_t slot) const;
    const char* GetManufacturer() const { return slots[ManufacturerSlot]; }
    const char* GetModel() const { return slots[ModelSlot]; }
    const char* GetGraphicsChip() const { return slots[GraphicsChipSlot]; }

private:
    void StoreLine(int32_t slot, const char* line, size_t length);

    char slots[SlotCount][SlotSize] = {};
};
