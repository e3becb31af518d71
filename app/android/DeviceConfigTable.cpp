/*
 * Parses the host's device file into fixed text slots by line position. ReadFile clears the table,
 * gathers one line at a time in a bounded buffer and passes it to StoreLine, which keeps what
 * follows the first '@'. GetSlot answers an empty text for an index out of range.
 */
#include "app/android/DeviceConfigTable.h"

#include <cstdio>
#include <cstring>

void DeviceConfigTable::Clear() {
    memset(slots, 0, sizeof(slots));
}

const char* DeviceConfigTable::GetSlot(int32_t slot) const {
    return slot >= 0 && slot < SlotCount ? slots[slot] : "";
}

void DeviceConfigTable::StoreLine(int32_t slot, const char* line, size_t length) {
    // The line carries no terminator, so search and copy are bounded by length. "key@HTC^Flyer"
    // stores "HTC Flyer"; without '@' the slot becomes empty.
    char* value = slots[slot];
    const char* at = static_cast<const char*>(memchr(line, '@', length));
    size_t stored = 0;
    if (at) {
        const char* from = at + 1;
        size_t available = length - static_cast<size_t>(from - line);
        for (; stored < available && stored < SlotSize - 1; ++stored)
            value[stored] = from[stored] == '^' ? ' ' : from[stored];
    }
    value[stored] = '\0';
}

bool DeviceConfigTable::ReadFile(const char* path) {
    Clear();
    FILE* file = path ? fopen(path, "r") : nullptr;
    if (!file) return false;
    char line[LineBufferSize];
    for (int32_t slot = 0; slot < SlotCount; ++slot) {
        size_t length = 0;
        bool ended = false; // a '\n' ended the line
        bool overlong = false;
        int c = 0;
        while ((c = fgetc(file)) != EOF) {
            if (c == '\n') {
                ended = true;
                break;
            }
            if (length == LineBufferSize - 1) {
                // Only the first 255 characters count, and reading ends with this line.
                overlong = true;
                break;
            }
            line[length++] = static_cast<char>(c);
        }
        // A blank line closed by '\n' passes this test and uses up its slot, which keeps later
        // lines in position.
        if (!ended && !overlong && length == 0) break; // end of the file
        StoreLine(slot, line, length);
        if (overlong || !ended) break;
    }
    fclose(file);
    return true;
}
