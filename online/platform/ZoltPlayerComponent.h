#pragma once
// The base of every platform component: the observer it reports to, the game id and the user id
// sent with its requests.
#include <cstdint>
#include <memory>

class ZoltPlayerObserver;

class ZoltPlayerComponent {
public:
    ZoltPlayerComponent() = default;
    virtual ~ZoltPlayerComponent();
    ZoltPlayerComponent(const ZoltPlayerComponent&) = delete;
    ZoltPlayerComponent& operator=(const ZoltPlayerComponent&) = delete;

    virtual void Update() = 0;

    // Not owned; replaces any earlier observer.
    void RegisterObserver(ZoltPlayerObserver* next) { observer = next; }
    void SetPGI(uint32_t value) { pgi = value; }
    uint32_t GetPGI() const { return pgi; }
    // Keeps a copy; null clears it.
    void SetUID(const char* text);
    // Null when none.
    const char* GetUID() const { return uid.get(); }

protected:
    ZoltPlayerObserver* observer = nullptr;
    uint32_t pgi = 0;
    std::unique_ptr<char[]> uid;
};
