#pragma once
// A chained hash set whose nodes carry their own link and hash, so that an entry and its
// bookkeeping are one allocation. A node type provides `Node* chainNext` and `uint32_t hash`.
// The table never owns its nodes: callers allocate them, and free them after Remove.
#include <cstddef>
#include <cstdint>
#include <vector>

template <class Node>
class IntrusiveHashTable {
public:
    IntrusiveHashTable() : buckets(InitialBuckets, nullptr), shift(HashBits - InitialBits) {}

    // The first node with this hash that the predicate accepts, or null.
    template <class Match>
    Node* Find(uint32_t hash, Match match) const {
        for (Node* node = buckets[Bucket(hash)]; node; node = node->chainNext) {
            if (node->hash == hash && match(node)) return node;
        }
        return nullptr;
    }

    // Links a node in; the table doubles once it holds more nodes than buckets.
    void Insert(Node* node) {
        if (count + 1 > buckets.size()) Grow();
        Link(node);
        ++count;
    }

    void Remove(Node* node) {
        for (Node** link = &buckets[Bucket(node->hash)]; *link; link = &(*link)->chainNext) {
            if (*link == node) {
                *link = node->chainNext;
                --count;
                return;
            }
        }
    }

    // Unlinks every node the predicate accepts and hands it to dispose.
    template <class Predicate, class Dispose>
    void RemoveIf(Predicate doomed, Dispose dispose) {
        for (Node*& head : buckets) {
            for (Node** link = &head; *link;) {
                Node* node = *link;
                if (doomed(node)) {
                    *link = node->chainNext;
                    --count;
                    dispose(node);
                } else {
                    link = &node->chainNext;
                }
            }
        }
    }

    size_t Size() const { return count; }

private:
    static constexpr unsigned HashBits = 64;
    static constexpr unsigned InitialBits = 4;
    static constexpr size_t InitialBuckets = size_t(1) << InitialBits;
    // Fibonacci hashing: spreads hashes whose low bits vary little over the power-of-two table.
    static constexpr uint64_t Spread = 0x9E3779B97F4A7C15ull;

    size_t Bucket(uint32_t hash) const { return size_t((hash * Spread) >> shift); }

    void Link(Node* node) {
        Node*& head = buckets[Bucket(node->hash)];
        node->chainNext = head;
        head = node;
    }

    void Grow() {
        std::vector<Node*> old(buckets.size() * 2, nullptr);
        old.swap(buckets);
        --shift;
        for (Node* head : old) {
            while (head) {
                Node* next = head->chainNext;
                Link(head);
                head = next;
            }
        }
    }

    std::vector<Node*> buckets;
    unsigned shift;
    size_t count = 0;
};
