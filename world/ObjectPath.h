#pragma once
// A path of object names, written "a/b/c": the targets of clip property tracks and the names by
// which scripts find objects. A path that starts with '/' is rooted. Names are pooled, so two
// paths are equal when they hold the same interned names in the same order, whatever the
// spelling. The hash sums the names' pool addresses and is kept until the path changes.
#include "engine/core/PooledString.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class ObjectPath {
public:
    ObjectPath() = default;
    explicit ObjectPath(std::string_view text) { Parse(text); }

    // Replaces the path with the names of text split at '/'; empty names are dropped. Blanks
    // before a leading '/' are allowed.
    void Parse(std::string_view text);
    void Push(const PooledString& name);
    // Keeps the first count names.
    void Truncate(size_t count);
    void Clear();

    size_t GetCount() const { return names.size(); }
    bool IsEmpty() const { return names.empty(); }
    const PooledString& operator[](size_t index) const { return names[index]; }
    const std::vector<PooledString>& GetNames() const { return names; }
    bool IsRooted() const { return rooted; }
    void SetRooted(bool on);

    uint32_t GetHash() const;
    bool operator==(const ObjectPath& other) const;

private:
    std::vector<PooledString> names;
    bool rooted = false;
    mutable uint32_t hash = 0; // 0: not computed
};

struct ObjectPathHash {
    size_t operator()(const ObjectPath& path) const { return path.GetHash(); }
};
