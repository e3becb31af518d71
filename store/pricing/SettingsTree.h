#pragma once
// Settings read from a file into a tree of named nodes. A second load adds to what is there;
// a name already present keeps its first node.
#include "store/pricing/SettingsLoader.h"
#include "store/pricing/SettingsNode.h"

#include <initializer_list>
#include <memory>
#include <string>

class SettingsTree {
public:
    SettingsTree() = default;
    virtual ~SettingsTree() = default;
    SettingsTree(const SettingsTree&) = delete;
    SettingsTree& operator=(const SettingsTree&) = delete;

    // Reads the file when a loader knows its kind; otherwise the tree stays as it is.
    void Load(const std::string& name);

    // Null when there is no top-level setting of that name.
    const SettingsNode* GetChild(const std::string& name) const { return root.FindChild(name); }
    // The text at the end of a path of names from the top; empty when a name is missing.
    std::string TextAt(std::initializer_list<const char*> path) const;

    SettingsNode& GetRoot() { return root; }
    const SettingsNode& GetRoot() const { return root; }
    // Null when the last name had no loader.
    const SettingsLoader* GetLoader() const { return loader.get(); }
    const std::string& GetFileName() const { return fileName; }

private:
    SettingsNode root;
    std::unique_ptr<SettingsLoader> loader;
    std::string fileName;
};

// A loader for the file's kind, or null: only names that contain ".xml" (case counts) and are
// longer than three characters have one.
std::unique_ptr<SettingsLoader> CreateSettingsLoader(SettingsTree& tree, const std::string& name);
