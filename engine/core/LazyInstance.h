#pragma once
// The holder of a singleton made on first use: Get creates the object when there is none, Peek
// never does, and Destroy deletes it so that the next Get makes a new one. The object is still
// the instance while its destructor runs. Not locked: the owning class says which thread uses
// it. A class with a private constructor or destructor befriends its LazyInstance.
template <class T>
class LazyInstance {
public:
    constexpr LazyInstance() = default;
    LazyInstance(const LazyInstance&) = delete;
    LazyInstance& operator=(const LazyInstance&) = delete;

    T* Get() {
        if (!instance) instance = new T();
        return instance;
    }
    // The object, or null; never creates one.
    T* Peek() const { return instance; }
    void Destroy() {
        delete instance;
        instance = nullptr;
    }

private:
    T* instance = nullptr;
};
