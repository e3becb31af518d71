#pragma once
// A save table: a map from pooled-string keys to typed values, stored as one file in the save
// folder and scrambled with the save scramble byte. A damaged or truncated file reads as
// missing: the reader stops at the end of the data and leaves the table empty.
#include "engine/core/KeyValue.h"
#include "engine/core/PooledString.h"

#include <string>
#include <unordered_map>

class Stream;
class WritableStream;

class KeyValueTable {
public:
    // Longest "folder/name" path a table accepts.
    static constexpr size_t MaxPathLength = 4095;

    KeyValueTable();
    explicit KeyValueTable(const std::string& name);
    KeyValueTable(const KeyValueTable&) = delete;
    KeyValueTable& operator=(const KeyValueTable&) = delete;
    ~KeyValueTable();

    void ClearEntries();
    // Inserts, or overwrites the stored value with a copy; gives the stored value.
    KeyValue& SetValue(const PooledString& key, const KeyValue& value);
    // The stored value, or the read-only default of type 0.
    const KeyValue& GetValue(const PooledString& key) const;
    KeyValue& GetValue(const PooledString& key);

    // Replaces the entries with a table block. 0 (and no entries) when the block is damaged.
    int Read(Stream& stream);
    // The same within a load: the reader's depth counts the tables around this one.
    int Read(DataReader& in);
    void Write(WritableStream& stream) const;
    uint32_t GetPayloadSize() const;

    // In the application's save folder; 0 or false, with a log line, without an application.
    int Load();
    bool Save() const;
    bool DeleteFile() const;

    // The file "folder/name": 1 when it was read whole, 0 when it is missing or damaged.
    int Load(const std::string& folder);
    // Writes a temporary file beside the table's file and renames it over it.
    bool Save(const std::string& folder) const;
    bool DeleteFile(const std::string& folder) const;
    // "folder/name", or "" (with a log line) when too long.
    std::string GetPath(const std::string& folder) const;

    const std::string& GetName() const { return name; }
    size_t GetEntryCount() const { return entries.size(); }
    const std::unordered_map<PooledString, KeyValue, PooledStringHash>& GetEntries() const {
        return entries;
    }

private:
    std::string name;
    std::unordered_map<PooledString, KeyValue, PooledStringHash> entries;
    KeyValue defaultValue;
};
