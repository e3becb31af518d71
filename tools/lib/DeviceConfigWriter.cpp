/*
 * Keeps the file as a list of lines whose position is the slot number. Set encodes a value and
 * goes through SetRawLine, which can also place a line of any form, and Text joins the lines on
 * demand.
 */
#include "tools/lib/DeviceConfigWriter.h"

#include <cstdio>

DeviceConfigWriter::DeviceConfigWriter() {
    for (int32_t i = 0; i < 30; ++i) lines.push_back("key" + std::to_string(i) + "@");
}

void DeviceConfigWriter::Set(int32_t slot, const std::string& value) {
    SetRawLine(slot, "key" + std::to_string(slot) + "@" + Encode(value));
}

void DeviceConfigWriter::SetRawLine(int32_t slot, const std::string& line) {
    if (slot < 0) return;
    // The gap is filled with empty slots: setting slot 32 on a new writer first appends key30@,
    // key31@ and key32@.
    while (static_cast<int32_t>(lines.size()) <= slot)
        lines.push_back("key" + std::to_string(lines.size()) + "@");
    lines[slot] = line;
}

void DeviceConfigWriter::SetLineCount(int32_t count) {
    // This can only shorten the file; a negative or larger count changes nothing.
    if (count >= 0 && static_cast<size_t>(count) < lines.size()) lines.resize(count);
}

std::string DeviceConfigWriter::Text() const {
    std::string text;
    for (const std::string& line : lines) text += line + (crlf ? "\r\n" : "\n");
    return text;
}

bool DeviceConfigWriter::SaveFile(const std::string& path) const {
    // Binary mode keeps the line ends as Text made them on every platform.
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return false;
    std::string text = Text();
    bool ok = fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose stands first so that the file is closed even after a short write, and its own failure
    // counts too.
    return fclose(file) == 0 && ok;
}

std::string DeviceConfigWriter::Encode(const std::string& value) {
    std::string encoded = value;
    for (char& c : encoded) {
        if (c == ' ') c = '^';
    }
    return encoded;
}
