#pragma once
// The links of the share flow and the rate prompt, settings of the build: the share link of the
// build's game id with its store label, the rate page, and the host of the share pictures.
#include "online/GameIdSettings.h"

#include <array>
#include <cstdint>
#include <string>

struct ShareLink {
    std::string gameId; // empty: matches no game id
    std::string link;
    std::string label;
};

struct ShareSettings {
    static constexpr int32_t LinkCount = 5;
    // The store of the portal's own shop, whose link a share after a portal login carries.
    static constexpr int32_t PortalEntry = 1;

    std::array<ShareLink, LinkCount> links{{{"1851", "", "Google Market"},
                                            {"1852", "", "Quorvel Shop"},
                                            {"", "", "SKT"},
                                            {"", "", "LG U+"},
                                            {"", "", "KT"}}};
    std::string adsHost;
    std::string contentHost;
    // The game id of the builds that ask for a rating after every fourth quest: by default the
    // product's own, so that a stock build asks.
    std::string rateGameId = std::string(DefaultGameId);

    // The entry of the game id, or null when none matches.
    const ShareLink* Find(const std::string& gameId) const;
    std::string LinkOf(const std::string& gameId) const;
    // "<label>: <link>", empty when no entry matches.
    std::string LabelLineOf(const std::string& gameId) const;
    std::string RateLink() const;
    // The share picture of a bought item's type: weapons, horses and clothes have one.
    std::string PurchasePicture(int32_t itemType) const;
    // The share pictures of a finished quest and of a new level (every level has the same one;
    // the first level has none to share, and is given it too).
    std::string QuestCompletePicture() const;
    std::string LevelUpPicture(int32_t level) const;
};

ShareSettings& GetShareSettings();
