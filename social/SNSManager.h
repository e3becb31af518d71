#pragma once
// The game's social manager: polls the social-network front each logic step and holds the
// texts of the shares, by key.
#include <map>
#include <string>

class SNSManager {
public:
    SNSManager();
    ~SNSManager();
    SNSManager(const SNSManager&) = delete;
    SNSManager& operator=(const SNSManager&) = delete;

    static SNSManager* GetInstance() { return instance; }

    // Polls the front, when one exists.
    void Update();
    void SetText(int key, const std::string& text) { texts[key] = text; }
    // The text of the key, empty when it has none.
    const std::string& GetText(int key) const;

private:
    static SNSManager* instance;

    std::map<int, std::string> texts;
};

// True when no social-network request is current, or the current one is the online service's
// post to the wall; otherwise the game states and touches wait.
bool SnsAllowsGameUpdate();
