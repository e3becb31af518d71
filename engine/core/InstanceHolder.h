#pragma once
// The small base of a singleton that its constructor registers: from construction to
// destruction the object is reached through GetInstance, and the pointer is cleared when the
// object goes. A newer object replaces an older one as the instance; destroying the older one
// then leaves the newer in place. A singleton made on first use takes LazyInstance instead.
template <class T>
class InstanceHolder {
public:
    // The instance, or null; never creates one.
    static T* GetInstance() { return static_cast<T*>(instance); }

    InstanceHolder(const InstanceHolder&) = delete;
    InstanceHolder& operator=(const InstanceHolder&) = delete;

protected:
    InstanceHolder() { instance = this; }
    ~InstanceHolder() {
        if (instance == this) instance = nullptr;
    }

private:
    static inline InstanceHolder* instance = nullptr;
};
