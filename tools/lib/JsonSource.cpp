/*
 * Reads JSON sources for the content tools and turns every problem into an exception that a tool's
 * main reports. ParseJsonSource yields the root object, and the accessors check one value each,
 * putting the caller's description of the place in front of the message. RunJsonSourceTool joins
 * these: it reads the file, parses it, hands the root to the build function and maps the outcome
 * to an exit status. The folder variant only takes one more argument and passes the rest on.
 */
#include "tools/lib/JsonSource.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace {

// Being noreturn, it lets the accessors go on after a failed check without a return of their own.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
}

} // namespace

Json::Value ParseJsonSource(const std::string& text) {
    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    // Without this a repeated key would silently replace the earlier value; failIfExtra likewise
    // refuses text after the root value.
    builder["rejectDupKeys"] = true;
    builder["failIfExtra"] = true;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors))
        throw std::runtime_error("not valid JSON: " + errors);
    // The tools look up members by name, so a list or a bare number as root is refused here.
    if (!root.isObject()) throw std::runtime_error("the source is not a JSON object");
    return root;
}

int32_t JsonInt(const Json::Value& value, const std::string& where) {
    return JsonInt(value, where, INT32_MIN, INT32_MAX);
}

int32_t JsonInt(const Json::Value& value, const std::string& where, int64_t low, int64_t high) {
    // jsoncpp judges the value, not the spelling: 3.0 passes as a whole number, 3.5 does not.
    if (!value.isInt64()) Fail(where, "a whole number was expected");
    const int64_t number = value.asInt64();
    // The comparison is made in 64 bits, before the narrowing below. The bounds must themselves
    // fit in 32 bits for that cast to keep the value.
    if (number < low || number > high)
        Fail(where, std::to_string(number) + " is outside " + std::to_string(low) + ".." +
                        std::to_string(high));
    return int32_t(number);
}

double JsonNumber(const Json::Value& value, const std::string& where) {
    if (!value.isNumeric()) Fail(where, "a number was expected");
    const double number = value.asDouble();
    if (!std::isfinite(number)) Fail(where, "a finite number was expected");
    return number;
}

std::string JsonText(const Json::Value& value, const std::string& where) {
    if (!value.isString()) Fail(where, "a text was expected");
    return value.asString();
}

const Json::Value& JsonMember(const Json::Value& object, const char* key,
                              const std::string& where) {
    if (!object.isObject()) Fail(where, "an object was expected");
    // find tells an absent member from one that is null: only the absent one fails here, and a
    // null is left to the caller's next check.
    const Json::Value* member = object.find(key, key + std::char_traits<char>::length(key));
    if (!member) Fail(where, std::string("\"") + key + "\" is missing");
    return *member;
}

int32_t JsonIntOr(const Json::Value& object, const char* key, int32_t fallback,
                  const std::string& where) {
    // For an absent key jsoncpp returns a null value and adds nothing to the const object, so an
    // explicit null also gives the fallback. A value of the wrong type still throws.
    const Json::Value& value = object[key];
    return value.isNull() ? fallback : JsonInt(value, where + "." + key);
}

std::string JsonTextOr(const Json::Value& object, const char* key, const std::string& fallback,
                       const std::string& where) {
    const Json::Value& value = object[key];
    return value.isNull() ? fallback : JsonText(value, where + "." + key);
}

int32_t JsonKeyInt(const std::string& key, const std::string& where, int64_t low, int64_t high) {
    size_t used = 0;
    // Starts out of range, so a key that cannot be converted does not pass for a number.
    long long number = low - 1;
    try {
        number = std::stoll(key, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // The whole key must be used up: "12x" converts to 12 but uses 2 of 3 characters and is
    // refused. A number too large for stoll throws and ends with used at 0, which is refused too.
    if (key.empty() || used != key.size() || number < low || number > high)
        Fail(where, "a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                        " was expected");
    return int32_t(number);
}

const Json::Value& JsonList(const Json::Value& object, const char* key, const std::string& where) {
    // Static because the function returns a reference, which must outlive the call. Otherwise the
    // result points into the given object and lasts only as long as that does.
    static const Json::Value empty(Json::arrayValue);
    if (!object.isObject()) Fail(where, "an object was expected");
    const Json::Value& value = object[key];
    if (value.isNull()) return empty;
    if (!value.isArray()) Fail(where + "." + key, "a list was expected");
    return value;
}

int RunJsonSourceTool(
    int argc, char** argv, const char* tool,
    const std::function<std::string(const Json::Value& source, const std::string& output)>& build) {
    if (argc != 3) {
        fprintf(stderr, "usage: %s <source.json> <output>\n", argc > 0 ? argv[0] : tool);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        fprintf(stderr, "%s: cannot read %s\n", tool, argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        // Parsing and building share the try block, so an exception from either is reported with
        // the source's path, and the summary is printed only after build has returned.
        const std::string summary = build(ParseJsonSource(text.str()), argv[2]);
        printf("%s: %s from %s into %s\n", tool, summary.c_str(), argv[1], argv[2]);
    } catch (const std::exception& error) {
        fprintf(stderr, "%s: %s: %s\n", tool, argv[1], error.what());
        return 1;
    }
    return 0;
}

int RunJsonSourceFolderTool(
    int argc, char** argv, const char* tool,
    const std::function<std::string(const Json::Value& source, const std::string& output,
                                    const std::string& folder)>& build) {
    if (argc != 4) {
        fprintf(stderr, "usage: %s <source.json> <output> <folder>\n", argc > 0 ? argv[0] : tool);
        return 2;
    }
    const std::string folder = argv[3];
    // Passing 3 as the count satisfies the inner check and hides the folder, which reaches build
    // through the lambda instead. Capturing by reference works because the call ends before folder
    // goes out of scope.
    return RunJsonSourceTool(3, argv, tool,
                             [&](const Json::Value& source, const std::string& output) {
                                 return build(source, output, folder);
                             });
}
