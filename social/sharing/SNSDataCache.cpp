/*
 * Looks the key up with find, so asking for an absent one adds no empty entry.
 */
#include "social/sharing/SNSDataCache.h"

namespace game::sns {

bool SNSDataCache::GetData(int32_t key, std::string& value) const {
    const auto found = data.find(key);
    if (found == data.end()) return false;
    value = found->second;
    return true;
}

} // namespace game::sns
