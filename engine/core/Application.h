#pragma once
// The abstract base of the one object the engine runs (the Game). The System starts and stops
// it; the glue calls its other operations for frames, input and lifecycle events. It holds the
// time steps that the frame loop fills, the save folder, the quit request and a map of named
// text properties.
#include "engine/core/PooledString.h"
#include "engine/core/TimeStep.h"

#include <map>
#include <string>

class Application {
public:
    // Copies the save folder from the host's private data folder.
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    virtual void Init() = 0;
    virtual void Shutdown() = 0;
    virtual void Tick() = 0;
    virtual void Pause() {}
    virtual void OnContextRestored() {}
    virtual void Suspend() = 0;
    virtual void OnFocusGained() = 0;
    virtual bool CanRotate() { return false; }
    virtual void SaveOnStop() = 0;
    virtual void OnLowMemory(int level, int unused) = 0;
    virtual void OnKeyDown(int key) = 0;
    virtual void OnKeyUp(int key) = 0;
    virtual void OnTouchMove(int pointer, int x, int y) = 0;
    virtual void OnTouchDown(int pointer, int x, int y) = 0;
    virtual void OnTouchUp(int pointer, int x, int y) = 0;
    virtual void OnTouchCancel(int pointer, int x, int y) = 0;

    // Inserts the key or replaces its value; keys match without regard to ASCII case.
    void SetProperty(const PooledString& key, const std::string& value);
    // A copy of the value, or an empty text when the key is absent (nothing is inserted).
    std::string GetPropertyString(const PooledString& key) const;
    // The value read as atoi reads it, or the default when the key is absent or its value is
    // not a number in the int range.
    int GetPropertyInt(const PooledString& key, int defaultValue) const;
    // The value through strtod narrowed to float, or the default when the key is absent.
    float GetPropertyFloat(const PooledString& key, float defaultValue) const;
    // Whether a orders before b: texts compared byte by byte with 'A'..'Z' folded to lower
    // case (signed bytes); keys of one pool entry are equal.
    static bool ComparePropertyKeys(const PooledString& a, const PooledString& b);

    void SetBaseTime(uint32_t ms) { baseTime.Set(ms); }
    void SetStepTime(uint32_t ms) { stepTime.Set(ms); }
    void SetFrameTime(uint32_t ms) { frameTime.Set(ms); }
    const TimeStep& GetBaseTime() const { return baseTime; }
    // The length of the logic step about to run.
    const TimeStep& GetStepTime() const { return stepTime; }
    // The logic milliseconds that ran since the previous render.
    const TimeStep& GetFrameTime() const { return frameTime; }

    const std::string& GetSaveFolder() const { return saveFolder; }
    // Set by a menu to leave the game; the glue tests it at the start of every frame.
    bool IsQuitRequested() const { return quitRequested; }
    void RequestQuit() { quitRequested = true; }

private:
    struct KeyOrder {
        bool operator()(const PooledString& a, const PooledString& b) const {
            return ComparePropertyKeys(a, b);
        }
    };

    TimeStep baseTime;
    TimeStep stepTime;
    TimeStep frameTime;
    std::string saveFolder;
    bool quitRequested = false;
    std::map<PooledString, std::string, KeyOrder> properties;
};
