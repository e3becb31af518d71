#include "world/PlaceholderTextTable.h"

namespace {

PlaceholderTextTable* instance = nullptr;

// Each search starts again at the beginning of the text, so a replacement that forms the key
// anew is replaced as well; none of the built-in replacements contains a key.
void ReplaceAll(std::string& text, const std::string& key, const std::string& replacement) {
    if (key.empty()) return;
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key))
        text.replace(at, key.size(), replacement);
}

} // namespace

PlaceholderTextTable::PlaceholderTextTable() {
    replacements["##DirtyBastard##"] = "Dear user";
    replacements["##DOOOOAH##"] = "Un cha! un cha!";
    instance = this;
}

PlaceholderTextTable::~PlaceholderTextTable() {
    replacements.clear();
    if (instance == this) instance = nullptr;
}

PlaceholderTextTable* PlaceholderTextTable::GetInstance() {
    return instance;
}

void PlaceholderTextTable::Apply(std::string& text) const {
    for (const auto& [key, replacement] : replacements) ReplaceAll(text, key, replacement);
}
