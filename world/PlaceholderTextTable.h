#pragma once
// Placeholder keys in texts and the words that replace them. One table exists while a level is
// loaded; the World creates it with its other managers and destroys it with them.
#include <map>
#include <string>

class PlaceholderTextTable {
public:
    // Enters the built-in keys and becomes the current table.
    PlaceholderTextTable();
    ~PlaceholderTextTable();
    PlaceholderTextTable(const PlaceholderTextTable&) = delete;
    PlaceholderTextTable& operator=(const PlaceholderTextTable&) = delete;

    // The current table, or null when none exists.
    static PlaceholderTextTable* GetInstance();

    // Replaces every occurrence of every key, key by key in byte order of the keys; letter case
    // counts.
    void Apply(std::string& text) const;

private:
    std::map<std::string, std::string> replacements;
};
