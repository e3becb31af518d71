#pragma once
// Settings from an XML file: the root's child elements are the top-level settings; an element
// holding elements becomes a node with children, one holding text a node with that text.
#include "store/pricing/SettingsLoader.h"

class SettingsNode;
class TiXmlNode;

class XmlSettingsLoader : public SettingsLoader {
public:
    using SettingsLoader::SettingsLoader;

protected:
    // 0, the tree untouched, when the file cannot be read or is not well-formed XML.
    int32_t Read(const std::string& filePath) override;

private:
    static void BuildNode(const TiXmlNode& node, SettingsNode& target);
};
