/*
 * Gathers sections and entries through chained calls and prints them as XML. Each call finds its
 * section by name and marks it as present, and the text is made only on request, so one writer can
 * give both a whole and a damaged text. Sections come out in the order of the stored list, not of
 * the calls, with new names after the built-in ones.
 */
#include "tools/lib/SoundPackWriter.h"

namespace {
// Each character is replaced once, in a single pass, so the ampersand of a replacement is not
// escaped again: "R&B" becomes "R&amp;B".
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}
} // namespace

// The reference may dangle once a later call appends a section, so callers use it at once.
SoundPackWriter::Section& SoundPackWriter::Find(const std::string& name) {
    for (Section& section : sections)
        if (section.name == name) {
            section.present = true;
            return section;
        }
    sections.push_back({name, true, std::nullopt, {}});
    return sections.back();
}

SoundPackWriter& SoundPackWriter::Sounds(std::optional<int> size) {
    // The size is stored as given and not compared with the number of entries. A later call
    // replaces it, and a null one removes it.
    Find("sounds").size = size;
    return *this;
}
SoundPackWriter& SoundPackWriter::Sound(Attributes attributes) {
    Find("sounds").entries.emplace_back("sound", std::move(attributes));
    return *this;
}
SoundPackWriter& SoundPackWriter::Groups(std::optional<int> size) {
    Find("groups").size = size;
    return *this;
}
SoundPackWriter& SoundPackWriter::Group(Attributes attributes) {
    Find("groups").entries.emplace_back("group", std::move(attributes));
    return *this;
}
SoundPackWriter& SoundPackWriter::GroupMask(const std::string& label, const std::string& mask) {
    // No call sets a size for this section, so it is written without one.
    Find("groupmasks")
        .entries.emplace_back("groupmask", Attributes{{"label", label}, {"mask", mask}});
    return *this;
}
SoundPackWriter& SoundPackWriter::Banks(std::optional<int> size) {
    Find("banks").size = size;
    return *this;
}
SoundPackWriter& SoundPackWriter::Bank(Attributes attributes) {
    Find("banks").entries.emplace_back("bank", std::move(attributes));
    return *this;
}
SoundPackWriter& SoundPackWriter::Events(std::optional<int> size) {
    Find("events").size = size;
    return *this;
}
SoundPackWriter& SoundPackWriter::Event(Attributes attributes) {
    Find("events").entries.emplace_back("event", std::move(attributes));
    return *this;
}
SoundPackWriter& SoundPackWriter::Other(const std::string& section, const std::string& element) {
    // A built-in section name adds to that section; any other name creates a section, written
    // without a size.
    Find(section).entries.emplace_back(element, Attributes{});
    return *this;
}

std::string SoundPackWriter::Text(Damage damage) const {
    std::string text = "<?xml version=\"1.0\"?>\n";
    // NoRoot drops both the opening and the closing root tag, while Unclosed drops only the
    // closing one.
    if (damage != Damage::NoRoot) text += "<soundpack>\n";
    for (const Section& section : sections) {
        if (!section.present) continue;
        text += "  <" + section.name;
        if (section.size) text += " size=\"" + std::to_string(*section.size) + "\"";
        text += ">\n";
        for (const auto& [element, attributes] : section.entries) {
            text += "    <" + element;
            // Attributes keep the caller's order and repeats; only their values are escaped.
            for (const auto& [name, value] : attributes)
                text += " " + name + "=\"" + Escaped(value) + "\"";
            text += " />\n";
        }
        text += "  </" + section.name + ">\n";
    }
    if (damage == Damage::None) text += "</soundpack>\n";
    return text;
}
