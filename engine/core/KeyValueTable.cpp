/*
 * Keeps named values in a hash map, turns them into one block of bytes and back, and stores that
 * block as a scrambled file. A block is an entry count followed by a key and a value for each
 * entry. Load, Save and DeleteFile without an argument fetch the application's save folder and
 * pass it to the overloads that take one. Those build the path with GetPath, and loading and
 * saving then run Read and Write over a stream. Reading empties the table first, so a failure
 * never leaves older entries behind.
 */
#include "engine/core/KeyValueTable.h"

#include "engine/core/Application.h"
#include "engine/core/System.h"

#include "engine/core/DataReader.h"
#include "engine/core/FilePath.h"
#include "engine/core/FileStream.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryStream.h"
#include "engine/core/SaveFileSettings.h"
#include "engine/core/Stream.h"
#include "engine/core/StreamStrings.h"
#include "engine/core/StreamValues.h"
#include "engine/core/WholeFileWriter.h"
#include "engine/core/WritableStream.h"

#include <cstdio>

namespace {

// Every entry holds at least a key length, a type byte and a size.
constexpr uint32_t MinEntryBytes = 2 + 1 + 4;

} // namespace

// The map starts with at least 11 buckets and rehashes once it averages more than one entry per
// bucket. Lookups of missing keys share the one default value, so it is marked read-only.
KeyValueTable::KeyValueTable() : entries(11) {
    entries.max_load_factor(1.0f);
    defaultValue.readOnly = true;
}

KeyValueTable::KeyValueTable(const std::string& name) : KeyValueTable() {
    this->name = name;
}

KeyValueTable::~KeyValueTable() = default;

void KeyValueTable::ClearEntries() {
    entries.clear();
}

KeyValue& KeyValueTable::SetValue(const PooledString& key, const KeyValue& value) {
    auto [it, inserted] = entries.try_emplace(key, value);
    // try_emplace leaves an existing entry alone, so a key that is already present needs this
    // assignment. The returned reference survives later insertions and ends when the entries are
    // cleared.
    if (!inserted) it->second = value;
    return it->second;
}

const KeyValue& KeyValueTable::GetValue(const PooledString& key) const {
    auto found = entries.find(key);
    return found == entries.end() ? defaultValue : found->second;
}

KeyValue& KeyValueTable::GetValue(const PooledString& key) {
    auto found = entries.find(key);
    return found == entries.end() ? defaultValue : found->second;
}

int KeyValueTable::Read(Stream& stream) {
    // A named local, so that the characters behind c_str() outlive the reader declared after it.
    const std::string what = "KeyValueTable: the table " + (name.empty() ? "block" : name);
    DataReader in(stream, what.c_str());
    return Read(in);
}

int KeyValueTable::Read(DataReader& in) {
    entries.clear();
    // Even an empty table has its count: a shorter file is damaged.
    if (in.Remaining() < 4) return in.Fail("KeyValueTable: no entry count");
    // With 70 bytes left after the count, 70 / 7 = 10 entries can fit, so a count of 11 is
    // refused. Dividing the bytes, not multiplying the count, keeps a huge count from wrapping.
    uint32_t count = 0;
    if (!in.U32(count)) return 0;
    // A count that the remaining bytes cannot hold is damage, found before any allocation.
    if (count > in.Remaining() / MinEntryBytes)
        return in.Fail("KeyValueTable: %u entries cannot fit in %u bytes", count, in.Remaining());
    PooledString key;
    for (uint32_t i = 0; i < count; ++i) {
        KeyValue value;
        if (!in.Text(key) || !value.Read(in)) {
            in.Fail("KeyValueTable: damaged entry %u of %u", i, count);
            // Entries read before the damaged one are dropped too: a block loads whole or not at
            // all.
            entries.clear();
            return 0;
        }
        // A key that occurs twice in the block keeps its last value, so the table can end up with
        // fewer entries than the count.
        SetValue(key, value);
    }
    return 1;
}

void KeyValueTable::Write(WritableStream& stream) const {
    // This pass must skip the same keys as the writing loop below, or the count would disagree
    // with the entries that follow it. Of three entries, one with a 70000-byte key, the count is
    // 2.
    uint32_t count = 0;
    for (const auto& [key, value] : entries)
        if (key.Length() <= 65535) ++count;
    WriteInt32(stream, int32_t(count));
    for (const auto& [key, value] : entries) {
        if (key.Length() > 65535) continue; // refused by the string writer with its own log line
        WritePooledString(stream, key);
        value.Write(stream);
    }
}

uint32_t KeyValueTable::GetPayloadSize() const {
    uint32_t size = 4;
    for (const auto& [key, value] : entries) size += value.GetPayloadSize();
    return size;
}

std::string KeyValueTable::GetPath(const std::string& folder) const {
    // The 1 is the slash: a 4000-byte folder and a 94-byte name make exactly 4095 and pass, a
    // 95-byte name does not. Callers take the empty string as failure.
    if (folder.size() + 1 + name.size() > MaxPathLength) {
        LogErrorPrintf("KeyValueTable: path of %s is too long (%zu bytes)", name.c_str(),
                       folder.size() + 1 + name.size());
        return std::string();
    }
    return folder + "/" + name;
}

namespace {

// The save folder of the running application, or null with a log line.
const std::string* SaveFolder(const std::string& name) {
    const Application* application = System::GetApplication();
    if (!application) {
        LogErrorPrintf("KeyValueTable: no application for the save folder of %s", name.c_str());
        return nullptr;
    }
    return &application->GetSaveFolder();
}

} // namespace

int KeyValueTable::Load() {
    entries.clear();
    const std::string* folder = SaveFolder(name);
    return folder ? Load(*folder) : 0;
}

bool KeyValueTable::Save() const {
    const std::string* folder = SaveFolder(name);
    return folder && Save(*folder);
}

bool KeyValueTable::DeleteFile() const {
    const std::string* folder = SaveFolder(name);
    return folder && DeleteFile(*folder);
}

int KeyValueTable::Load(const std::string& folder) {
    entries.clear();
    const std::string path = GetPath(folder);
    if (path.empty()) return 0;
    FileStream file;
    if (!file.OpenFile(PooledString(path.c_str()), FileStream::ModeRead)) return 0;
    // Must be the byte that Save sets, and set before the first read, or the count and entries
    // would come out garbled.
    file.SetXorByte(GetSaveScrambleByte());
    const int result = Read(file);
    file.CloseFile();
    return result;
}

bool KeyValueTable::Save(const std::string& folder) const {
    const std::string path = GetPath(folder);
    if (path.empty()) return false;
    // The whole block is built in memory and written with one call, so a short write shows.
    MemoryStream block;
    Write(block);
    WholeFileWriter file(path);
    file.SetXorByte(GetSaveScrambleByte());
    file.Write(block.GetBuffer().Data(), block.GetSize());
    return file.Commit();
}

bool KeyValueTable::DeleteFile(const std::string& folder) const {
    const std::string path = GetPath(folder);
    // The leading :: picks the free function; the member of the same name would hide it here.
    return !path.empty() && ::DeleteFile(PooledString(path.c_str()));
}
