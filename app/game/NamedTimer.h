#pragma once
// A timer that survives sessions: the wall-clock moment it was (re)started and the seconds its
// owner has added since.
#include <cstdint>
#include <string>

class DataReader;
class Stream;
class WritableStream;

class NamedTimer {
public:
    NamedTimer();
    explicit NamedTimer(const std::string& name);

    void Restart();
    void AddTime(float seconds) { elapsed += seconds; }
    void Save(WritableStream& stream) const;
    // False when the stream ends inside the record.
    bool Load(Stream& stream);
    bool Load(DataReader& in);

    const std::string& GetName() const { return name; }
    int64_t GetStartTime() const { return startTime; }
    float GetElapsed() const { return elapsed; }

private:
    std::string name;
    int64_t startTime = 0;
    float elapsed = 0.0f;
};
