/*
 * Loads one language of a text pack into memory and answers lookups by index or by id name. Load
 * reads the header entry, then each page record of the language through ReadPage, then the id
 * table that follows the pages of all languages. The order matters: the header sizes the page
 * array, and the pages add up the text count that tells how many id records to read. A failure on
 * the way ends in Release, so a half-read table is not kept. Number formatting stands apart and
 * uses only the language number.
 */
#include "engine/core/TextTable.h"

#include "engine/core/DataPack.h"
#include "engine/core/DataReader.h"
#include "engine/core/Log.h"
#include "engine/core/Memory.h"
#include "engine/core/MurmurHash3.h"

#include <cstring>
#include <string>

namespace {

// The entry's stream; an empty or absent entry reads as none, a stream over nothing.
Stream& OpenEntry(DataPack& pack, int index, Stream& none) {
    MemLinkStream* entry = pack.OpenEntry(index);
    return entry ? *entry : none;
}

// Decimal digits of value, at least minDigits of them (leading zeros), into out; the count.
int WriteDecimal(char* out, int64_t value, int minDigits) {
    // The digits come out lowest first and are copied to out in reverse, with no terminator. The
    // loop runs at least once, so 0 gives "0"; 7 with minDigits 3 gives "007". minDigits may not
    // exceed the 24 places here.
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

bool FailBadPack(DataReader& in, const char* pack, const char* what, int value) {
    return in.Fail("TextTable: pack %s is malformed: %s (%d)", pack, what, value);
}

} // namespace

TextTable::TextTable(bool keepNames) : packName("texts"), keepNames(keepNames) {}

TextTable::~TextTable() {
    Release();
}

void TextTable::Release() {
    // Page has no destructor, so its two blocks must be freed before the vector drops the only
    // pointers to them.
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
    // Load and GetIndexByName must both hash through here: the map holds only hashes, and another
    // seed or length on one side would make every lookup miss.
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
    MemLinkStream none;
    uint16_t languages = 0, pageTotal = 0;
    {
        const std::string what = std::string("TextTable: pack ") + name + " header";
        DataReader in(OpenEntry(pack, 0, none), what.c_str());
        if (!in.U16(languages) || !in.U16(pageTotal)) return false;
    }
    // Entry 0 is the header, the next languages * pageTotal entries are pages, and the id table
    // comes last. With 10 languages of 3 pages the id table is entry 31, so entryCount must be at
    // least 32.
    if (languages < 1 || pageTotal > MaxPages || 1 + languages * pageTotal >= entryCount) {
        LogBadPack(name, "language, page or entry count", entryCount);
        return false;
    }
    language = requested >= 0 && requested < languages ? requested : 0;
    languageCount = languages;
    // Set before any page is read, because ReadPage checks page numbers against pageCount and
    // writes straight into pages.
    pageCount = pageTotal;
    pages.resize(size_t(pageTotal));

    bool good = true;
    std::vector<bool> seen(size_t(pageTotal), false);
    for (int i = 0; i < pageTotal && good; ++i) {
        const std::string what =
            std::string("TextTable: pack ") + name + " page record " + std::to_string(i);
        // Pages are grouped by language: with 3 pages each, language 2 has entries 7 to 9.
        DataReader in(OpenEntry(pack, 1 + language * pageTotal + i, none), what.c_str());
        good = ReadPage(in, seen);
    }

    if (good) {
        const std::string what = std::string("TextTable: pack ") + name + " id table";
        DataReader in(OpenEntry(pack, 1 + languages * pageTotal, none), what.c_str());
        if (keepNames) idNames.reserve(size_t(textCount));
        std::string idName;
        // The id table has one record for each text slot counted while reading the pages, each an
        // id name and the 16-bit index it stands for.
        for (int r = 0; r < textCount && good; ++r) {
            uint16_t index = 0;
            good = in.Text(idName) && in.U16(index);
            if (!good) break;
            if (keepNames)
                idNames.push_back(
                    PooledString::FromRange(idName.data(), idName.data() + idName.size()));
            // When two records hash alike, the later one replaces the index of the earlier.
            ids[HashId(idName.data(), uint32_t(idName.size()))] = index;
        }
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

// One page record: its number, its text count, the end of every text and the texts.
bool TextTable::ReadPage(DataReader& in, std::vector<bool>& seen) {
    const char* name = packName.c_str();
    uint8_t p = 0;
    uint32_t count = 0;
    if (!in.U8(p) || !in.U32(count)) return false;
    // Pages may come in any order, since each record names its own number. Refusing duplicates
    // keeps a second record from overwriting, and so leaking, the blocks of the first; it also
    // means that pageCount good records fill every page.
    if (p >= pageCount || seen[p])
        return FailBadPack(in, name, p >= pageCount ? "page number" : "duplicate page", p);
    seen[p] = true;
    if (count > MaxTextsPerPage) count = MaxTextsPerPage;
    if (!in.CanHold(count, 4, "text ends")) return false;
    Page& page = pages[p];
    page.ends = static_cast<uint32_t*>(MemAlloc((count + 1) * sizeof(uint32_t)));
    page.count = count;
    const uint32_t available = in.Remaining() - count * 4;
    for (uint32_t k = 0; k < count; ++k) {
        uint32_t end = 0;
        in.U32(end);
        // Ends count from the first text byte, after the array of ends, and may not fall. Ends of
        // 6 and 10 put slot 0 in bytes 0 to 5 and slot 1 in bytes 6 to 9; two equal ends make an
        // empty slot.
        if (end < page.ends[k] || end > available)
            return FailBadPack(in, name, "text end out of order or past the record", p);
        page.ends[k + 1] = end;
    }
    const uint32_t length = page.ends[count];
    page.bytes = static_cast<char*>(MemAllocRaw(length + 1));
    in.Bytes(page.bytes, length);
    page.bytes[length] = 0;
    // Every text ends inside its own slot, whatever the pack holds.
    for (uint32_t k = 0; k < count; ++k)
        if (page.ends[k + 1] > page.ends[k]) page.bytes[page.ends[k + 1] - 1] = 0;
    textCount += int(count);
    return true;
}

const char* TextTable::GetText(int index) const {
    if (index < 0) return nullptr;
    // Ten bits of slot under the page number: index 2053 is page 2, slot 5.
    const uint32_t page = uint32_t(index) >> 10;
    const uint32_t slot = uint32_t(index) & 1023;
    if (page >= pages.size() || slot >= pages[page].count) return nullptr;
    const Page& p = pages[page];
    // An empty slot has no byte of its own for a terminator, so it counts as having no text and
    // gives null, not "".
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
    // The length already includes the terminator, because ReadPage forces the last byte of each
    // slot that is not empty to zero.
    const uint32_t length = p.ends[slot + 1] - p.ends[slot];
    char* copy = static_cast<char*>(MemAllocRaw(length));
    std::memcpy(copy, text, length);
    return copy;
}

// Here i is the position of the record in the id table, not a text index. The reference into
// idNames holds only until the next Load or the end of the table.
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
        // Keeps one byte back for the terminator; text that does not fit is cut.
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
            // These languages leave four-digit numbers unbroken: with the mark "_", 1234 stays
            // "1234" and 12345 becomes "12_345".
            separator = whole >= 10000 ? groupMark : "";
            break;
        default:
            break;
        }
        int groups[4];
        int groupCount = 0;
        // Groups are stored lowest first: 1005 gives 5 then 1, printed as "1,005" because groups
        // after the first are padded to three digits. Four places are enough for 2147483647.
        for (int32_t rest = whole; rest > 0; rest /= 1000) groups[groupCount++] = int(rest % 1000);
        char digits[24];
        append(digits, size_t(WriteDecimal(digits, groups[groupCount - 1], 1)));
        const size_t separatorLength = std::strlen(separator);
        for (int g = groupCount - 2; g >= 0; --g) {
            append(separator, separatorLength);
            append(digits, size_t(WriteDecimal(digits, groups[g], 3)));
        }
    }

    // A clamped value shows no decimals. For infinity the difference would stay infinite, and
    // converting it to int would be undefined.
    const float fraction = clamped ? 0.0f : value - float(whole);
    if (fraction > 0.0f) {
        const bool comma =
            lang == 1 || lang == 2 || lang == 3 || lang == 4 || lang == 5 || lang == 7 || lang == 9;
        int hundredths;
        if (!digitwise) {
            // Cuts instead of rounding: 0.999 gives 99.
            hundredths = int(fraction * 100.0f);
        } else {
            const float t = fraction * 10.0f;
            const int d1 = int(t);
            const float r = t - float(d1);
            // A remainder just under 0.9 is taken as 9, so that 0.895 does not give the 8 that
            // plain cutting would.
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
