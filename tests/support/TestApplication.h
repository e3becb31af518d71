#pragma once
// An application for tests: records the operations the engine calls, in order, and logs
// "TestApplication::Init" / "TestApplication::Shutdown" so that tests can place them among the
// engine's own log lines.
#include "engine/core/Application.h"

#include <functional>
#include <string>
#include <vector>

class TestApplication : public Application {
public:
    void Init() override;
    void Shutdown() override;
    void Tick() override { calls.push_back("Tick"); }
    void Suspend() override { calls.push_back("Suspend"); }
    void OnFocusGained() override { calls.push_back("OnFocusGained"); }
    void SaveOnStop() override { calls.push_back("SaveOnStop"); }
    void OnLowMemory(int, int) override { calls.push_back("OnLowMemory"); }
    void OnKeyDown(int) override { calls.push_back("OnKeyDown"); }
    void OnKeyUp(int) override { calls.push_back("OnKeyUp"); }
    void OnTouchMove(int, int, int) override { calls.push_back("OnTouchMove"); }
    void OnTouchDown(int, int, int) override { calls.push_back("OnTouchDown"); }
    void OnTouchUp(int, int, int) override { calls.push_back("OnTouchUp"); }
    void OnTouchCancel(int, int, int) override { calls.push_back("OnTouchCancel"); }

    std::vector<std::string> calls;
    // Run inside Init and Shutdown, to look at the engine at that moment.
    std::function<void()> onInit;
    std::function<void()> onShutdown;
};
