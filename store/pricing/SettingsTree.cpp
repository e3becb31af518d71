/*
 * Chooses a loader by file name, lets it fill the tree, and answers lookups by walking down from
 * the root.
 */
#include "store/pricing/SettingsTree.h"

#include "store/pricing/XmlSettingsLoader.h"

namespace {

constexpr size_t ShortestName = 4;
constexpr const char* XmlMark = ".xml";

} // namespace

void SettingsTree::Load(const std::string& name) {
    loader.reset();
    fileName = name;
    loader = CreateSettingsLoader(*this, name);
    if (loader) loader->Load(name);
}

std::string SettingsTree::TextAt(std::initializer_list<const char*> path) const {
    const SettingsNode* node = &root;
    for (const char* name : path) {
        node = node->FindChild(name);
        if (!node) return {};
    }
    // An empty result can also mean a node that exists but holds only children.
    return node->GetText();
}

std::unique_ptr<SettingsLoader> CreateSettingsLoader(SettingsTree& tree, const std::string& name) {
    // The mark may stand anywhere, so "a.xml.bak" gets a loader too.
    if (name.size() < ShortestName || name.find(XmlMark) == std::string::npos) return nullptr;
    return std::make_unique<XmlSettingsLoader>(tree);
}
