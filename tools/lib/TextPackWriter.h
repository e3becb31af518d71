#pragma once
// Builds the "texts" pack: entry 0 the header {languages, pages}, then each language's page
// records, then the id table that names every text. Slots without a text are empty; slots
// without an id name get the name "_slot_<index>" so that the table has one record per text.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class TextPackWriter {
public:
    explicit TextPackWriter(int languages = 10) : languages(languages) {}

    // index = page << 10 | slot.
    void SetText(int language, uint16_t index, const std::string& text);
    void SetId(const std::string& name, uint16_t index);

    int PageCount() const;
    // Entry 0 first; the pack holds these in this order.
    std::vector<std::vector<uint8_t>> Entries() const;
    std::vector<uint8_t> Build() const;
    bool Save(const std::string& path) const;

    // One page record: page number, count, end offsets, the texts with their terminators; an
    // absent text is an empty slot.
    static std::vector<uint8_t> PageRecord(uint8_t page,
                                           const std::vector<std::optional<std::string>>& texts);
    // A data pack of raw entries, entry 0 included (the texts pack has no name table).
    static std::vector<uint8_t> AssemblePack(const std::vector<std::vector<uint8_t>>& entries);

    // Ten languages of menu texts, a HUD page and a quest page: what tests, benchmarks and the
    // demo read.
    static TextPackWriter Sample();

private:
    int languages;
    std::map<std::pair<int, uint16_t>, std::string> texts;
    std::vector<std::pair<std::string, uint16_t>> ids;
};
