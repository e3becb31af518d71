/*
 * Reads the offer-wall script's two kinds of reply. A retrieve reply is parsed as JSON and turned
 * into items, entry by entry, with unusable entries skipped; a clear reply is merely searched for
 * a fixed piece of text. Callers can tell a reply that is no JSON (none) from valid JSON without
 * usable items (an empty list).
 */
#include "online/offerwall/TapjoyItemsReply.h"

#include "engine/core/IntegerText.h"
#include "platform/AndroidLog.h"

#include <json/json.h>

#include <memory>
#include <string>

namespace {

constexpr const char* LogTag = "TAPJOY";
// Compared byte for byte, so spacing and the closing comma count: {"msg":"OK","n":1} matches,
// while {"msg": "OK","n":1} and {"msg":"OK"} do not.
constexpr std::string_view ClearedMark = "\"msg\":\"OK\",";

struct TypeName {
    const char* name;
    int32_t type;
};

// The comparison is case-sensitive, hence the separate "Medals" and "Stars"; a spelling not listed
// here, such as "XP", gives TypeNone and the entry is dropped.
constexpr TypeName TypeNames[] = {
    {"xp", TapjoyItem::TypeExperience},   {"cash", TapjoyItem::TypeCash},
    {"credits", TapjoyItem::TypeCredits}, {"cr", TapjoyItem::TypeCredits},
    {"credit", TapjoyItem::TypeCredits},  {"medals", TapjoyItem::TypeMedals},
    {"me", TapjoyItem::TypeMedals},       {"Medals", TapjoyItem::TypeMedals},
    {"stars", TapjoyItem::TypeStars},     {"st", TapjoyItem::TypeStars},
    {"Stars", TapjoyItem::TypeStars},
};

// The member's text when it is a string, else none.
std::optional<std::string> StringMember(const Json::Value& object, const char* name) {
    // find neither adds a missing member nor accepts a value that is no object or null, so callers
    // check isObject first.
    const Json::Value* member = object.find(name, name + std::char_traits<char>::length(name));
    if (!member || !member->isString()) return std::nullopt;
    return member->asString();
}

int32_t TypeOf(const Json::Value& object) {
    const std::optional<std::string> name = StringMember(object, "type");
    if (!name) return TapjoyItem::TypeNone;
    for (const TypeName& known : TypeNames)
        if (*name == known.name) return known.type;
    return TapjoyItem::TypeNone;
}

// atoi's reading, without its undefined result for text that is no number.
int32_t NumberMember(const Json::Value& object, const char* name) {
    const std::optional<std::string> text = StringMember(object, name);
    if (!text) return 0;
    // A missing member, one that is no string and text that does not parse all end as 0;
    // "amount":5 without quotes is such a case.
    return ParseInt32(text->c_str()).value_or(0);
}

// The old Reader's settings: comments allowed, no strict root, no trailing commas.
bool ParseJson(std::string_view text, Json::Value& root, std::string& errors) {
    Json::CharReaderBuilder builder;
    builder["allowTrailingCommas"] = false;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    // The reader throws on some input, such as nesting beyond its stack limit; that becomes an
    // ordinary parse failure here, so a bad reply cannot unwind into the game's step.
    try {
        return reader->parse(text.data(), text.data() + text.size(), &root, &errors);
    } catch (const std::exception& failure) {
        errors = failure.what();
        return false;
    }
}

} // namespace

std::optional<std::vector<TapjoyItem>> ReadTapjoyItems(std::string_view text) {
    Json::Value root;
    std::string errors;
    if (!ParseJson(text, root, errors)) {
        __android_log_print(ANDROID_LOG_WARN, LogTag, "offer-wall reply is no JSON: %s",
                            errors.c_str());
        return std::nullopt;
    }
    std::vector<TapjoyItem> items;
    // The object check has to come first, because looking up a name in an array or a plain value
    // is an error in the JSON library.
    if (!root.isObject() || !root["items"].isArray()) return items;
    for (const Json::Value& entry : root["items"]) {
        if (!entry.isObject()) continue;
        TapjoyItem item;
        item.type = TypeOf(entry);
        // Just the type decides whether an entry is kept; an item whose id or amount reads 0 still
        // goes into the list.
        if (item.type == TapjoyItem::TypeNone) continue;
        item.id = NumberMember(entry, "id");
        item.amount = NumberMember(entry, "amount");
        items.push_back(item);
    }
    return items;
}

bool IsTapjoyClearConfirmed(std::string_view text) {
    return text.find(ClearedMark) != std::string_view::npos;
}
