#pragma once
// Builds a sound pack XML text: the five sections with their sizes and entries whose attributes
// are given as written in the file, so that any attribute (or a bad value of it) can be set. A
// section's size may be left out, and the text can be damaged, to make bad packs.
#include <optional>
#include <string>
#include <utility>
#include <vector>

class SoundPackWriter {
public:
    using Attributes = std::vector<std::pair<std::string, std::string>>;
    enum class Damage { None, NoRoot, Unclosed };

    // Each section is written when one of its calls was made; a null size leaves "size" out.
    SoundPackWriter& Sounds(std::optional<int> size);
    SoundPackWriter& Sound(Attributes attributes);
    SoundPackWriter& Groups(std::optional<int> size);
    SoundPackWriter& Group(Attributes attributes);
    SoundPackWriter& GroupMask(const std::string& label, const std::string& mask);
    SoundPackWriter& Banks(std::optional<int> size);
    SoundPackWriter& Bank(Attributes attributes);
    SoundPackWriter& Events(std::optional<int> size);
    SoundPackWriter& Event(Attributes attributes);
    // An element of any name inside a section, to test that entries are found by name.
    SoundPackWriter& Other(const std::string& section, const std::string& element);

    std::string Text(Damage damage = Damage::None) const;

private:
    struct Section {
        std::string name;
        bool present = false;
        std::optional<int> size;
        std::vector<std::pair<std::string, Attributes>> entries;
    };
    Section& Find(const std::string& name);

    std::vector<Section> sections = {
        {"sounds", false, std::nullopt, {}},     {"groups", false, std::nullopt, {}},
        {"groupmasks", false, std::nullopt, {}}, {"banks", false, std::nullopt, {}},
        {"events", false, std::nullopt, {}},
    };
};
