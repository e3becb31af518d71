#pragma once
// The loading screen: a background and a spinner, loaded while a level loads.
class LoadingScreen {
public:
    LoadingScreen();
    ~LoadingScreen();
    LoadingScreen(const LoadingScreen&) = delete;
    LoadingScreen& operator=(const LoadingScreen&) = delete;

    static LoadingScreen* GetInstance() { return instance; }

    void Load() { loaded = true; }
    void Draw() {
        if (loaded) ++drawCount;
    }
    void Release() { loaded = false; }
    bool IsLoaded() const { return loaded; }
    int GetDrawCount() const { return drawCount; }

private:
    static LoadingScreen* instance;

    bool loaded = false;
    int drawCount = 0;
};
