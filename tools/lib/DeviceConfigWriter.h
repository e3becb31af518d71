#pragma once
// Writes "AndroidDevConfig.bin" as the host does: one "key@value" line per slot, spaces of the
// value written as '^', each line ended by '\n' (or "\r\n" when asked). Raw lines make the
// damaged files tests need (no '@', overlong lines, extra lines).
#include <cstdint>
#include <string>
#include <vector>

class DeviceConfigWriter {
public:
    // Slots 0..29 start as "keyN@" with an empty value.
    DeviceConfigWriter();

    // Sets the value of a slot; the line grows the file to reach it.
    void Set(int32_t slot, const std::string& value);
    void SetManufacturer(const std::string& value) { Set(8, value); }
    void SetModel(const std::string& value) { Set(9, value); }
    void SetGraphicsChip(const std::string& value) { Set(29, value); }
    // Replaces a whole line, '@' and '^' as given.
    void SetRawLine(int32_t slot, const std::string& line);
    // Keeps only the first count lines.
    void SetLineCount(int32_t count);
    void SetWindowsLineEnds(bool on) { crlf = on; }

    std::string Text() const;
    bool SaveFile(const std::string& path) const;

    // The value as the host writes it: ' ' becomes '^'.
    static std::string Encode(const std::string& value);

private:
    std::vector<std::string> lines;
    bool crlf = false;
};
