#pragma once
// The reading side of the content tools: a JSON source file parsed with jsoncpp (comments
// allowed), checked accessors that name the place of a problem ("texts[2].index: a whole
// number was expected"), and the main of a tool that turns one source into one game file.
#include <json/json.h>

#include <cstdint>
#include <functional>
#include <string>

// Every accessor and the parser throw std::runtime_error with the place in the message.
Json::Value ParseJsonSource(const std::string& text);
int32_t JsonInt(const Json::Value& value, const std::string& where);
// A whole number in [low, high].
int32_t JsonInt(const Json::Value& value, const std::string& where, int64_t low, int64_t high);
double JsonNumber(const Json::Value& value, const std::string& where);
std::string JsonText(const Json::Value& value, const std::string& where);
// A member that must be there, or a fallback when it is absent (null).
const Json::Value& JsonMember(const Json::Value& object, const char* key, const std::string& where);
int32_t JsonIntOr(const Json::Value& object, const char* key, int32_t fallback,
                  const std::string& where);
std::string JsonTextOr(const Json::Value& object, const char* key, const std::string& fallback,
                       const std::string& where);
// An object's key read as a whole number in [low, high] ("12" as a slot or an event type).
int32_t JsonKeyInt(const std::string& key, const std::string& where, int64_t low, int64_t high);
// An array, or an empty array when the member is absent.
const Json::Value& JsonList(const Json::Value& object, const char* key, const std::string& where);

// The whole main of a content tool "<tool> <source.json> <output>": reads and parses the
// source, calls build with it and the output path, prints the summary build returns. A problem
// is reported on stderr with the source's path and gives exit status 1; a wrong command line 2.
int RunJsonSourceTool(
    int argc, char** argv, const char* tool,
    const std::function<std::string(const Json::Value& source, const std::string& output)>& build);

// The same for "<tool> <source.json> <output> <folder>", a tool whose build also writes files
// into a folder (the textures of a sprite).
int RunJsonSourceFolderTool(
    int argc, char** argv, const char* tool,
    const std::function<std::string(const Json::Value& source, const std::string& output,
                                    const std::string& folder)>& build);
