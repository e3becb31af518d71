#pragma once
// The game's social manager: polls the social-network front each logic step and holds the
// texts of the shares, by key.
#include "engine/core/InstanceHolder.h"

#include <map>
#include <string>

class SNSManager : public InstanceHolder<SNSManager> {
public:
    // Polls the front, when one exists.
    void Update();
    void SetText(int key, const std::string& text) { texts[key] = text; }
    // The text of the key, empty when it has none.
    const std::string& GetText(int key) const;

private:
    std::map<int, std::string> texts;
};

// True when no social-network request is current, or the current one is the online service's
// post to the wall; otherwise the game states and touches wait.
bool SnsAllowsGameUpdate();
