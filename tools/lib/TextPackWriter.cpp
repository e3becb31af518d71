/*
 * Collects texts by language and index, and names by index, then turns them into the entries of
 * the pack. An index holds the page in its upper six bits and the slot in the lower ten. Entries
 * first works out the page and slot counts from texts and names together, which gives all
 * languages the same layout; the page records and the id table both rely on those counts. SetText
 * and SetId may be called in any order, since Build and Save compute everything afresh.
 */
#include "tools/lib/TextPackWriter.h"

#include "tools/lib/DataPackWriter.h"
#include "tools/lib/StreamWriter.h"

#include <stdexcept>

void TextPackWriter::SetText(int language, uint16_t index, const std::string& text) {
    if (language < 0 || language >= languages) throw std::out_of_range("language index");
    // Setting the same language and index again replaces the text.
    texts[{language, index}] = text;
}

void TextPackWriter::SetId(const std::string& name, uint16_t index) {
    // Names are kept in call order and duplicates are not merged, so each call yields one table
    // record. An index named here gets a slot even if no language has a text for it.
    ids.emplace_back(name, index);
}

// The highest page in use plus one, so unused pages below it count too: index 0x0800 alone gives 3
// pages. With no texts and no names the result is 0.
int TextPackWriter::PageCount() const {
    int pages = 0;
    for (const auto& [key, text] : texts) pages = std::max(pages, (key.second >> 10) + 1);
    for (const auto& [name, index] : ids) pages = std::max(pages, (index >> 10) + 1);
    return pages;
}

std::vector<uint8_t>
TextPackWriter::PageRecord(uint8_t page, const std::vector<std::optional<std::string>>& pageTexts) {
    StreamWriter out;
    out.U8(page);
    out.U32(uint32_t(pageTexts.size()));
    // End offsets count from the first text byte and include each terminator. An absent text adds
    // nothing, so its end equals the one before, while an empty text still takes one byte: "Play",
    // absent, "Quit" gives 5, 5, 10.
    uint32_t end = 0;
    for (const auto& text : pageTexts) {
        if (text) end += uint32_t(text->size() + 1);
        out.U32(end);
    }
    // The texts must go out in the same order and with the same gaps as in the offset loop.
    for (const auto& text : pageTexts)
        if (text) {
            out.Bytes(text->data(), text->size());
            out.U8(0);
        }
    return out.Data();
}

std::vector<uint8_t>
TextPackWriter::AssemblePack(const std::vector<std::vector<uint8_t>>& entries) {
    return DataPackWriter::BuildRaw(entries);
}

std::vector<std::vector<uint8_t>> TextPackWriter::Entries() const {
    const int pages = PageCount();
    // Every language has the same slots per page: the highest slot used anywhere, plus one.
    std::vector<int> counts(size_t(pages), 0);
    // Indices 0x0000, 0x0001 and 0x0003 give page 0 four slots, with slot 2 empty.
    for (const auto& [key, text] : texts)
        counts[key.second >> 10] = std::max(counts[key.second >> 10], (key.second & 1023) + 1);
    for (const auto& [name, index] : ids)
        counts[index >> 10] = std::max(counts[index >> 10], (index & 1023) + 1);

    std::vector<std::vector<uint8_t>> entries;
    StreamWriter header;
    header.U16(uint16_t(languages));
    header.U16(uint16_t(pages));
    entries.push_back(header.Data());
    // With languages outside and pages inside, a page record is entry 1 + language * pages + page.
    for (int language = 0; language < languages; ++language)
        for (int page = 0; page < pages; ++page) {
            std::vector<std::optional<std::string>> pageTexts(
                static_cast<size_t>(counts[size_t(page)]));
            for (int slot = 0; slot < counts[size_t(page)]; ++slot) {
                auto found = texts.find({language, uint16_t(page << 10 | slot)});
                if (found != texts.end()) pageTexts[size_t(slot)] = found->second;
            }
            entries.push_back(PageRecord(uint8_t(page), pageTexts));
        }

    StreamWriter table;
    // One flag per possible index on the pages in use; PageCount looked at the names too, so
    // named[index] stays in range.
    std::vector<bool> named(size_t(pages) * 1024, false);
    for (const auto& [name, index] : ids) {
        table.String(name);
        table.U16(index);
        named[index] = true;
    }
    // Gives the remaining slots a filler name with the index in decimal: slot 2 of page 1 (0x0402)
    // would become "_slot_1026".
    for (int page = 0; page < pages; ++page)
        for (int slot = 0; slot < counts[size_t(page)]; ++slot) {
            const uint16_t index = uint16_t(page << 10 | slot);
            if (!named[index]) {
                table.String("_slot_" + std::to_string(index));
                table.U16(index);
            }
        }
    entries.push_back(table.Data());
    return entries;
}

std::vector<uint8_t> TextPackWriter::Build() const {
    return AssemblePack(Entries());
}

bool TextPackWriter::Save(const std::string& path) const {
    return SaveBytes(path, Build());
}

TextPackWriter TextPackWriter::Sample() {
    struct Text {
        const char* id;
        uint16_t index;
        // Must hold ten texts, matching the writer and the loop below; a shorter list would leave
        // null pointers, which cannot become a std::string.
        const char* byLanguage[10];
    };
    // Non-ASCII texts are UTF-8 bytes in hex escapes. A literal is split where a hex digit follows
    // an escape, because the escape would otherwise swallow that letter. Index 0x0002 is left out,
    // so the sample has one empty slot with a filler name.
    static const Text Texts[] = {
        {"MENU_PLAY",
         0x0000,
         {"Play", "Jouer", "Spielen", "Gioca", "Jugar", "Jogar",
          "\xe3\x83\x97\xe3\x83\xac\xe3\x82\xa4", "\xe5\xbc\x80\xe5\xa7\x8b",
          "\xed\x94\x8c\xeb\xa0\x88\xec\x9d\xb4",
          "\xd0\x98\xd0\xb3\xd1\x80\xd0\xb0\xd1\x82\xd1\x8c"}},
        {"MENU_OPTIONS",
         0x0001,
         {"Options", "Options", "Optionen", "Opzioni", "Opciones",
          "Op\xc3\xa7\xc3\xb5"
          "es",
          "\xe3\x82\xaa\xe3\x83\x97\xe3\x82\xb7\xe3\x83\xa7\xe3\x83\xb3",
          "\xe9\x80\x89\xe9\xa1\xb9", "\xec\x98\xb5\xec\x85\x98",
          "\xd0\x9d\xd0\xb0\xd1\x81\xd1\x82\xd1\x80\xd0\xbe\xd0\xb9\xd0\xba\xd0\xb8"}},
        {"MENU_QUIT",
         0x0003,
         {"Quit", "Quitter", "Beenden", "Esci", "Salir", "Sair", "\xe7\xb5\x82\xe4\xba\x86",
          "\xe9\x80\x80\xe5\x87\xba", "\xec\xa2\x85\xeb\xa3\x8c",
          "\xd0\x92\xd1\x8b\xd1\x85\xd0\xbe\xd0\xb4"}},
        {"HUD_MONEY",
         0x0400,
         {"$%s", "%s $", "%s $", "%s $", "%s $", "$ %s", "$%s", "$%s", "$%s", "%s $"}},
        {"HUD_BOUNTY",
         0x0401,
         {"Bounty", "Prime", "Kopfgeld", "Taglia", "Recompensa", "Recompensa",
          "\xe8\xb3\x9e\xe9\x87\x91", "\xe8\xb5\x8f\xe9\x87\x91",
          "\xed\x98\x84\xec\x83\x81\xea\xb8\x88",
          "\xd0\x9d\xd0\xb0\xd0\xb3\xd1\x80\xd0\xb0\xd0\xb4\xd0\xb0"}},
        {"QUEST_FIRST_TITLE",
         0x0800,
         {"A Stranger in Town", "Un inconnu en ville", "Ein Fremder in der Stadt",
          "Uno straniero in citt\xc3\xa0", "Un forastero en el pueblo", "Um estranho na cidade",
          "\xe7\x94\xba\xe3\x81\xae\xe3\x82\x88\xe3\x81\x9d\xe8\x80\x85",
          "\xe9\x95\x87\xe4\xb8\x8a\xe7\x9a\x84\xe9\x99\x8c\xe7\x94\x9f\xe4\xba\xba",
          "\xeb\xa7\x88\xec\x9d\x84\xec\x9d\x98 \xec\x9d\xb4\xeb\xb0\xa9\xec\x9d\xb8",
          "\xd0\x9d\xd0\xb5\xd0\xb7\xd0\xbd\xd0\xb0\xd0\xba\xd0\xbe\xd0\xbc\xd0\xb5\xd1\x86"}},
    };
    TextPackWriter writer(10);
    for (const Text& t : Texts) {
        writer.SetId(t.id, t.index);
        for (int language = 0; language < 10; ++language)
            writer.SetText(language, t.index, t.byLanguage[language]);
    }
    return writer;
}
