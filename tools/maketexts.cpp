// maketexts <texts.json> <texts>: builds the texts pack from a readable list of texts.
//
//   { "texts": [ {"id": "MENU_PLAY", "index": 0, "en": "Play", "fr": "Jouer", ...}, ... ] }
//
// index is page << 10 | slot. Every text is given in all ten languages of the pack (en fr de
// it es pt ja zh-Hans ko ru), and every language uses the same printf conversions, since the
// game formats some texts with its own arguments.
#include "engine/core/TextTable.h"
#include "tools/lib/JsonSource.h"
#include "tools/lib/TextPackWriter.h"

#include <set>
#include <stdexcept>

namespace {

const char* const Languages[10] = {"en", "fr", "de", "it", "es", "pt", "ja", "zh-Hans", "ko", "ru"};

// The conversion letters of a printf format in order ("%%" is none).
std::string Conversions(const std::string& text) {
    std::string letters;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        size_t k = i + 1;
        while (k < text.size() &&
               std::string("-+ #0123456789.lh").find(text[k]) != std::string::npos)
            ++k;
        if (k < text.size() && text[k] != '%') letters += text[k];
        i = k;
    }
    return letters;
}

std::string Build(const Json::Value& source, const std::string& output) {
    TextPackWriter writer(10);
    const Json::Value& texts = JsonMember(source, "texts", "source");
    if (!texts.isArray() || texts.empty())
        throw std::runtime_error("texts: a list of texts was expected");
    std::set<int32_t> indices;
    std::set<std::string> ids;
    for (Json::ArrayIndex i = 0; i < texts.size(); ++i) {
        const std::string where = "texts[" + std::to_string(i) + "]";
        const Json::Value& text = texts[i];
        const std::string id = JsonText(JsonMember(text, "id", where), where + ".id");
        const int32_t index = JsonInt(JsonMember(text, "index", where), where + ".index", 0,
                                      int64_t(TextTable::MaxPages << 10) - 1);
        if (!indices.insert(index).second)
            throw std::runtime_error(where + ": index " + std::to_string(index) + " is used twice");
        if (!ids.insert(id).second)
            throw std::runtime_error(where + ": id " + id + " is used twice");
        for (const std::string& key : text.getMemberNames()) {
            bool known = key == "id" || key == "index";
            for (const char* language : Languages) known = known || key == language;
            if (!known) throw std::runtime_error(where + ": unknown language \"" + key + "\"");
        }
        writer.SetId(id, uint16_t(index));
        std::string english;
        for (int language = 0; language < 10; ++language) {
            const std::string place = where + "." + Languages[language];
            const std::string value = JsonText(JsonMember(text, Languages[language], where), place);
            if (language == 0) english = value;
            if (Conversions(value) != Conversions(english))
                throw std::runtime_error(place +
                                         ": its printf conversions differ from the English text's");
            writer.SetText(language, uint16_t(index), value);
        }
    }
    if (!writer.Save(output)) throw std::runtime_error("cannot write " + output);
    return std::to_string(texts.size()) + " texts in " + std::to_string(writer.PageCount()) +
           " pages, 10 languages";
}

} // namespace

int main(int argc, char** argv) {
    return RunJsonSourceTool(argc, argv, "maketexts", Build);
}
