#pragma once
// One share waiting to be posted: its network, the five texts in the order the game gave them
// and the data keys whose values the texts still wait for.
#include "social/front/SNSTypes.h"

#include <array>
#include <cstdint>
#include <set>
#include <string>

class ShareRequest {
public:
    static constexpr size_t TextCount = 5;

    ShareRequest() = default;
    ShareRequest(int32_t network, std::array<std::string, TextCount> texts)
        : network(network), texts(std::move(texts)) {}

    int32_t GetNetwork() const { return network; }
    // Text 1 to 5.
    const std::string& GetText(size_t number) const { return texts[number - 1]; }
    std::string& Text(size_t number) { return texts[number - 1]; }
    const std::set<int32_t>& GetPendingKeys() const { return pendingKeys; }
    std::set<int32_t>& PendingKeys() { return pendingKeys; }

private:
    int32_t network = CLIENT_SNS_ERROR;
    std::array<std::string, TextCount> texts;
    std::set<int32_t> pendingKeys;
};
