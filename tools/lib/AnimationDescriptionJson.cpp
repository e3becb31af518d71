#include "tools/lib/AnimationDescriptionJson.h"

#include "tools/lib/JsonSource.h"

#include <stdexcept>

namespace {

// The largest time of the file's 15-bit key times in 8 ms units.
constexpr int64_t MaxKeyMs = 0x7FFF * 8;

std::vector<float> Numbers(const Json::Value& list, size_t count, const std::string& where) {
    if (!list.isArray() || list.size() != count)
        throw std::runtime_error(where + ": " + std::to_string(count) + " numbers were expected");
    std::vector<float> out;
    for (Json::ArrayIndex i = 0; i < list.size(); ++i)
        out.push_back(float(JsonNumber(list[i], where + "[" + std::to_string(i) + "]")));
    return out;
}

Vec3 ToVec3(const Json::Value& v, const std::string& where) {
    const std::vector<float> n = Numbers(v, 3, where);
    return {n[0], n[1], n[2]};
}

Quat ToQuat(const Json::Value& v, const std::string& where) {
    const std::vector<float> n = Numbers(v, 4, where);
    return {n[0], n[1], n[2], n[3]};
}

UvValue ToUv(const Json::Value& v, const std::string& where) {
    const std::vector<float> n = Numbers(v, 2, where);
    return {n[0], n[1]};
}

float ToFloat(const Json::Value& v, const std::string& where) {
    return float(JsonNumber(v, where));
}

template <typename Value, typename Convert>
void ReadChannel(const Json::Value& node, const char* key, AnimationChannelDescription<Value>& out,
                 Convert convert, const std::string& where) {
    if (!node.isMember(key)) return;
    const Json::Value& channel = node[key];
    const std::string at = where + "." + key;
    if (channel.isMember("constant")) out.constant = convert(channel["constant"], at + ".constant");
    const Json::Value& keys = JsonList(channel, "keys", at);
    for (Json::ArrayIndex i = 0; i < keys.size(); ++i) {
        const std::string k = at + ".keys[" + std::to_string(i) + "]";
        const int32_t ms = JsonInt(JsonMember(keys[i], "ms", k), k + ".ms", 0, MaxKeyMs);
        const bool hold = keys[i].isMember("hold") && keys[i]["hold"].asBool();
        out.times.push_back(AnimationKeyTime(uint32_t(ms), hold));
        out.values.push_back(convert(JsonMember(keys[i], "value", k), k + ".value"));
    }
}

} // namespace

AnimationDescription ReadAnimationDescription(const Json::Value& source) {
    AnimationDescription out;
    out.headerWord = uint32_t(JsonIntOr(source, "header", 0, "header"));
    const Json::Value& nodes = JsonList(source, "nodes", "");
    for (Json::ArrayIndex i = 0; i < nodes.size(); ++i) {
        const std::string where = "nodes[" + std::to_string(i) + "]";
        AnimationNodeDescription node;
        node.name = JsonText(JsonMember(nodes[i], "name", where), where + ".name");
        node.compressedRotations =
            !nodes[i].isMember("compressed") || nodes[i]["compressed"].asBool();
        ReadChannel(nodes[i], "position", node.position, ToVec3, where);
        ReadChannel(nodes[i], "rotation", node.rotation, ToQuat, where);
        ReadChannel(nodes[i], "scale", node.scale, ToVec3, where);
        out.nodes.push_back(node);
    }
    const Json::Value& textures = JsonList(source, "textures", "");
    for (Json::ArrayIndex i = 0; i < textures.size(); ++i) {
        const std::string where = "textures[" + std::to_string(i) + "]";
        AnimationTextureDescription texture;
        texture.name = JsonText(JsonMember(textures[i], "name", where), where + ".name");
        const Json::Value& layers = JsonList(textures[i], "layers", where);
        for (Json::ArrayIndex l = 0; l < layers.size(); ++l) {
            const std::string at = where + ".layers[" + std::to_string(l) + "]";
            AnimationLayerDescription layer;
            ReadChannel(layers[l], "uvOffset", layer.uvOffset, ToUv, at);
            ReadChannel(layers[l], "uvAngle", layer.uvAngle, ToFloat, at);
            ReadChannel(layers[l], "uvScale", layer.uvScale, ToUv, at);
            texture.layers.push_back(layer);
        }
        out.textures.push_back(texture);
    }
    return out;
}
