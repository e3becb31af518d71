/*
 * Parses the whole file before copying anything, so a malformed one adds nothing to the tree.
 * BuildNode recurses through the elements, finishing each node before attaching it to its parent.
 * Text goes straight into the node being built.
 */
#include "store/pricing/XmlSettingsLoader.h"

#include "engine/core/XmlDocument.h"
#include "store/pricing/SettingsTree.h"

#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr int32_t NotRead = 0;
constexpr int32_t WasRead = 1;

} // namespace

int32_t XmlSettingsLoader::Read(const std::string& filePath) {
    std::ifstream file(filePath, std::ios::binary);
    if (!file) return NotRead;
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    XmlDocument document;
    if (!document.Parse(text, filePath.c_str()) || document.Error()) return NotRead;
    if (const TiXmlElement* root = document.RootElement()) {
        // The root element's own name is not stored, so setting paths begin with its children.
        for (const TiXmlNode* child = root->FirstChild(); child; child = child->NextSibling())
            BuildNode(*child, tree.GetRoot());
    }
    return WasRead;
}

void XmlSettingsLoader::BuildNode(const TiXmlNode& node, SettingsNode& target) {
    if (const TiXmlText* text = node.ToText()) {
        // A later text replaces an earlier one; in mixed content the node's kind follows whichever
        // came last, text or non-empty element.
        target.SetText(text->Value());
        return;
    }
    const TiXmlElement* element = node.ToElement();
    // Empty elements, comments and declarations add nothing.
    if (!element || !element->FirstChild()) return;
    SettingsNode built;
    for (const TiXmlNode* child = element->FirstChild(); child; child = child->NextSibling())
        BuildNode(*child, built);
    target.AddChild(element->Value(), built);
}
