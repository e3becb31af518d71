#pragma once
// The audio engine. Its output goes through one output driver (the AudioTrack driver on the
// device); the game suspends and resumes that output in pairs when it pauses all sound.
class SonraEngine {
public:
    // The driver's writer and track control; null when there is no output driver.
    class OutputDriver {
    public:
        virtual ~OutputDriver() = default;
        virtual void Suspend() = 0;
        virtual void Resume() = 0;
    };

    SonraEngine() = default;
    SonraEngine(const SonraEngine&) = delete;
    SonraEngine& operator=(const SonraEngine&) = delete;

    // Both do nothing without a driver.
    void SuspendOutput();
    void ResumeOutput();

    // The engine does not own the driver.
    void SetOutputDriver(OutputDriver* driver) { output = driver; }
    OutputDriver* GetOutputDriver() const { return output; }

private:
    OutputDriver* output = nullptr;
};
