#pragma once
// Texts received from one social network, kept under integer keys so that they need not be
// asked again. Key 0 holds the player's name on the network.
#include <cstdint>
#include <map>
#include <string>

namespace game::sns {

class SNSDataCache {
public:
    static constexpr int32_t NameKey = 0;

    virtual ~SNSDataCache() = default;

    void SetData(int32_t key, const std::string& value) { data[key] = value; }
    // Copies the key's value into value; false, leaving value as it was, when the key is absent.
    bool GetData(int32_t key, std::string& value) const;
    bool HasData(int32_t key) const { return data.count(key) != 0; }
    void RemoveData(int32_t key) { data.erase(key); }
    void Clear() { data.clear(); }

private:
    std::map<int32_t, std::string> data;
};

} // namespace game::sns
