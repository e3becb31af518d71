#pragma once
// One node of a settings tree: an optional text and named children, read one level at a time.
#include <cstdint>
#include <map>
#include <ostream>
#include <string>

class SettingsNode {
public:
    static constexpr int32_t KindEmpty = -1;
    static constexpr int32_t KindText = 0;
    static constexpr int32_t KindParent = 1;

    using Children = std::map<std::string, SettingsNode>;

    int32_t GetKind() const { return kind; }
    const std::string& GetText() const { return text; }
    const Children& GetChildren() const { return children; }

    void SetText(std::string value) {
        text = std::move(value);
        kind = KindText;
    }
    // The first node under a name stays; a later one is dropped.
    void AddChild(const std::string& name, const SettingsNode& child) {
        children.emplace(name, child);
        kind = KindParent;
    }
    // Null when there is no child of that name.
    const SettingsNode* FindChild(const std::string& name) const {
        const auto found = children.find(name);
        return found == children.end() ? nullptr : &found->second;
    }

    friend std::ostream& operator<<(std::ostream& out, const SettingsNode& node) {
        return out << node.text;
    }

private:
    int32_t kind = KindEmpty;
    std::string text;
    Children children;
};
