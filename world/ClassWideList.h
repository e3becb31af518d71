#pragma once
// A process-wide list of the live objects of one class, in construction order: the class adds
// each object in its constructor and removes it in its destructor; ClearAll forgets them all
// (before a level loads) without deleting anything.
#include <algorithm>
#include <vector>

template <class T>
class ClassWideList {
public:
    void Add(T* object) { items.push_back(object); }
    // Removes the first entry of the object; nothing when absent.
    void Remove(const T* object) {
        auto it = std::find(items.begin(), items.end(), object);
        if (it != items.end()) items.erase(it);
    }
    void ClearAll() { items.clear(); }
    const std::vector<T*>& Items() const { return items; }
    size_t size() const { return items.size(); }

private:
    std::vector<T*> items;
};
