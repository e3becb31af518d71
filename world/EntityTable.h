#pragma once
// The container in which a level keeps its objects: pointers in insertion order, and lookups by
// id and by name. Tables of up to three elements scan from the last to the first; larger ones
// build an index on the first lookup and keep it up to date, through additions and removals,
// while it exists. Both ways find the element added last among those with the key. An element
// exposes GetId () (0 = none) and GetName () (a PooledString pointer, null or empty for none);
// names match by the identity of their interned entry, so case does not matter. The table does
// not own its elements except through DeleteAll.
#include "engine/core/PooledString.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

template <class T>
class EntityTable {
public:
    uint32_t GetCount() const { return static_cast<uint32_t>(items.size()); }
    T* operator[](uint32_t index) const { return items[index]; }
    typename std::vector<T*>::const_iterator begin() const { return items.begin(); }
    typename std::vector<T*>::const_iterator end() const { return items.end(); }

    void Add(T* element) {
        if (element == nullptr) return;
        items.push_back(element);
        if (nameIndex) {
            if (const char* key = NameKey(element)) (*nameIndex)[key] = element;
        }
        if (idIndex && IdOf(element) != 0) (*idIndex)[IdOf(element)] = element;
    }

    // An index entry that maps to the removed element passes to the last remaining element with
    // the key, as a rebuilt index would hold; an entry of another element stays.
    void Remove(T* element) {
        if (element == nullptr) return;
        bool found = false;
        for (auto it = items.begin(); it != items.end(); ++it) {
            if (*it == element) {
                items.erase(it);
                found = true;
                break;
            }
        }
        if (!found) return;
        if (nameIndex) {
            if (const char* key = NameKey(element)) {
                auto entry = nameIndex->find(key);
                if (entry != nameIndex->end() && entry->second == element) {
                    T* other = LastWithName(key);
                    if (other)
                        entry->second = other;
                    else
                        nameIndex->erase(entry);
                }
            }
        }
        if (idIndex && IdOf(element) != 0) {
            auto entry = idIndex->find(IdOf(element));
            if (entry != idIndex->end() && entry->second == element) {
                T* other = LastWithId(IdOf(element));
                if (other)
                    entry->second = other;
                else
                    idIndex->erase(entry);
            }
        }
    }

    // Removes in one pass every element for which remove answers true. The indexes are dropped:
    // the next lookup rebuilds what they would have held.
    template <class Predicate>
    void RemoveIf(Predicate remove) {
        if (std::erase_if(items, remove) != 0) FreeIndexes();
    }

    T* FindById(uint32_t id) {
        if (id == 0 || items.empty()) return nullptr;
        if (items.size() < IndexedSize) return LastWithId(id);
        if (!idIndex) {
            idIndex = std::make_unique<std::unordered_map<uint32_t, T*>>();
            for (T* element : items) {
                if (IdOf(element) != 0) (*idIndex)[IdOf(element)] = element;
            }
        }
        auto found = idIndex->find(id);
        return found != idIndex->end() ? found->second : nullptr;
    }

    T* FindByName(const PooledString& name) {
        const char* key = name.Canonical();
        if (key == nullptr || items.empty()) return nullptr;
        if (items.size() < IndexedSize) return LastWithName(key);
        if (!nameIndex) {
            nameIndex = std::make_unique<std::unordered_map<const char*, T*>>();
            for (T* element : items) {
                if (const char* k = NameKey(element)) (*nameIndex)[k] = element;
            }
        }
        auto found = nameIndex->find(key);
        return found != nameIndex->end() ? found->second : nullptr;
    }

    // Orders the elements; elements the order keeps equal keep their order. The indexes stay.
    template <class Less>
    void Sort(Less less) {
        std::stable_sort(items.begin(), items.end(), less);
    }

    // Drops both indexes; the next lookup in a table of four or more elements rebuilds them.
    void FreeIndexes() {
        nameIndex.reset();
        idIndex.reset();
    }

    void DeleteAll() {
        for (T* element : items) delete element;
        items.clear();
        FreeIndexes();
    }

private:
    static constexpr size_t IndexedSize = 4;

    static uint32_t IdOf(const T* element) { return static_cast<uint32_t>(element->GetId()); }
    static const char* NameKey(const T* element) {
        const PooledString* name = element->GetName();
        return name ? name->Canonical() : nullptr;
    }

    // The scans: the element added last with the key, or null.
    T* LastWithId(uint32_t id) const {
        for (size_t i = items.size(); i-- > 0;) {
            if (IdOf(items[i]) == id) return items[i];
        }
        return nullptr;
    }
    T* LastWithName(const char* key) const {
        for (size_t i = items.size(); i-- > 0;) {
            if (NameKey(items[i]) == key) return items[i];
        }
        return nullptr;
    }

    std::vector<T*> items;
    std::unique_ptr<std::unordered_map<const char*, T*>> nameIndex;
    std::unique_ptr<std::unordered_map<uint32_t, T*>> idIndex;
};
