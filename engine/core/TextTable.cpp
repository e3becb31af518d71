#include "engine/core/TextTable.h"

#include "engine/core/DataPack.h"
#include "engine/core/Log.h"
#include "engine/core/Memory.h"
#include "engine/core/MurmurHash3.h"

#include <cstring>

namespace {

uint16_t LoadU16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}
uint32_t LoadU32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// One entry of the open pack as a bounded byte range; empty when the entry is empty or absent.
struct Entry {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
};

Entry GetEntry(DataPack& pack, int index) {
    Entry e;
    const int32_t size = pack.GetEntrySize(index);
    if (size > 0) {
        e.data = static_cast<const uint8_t*>(pack.GetEntryData(index));
        e.size = e.data ? uint32_t(size) : 0;
    }
    return e;
}

// Decimal digits of value, at least minDigits of them (leading zeros), into out; the count.
int WriteDecimal(char* out, int64_t value, int minDigits) {
    char digits[24];
    int n = 0;
    const bool negative = value < 0;
    uint64_t rest = negative ? uint64_t(-value) : uint64_t(value);
    do {
        digits[n++] = char('0' + rest % 10);
        rest /= 10;
    } while (rest > 0 || n < minDigits);
    int used = 0;
    if (negative) out[used++] = '-';
    while (n > 0) out[used++] = digits[--n];
    return used;
}

void LogBadPack(const char* pack, const char* what, int value) {
    LogErrorPrintf("TextTable: pack %s is malformed: %s (%d)", pack, what, value);
}

} // namespace

TextTable::TextTable(bool keepNames) : packName("texts"), keepNames(keepNames) {}

TextTable::~TextTable() {
    Release();
}

void TextTable::Release() {
    for (Page& page : pages) {
        MemFree(page.ends);
        MemFree(page.bytes);
    }
    pages.clear();
    idNames.clear();
    ids.clear();
    languageCount = 0;
    pageCount = 0;
    textCount = 0;
}

uint32_t TextTable::HashId(const char* name, uint32_t length) {
    return MurmurHash3(name, int(length), IdSeed);
}

bool TextTable::Load(int requested) {
    Release();
    DataPack pack;
    if (!pack.Open(packName.c_str())) {
        LogErrorPrintf("TextTable: cannot open pack %s", packName.c_str());
        return false;
    }
    const char* name = packName.c_str();
    // The pack holds GetEntryCount() - 1 entries.
    const int entryCount = pack.GetEntryCount() - 1;
    const Entry header = GetEntry(pack, 0);
    if (header.size < 4) {
        LogBadPack(name, "header size", int(header.size));
        return false;
    }
    const int languages = LoadU16(header.data);
    const int pageTotal = LoadU16(header.data + 2);
    if (languages < 1 || pageTotal > int(MaxPages) || 1 + languages * pageTotal >= entryCount) {
        LogBadPack(name, "language, page or entry count", entryCount);
        return false;
    }
    language = requested >= 0 && requested < languages ? requested : 0;
    languageCount = languages;
    pageCount = pageTotal;
    pages.resize(size_t(pageTotal));

    bool good = true;
    std::vector<bool> seen(size_t(pageTotal), false);
    for (int i = 0; i < pageTotal && good; ++i) {
        const Entry e = GetEntry(pack, 1 + language * pageTotal + i);
        if (e.size < 5) {
            LogBadPack(name, "short page record", i);
            good = false;
            break;
        }
        const int p = e.data[0];
        if (p >= pageTotal || seen[size_t(p)]) {
            LogBadPack(name, p >= pageTotal ? "page number" : "duplicate page", p);
            good = false;
            break;
        }
        seen[size_t(p)] = true;
        uint32_t count = LoadU32(e.data + 1);
        if (count > MaxTextsPerPage) count = MaxTextsPerPage;
        if (uint64_t(count) * 4 > e.size - 5) {
            LogBadPack(name, "page ends past its record", p);
            good = false;
            break;
        }
        Page& page = pages[size_t(p)];
        page.ends = static_cast<uint32_t*>(MemAlloc((count + 1) * sizeof(uint32_t)));
        page.count = count;
        const uint32_t available = e.size - 5 - count * 4;
        const uint8_t* endsData = e.data + 5;
        for (uint32_t k = 0; k < count; ++k) {
            const uint32_t end = LoadU32(endsData + k * 4);
            if (end < page.ends[k] || end > available) {
                LogBadPack(name, "text end out of order or past the record", p);
                good = false;
                break;
            }
            page.ends[k + 1] = end;
        }
        if (!good) break;
        const uint32_t length = page.ends[count];
        page.bytes = static_cast<char*>(MemAllocRaw(length + 1));
        std::memcpy(page.bytes, endsData + count * 4, length);
        page.bytes[length] = 0;
        // Every text ends inside its own slot, whatever the pack holds.
        for (uint32_t k = 0; k < count; ++k)
            if (page.ends[k + 1] > page.ends[k]) page.bytes[page.ends[k + 1] - 1] = 0;
        textCount += int(count);
    }

    if (good) {
        const Entry table = GetEntry(pack, 1 + languages * pageTotal);
        uint32_t at = 0;
        if (keepNames) idNames.reserve(size_t(textCount));
        for (int r = 0; r < textCount; ++r) {
            if (table.size - at < 2) {
                good = false;
                break;
            }
            const uint32_t nameLength = LoadU16(table.data + at);
            if (table.size - at - 2 < nameLength + 2u) {
                good = false;
                break;
            }
            const char* nameBytes = reinterpret_cast<const char*>(table.data + at + 2);
            const uint16_t index = LoadU16(table.data + at + 2 + nameLength);
            at += 4 + nameLength;
            if (keepNames)
                idNames.push_back(PooledString::FromRange(nameBytes, nameBytes + nameLength));
            ids[HashId(nameBytes, nameLength)] = index;
        }
        if (!good) LogBadPack(name, "id table shorter than its records", textCount);
    }
    pack.Close();
    if (!good) {
        Release();
        return false;
    }
    LogPrintf("TextTable: %d text slots in %d pages of language %d from pack %s", textCount,
              pageCount, language, name);
    return true;
}

const char* TextTable::GetText(int index) const {
    if (index < 0) return nullptr;
    const uint32_t page = uint32_t(index) >> 10;
    const uint32_t slot = uint32_t(index) & 1023;
    if (page >= pages.size() || slot >= pages[page].count) return nullptr;
    const Page& p = pages[page];
    if (p.ends[slot + 1] == p.ends[slot]) return nullptr;
    return p.bytes + p.ends[slot];
}

const char* TextTable::GetTextByName(const PooledString& name) const {
    const int index = GetIndexByName(name);
    return index < 0 ? nullptr : GetText(index);
}

int TextTable::GetIndexByName(const PooledString& name) const {
    if (ids.empty()) return -1;
    auto found = ids.find(HashId(name.c_str(), name.Length()));
    return found == ids.end() ? -1 : found->second;
}

char* TextTable::CopyText(int index) const {
    const char* text = GetText(index);
    if (!text) return nullptr;
    const Page& p = pages[uint32_t(index) >> 10];
    const uint32_t slot = uint32_t(index) & 1023;
    const uint32_t length = p.ends[slot + 1] - p.ends[slot];
    char* copy = static_cast<char*>(MemAllocRaw(length));
    std::memcpy(copy, text, length);
    return copy;
}

const PooledString& TextTable::GetIdName(int i) const {
    if (!keepNames || i < 0 || size_t(i) >= idNames.size()) return PooledString::Empty;
    return idNames[size_t(i)];
}

const char* TextTable::FormatNumberLocal(float value, bool digitwise) const {
    return FormatNumber(value, language, "_", digitwise);
}

const char* TextTable::FormatNumber(float value, int lang, const char* groupMark, bool digitwise) {
    // Clamp before converting: out-of-range and NaN values have no int32 truncation.
    int32_t whole;
    bool clamped = false;
    if (value != value) {
        whole = 0;
        clamped = true;
    } else if (value >= 2147483648.0f) {
        whole = INT32_MAX;
        clamped = true;
    } else if (value < -2147483648.0f) {
        whole = INT32_MIN;
        clamped = true;
    } else {
        whole = int32_t(value);
    }
    if (!groupMark) groupMark = "";

    char text[160];
    int used = 0;
    auto append = [&](const char* s, size_t n) {
        const size_t room = sizeof text - 1 - size_t(used);
        if (n > room) n = room;
        std::memcpy(text + used, s, n);
        used += int(n);
    };

    if (whole < 1000) {
        char digits[24];
        append(digits, size_t(WriteDecimal(digits, whole, 1)));
    } else {
        const char* separator = ",";
        switch (lang) {
        case 2:
        case 3:
        case 5:
            separator = ".";
            break;
        case 7:
            separator = groupMark;
            break;
        case 1:
        case 4:
        case 9:
            separator = whole >= 10000 ? groupMark : "";
            break;
        default:
            break;
        }
        int groups[4];
        int groupCount = 0;
        for (int32_t rest = whole; rest > 0; rest /= 1000) groups[groupCount++] = int(rest % 1000);
        char digits[24];
        append(digits, size_t(WriteDecimal(digits, groups[groupCount - 1], 1)));
        const size_t separatorLength = std::strlen(separator);
        for (int g = groupCount - 2; g >= 0; --g) {
            append(separator, separatorLength);
            append(digits, size_t(WriteDecimal(digits, groups[g], 3)));
        }
    }

    const float fraction = clamped ? 0.0f : value - float(whole);
    if (fraction > 0.0f) {
        const bool comma =
            lang == 1 || lang == 2 || lang == 3 || lang == 4 || lang == 5 || lang == 7 || lang == 9;
        int hundredths;
        if (!digitwise) {
            hundredths = int(fraction * 100.0f);
        } else {
            const float t = fraction * 10.0f;
            const int d1 = int(t);
            const float r = t - float(d1);
            const int d2 = r > 0.89f && r < 0.9f ? 9 : int(r * 10.0f);
            hundredths = d1 * 10 + d2;
        }
        if (hundredths < 0) hundredths = 0;
        if (hundredths > 99) hundredths = 99;
        char digits[24];
        append(comma ? "," : ".", 1);
        append(digits, size_t(WriteDecimal(digits, hundredths, 2)));
    }
    text[used] = 0;
    return FormatString("%s", text);
}
