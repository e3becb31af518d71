// Interning and comparing names: the string pool against a set of case-folded std::strings,
// alone and behind a mutex (the pool takes a lock on every intern, since two threads use it).
#include "engine/core/PooledString.h"
#include "engine/core/StringPool.h"

#include "bench/PeerRatio.h"

#include <benchmark/benchmark.h>

#include <cctype>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

// Also the wrap point of the indices below, so each list indexed with it must hold at least this
// many entries.
constexpr size_t NameCount = 4096;

// Entry i is the same name in both lists but for case: "Character_Walk_Idle_7" and
// "CHARACTER_WALK_IDLE_7". The number at the end makes the names of one list distinct.
std::vector<std::string> MakeNames(bool upper) {
    std::vector<std::string> names;
    for (size_t i = 0; i < NameCount; i++) {
        std::string name = "Character_Walk_Idle_" + std::to_string(i);
        if (upper) {
            // The cast to unsigned char is needed because toupper is undefined for negative values
            // other than EOF.
            for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        names.push_back(name);
    }
    return names;
}

std::string Fold(const char* text) {
    std::string folded(text);
    for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

// Has the two calls std::lock_guard makes, so FoldedSet runs the same code with locking left out.
struct NoLock {
    void lock() {}
    void unlock() {}
};

// The peer: a set of lower-cased names, folding each lookup into one reused buffer.
template <class Lock>
class FoldedSet {
public:
    // Returns the address of the stored name, whether it was just added or already there. Elements
    // of an unordered_set do not move on a rehash, so the address holds until Clear. The guard
    // covers the shared buffer as well as the set.
    const std::string* Insert(const char* text) {
        std::lock_guard<Lock> guard(lock);
        FoldInto(text);
        return &*names.insert(buffer).first;
    }
    // The name must already be in the set, in any case: the result of find is dereferenced without
    // a comparison with end(). SetInternKnown inserts every name first for this reason.
    const std::string* Find(const char* text) {
        std::lock_guard<Lock> guard(lock);
        FoldInto(text);
        return &*names.find(buffer);
    }
    void Clear() { names.clear(); }

private:
    void FoldInto(const char* text) {
        buffer.clear();
        // ASCII folded inline, as the pool folds: only A..Z change.
        for (; *text; ++text) {
            const char c = *text;
            // 'W' becomes 87 - 65 + 97 = 119, which is 'w'; digits and underscores pass through.
            buffer.push_back(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
        }
    }

    Lock lock;
    std::string buffer;
    std::unordered_set<std::string> names;
};

// Built on the first call and kept. The benchmarks call this before their timed loops, so making
// the strings is not measured.
const std::vector<std::string>& Names() {
    static const std::vector<std::string> names = MakeNames(false);
    return names;
}

const std::vector<std::string>& UpperNames() {
    static const std::vector<std::string> names = MakeNames(true);
    return names;
}

void PoolInternNew(benchmark::State& state) {
    const auto& names = Names();
    // Names left unused by an earlier run would otherwise be found rather than added on the first
    // pass.
    StringPool::Get().PurgeUnused();
    size_t i = 0;
    for (auto _ : state) {
        PooledString s(names[i].c_str());
        benchmark::DoNotOptimize(s.Canonical());
        if (++i == NameCount) { // every name is in the pool now: empty it again
            state.PauseTiming();
            StringPool::Get().PurgeUnused();
            i = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(PoolInternNew);

template <class Lock>
void SetInternNew(benchmark::State& state) {
    const auto& names = Names();
    FoldedSet<Lock> set;
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(set.Insert(names[i].c_str()));
        // After the last name i reaches 4096; the set is emptied outside the timing, so each
        // Insert of the next pass adds a new entry again.
        if (++i == NameCount) {
            state.PauseTiming();
            set.Clear();
            i = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(SetInternNew<NoLock>);
BENCHMARK(SetInternNew<std::mutex>);

// Interns every name once and keeps it, then interns the given spellings again.
void PoolInternKnown(benchmark::State& state, const std::vector<std::string>& spellings) {
    // These handles keep the names in use during the loop, where s is destroyed on every turn.
    std::vector<PooledString> held;
    for (const std::string& name : Names()) held.emplace_back(name.c_str());
    // An untimed pass, so that whatever the first meeting with a spelling costs is paid before the
    // loop.
    for (const std::string& name : spellings) PooledString warm(name.c_str());
    size_t i = 0;
    for (auto _ : state) {
        PooledString s(spellings[i].c_str());
        benchmark::DoNotOptimize(s.Canonical());
        i = (i + 1) % NameCount;
    }
}

// Times Find alone. An upper-case spelling works too: "CHARACTER_WALK_IDLE_5" folds to the same
// text that Names()[5] stored.
template <class Lock>
void SetInternKnown(benchmark::State& state, const std::vector<std::string>& spellings) {
    FoldedSet<Lock> set;
    for (const std::string& name : Names()) set.Insert(name.c_str());
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(set.Find(spellings[i].c_str()));
        i = (i + 1) % NameCount;
    }
}

void PoolInternExisting(benchmark::State& state) {
    PoolInternKnown(state, Names());
}
template <class Lock>
void SetInternExisting(benchmark::State& state) {
    SetInternKnown<Lock>(state, Names());
}
void PoolInternCaseVariant(benchmark::State& state) {
    PoolInternKnown(state, UpperNames());
}
template <class Lock>
void SetInternCaseVariant(benchmark::State& state) {
    SetInternKnown<Lock>(state, UpperNames());
}
BENCHMARK(PoolInternExisting);
BENCHMARK(SetInternExisting<NoLock>);
BENCHMARK(SetInternExisting<std::mutex>);
BENCHMARK(PoolInternCaseVariant);
BENCHMARK(SetInternCaseVariant<NoLock>);
BENCHMARK(SetInternCaseVariant<std::mutex>);

// Every letter-case spelling of one 12-letter name, interned again and again: each finds its
// own stored spelling among the 4096.
void PoolInternManySpellings(benchmark::State& state) {
    // Must equal the length of the name below, as each bit stands for one letter; 1 << 12 gives
    // 4096 spellings.
    constexpr int Letters = 12;
    std::vector<std::string> spellings;
    for (unsigned bits = 0; bits < (1u << Letters); ++bits) {
        std::string name = "abcdefghijkl";
        // Bit i puts letter i in upper case, 32 below its lower-case code in ASCII: bits = 5 sets
        // letters 0 and 2 and gives "AbCdefghijkl".
        for (int i = 0; i < Letters; ++i)
            if (bits >> i & 1) name[i] = static_cast<char>(name[i] - 32);
        spellings.push_back(name);
    }
    std::vector<PooledString> held;
    for (const std::string& name : spellings) held.emplace_back(name.c_str());
    size_t i = 0;
    for (auto _ : state) {
        PooledString s(spellings[i].c_str());
        benchmark::DoNotOptimize(s.c_str());
        i = (i + 1) % spellings.size();
    }
}
BENCHMARK(PoolInternManySpellings);

void PoolCompare(benchmark::State& state) {
    std::vector<PooledString> a, b;
    for (size_t i = 0; i < NameCount; i++) {
        a.emplace_back(Names()[i].c_str());
        // The step of 7 pairs name 1 with name 7, name 2 with name 14 and so on. Only i = 0 and i
        // = 2048 meet their own name (2048 * 7 % 4096 = 2048), so nearly every comparison is
        // between different names.
        b.emplace_back(UpperNames()[(i * 7) % NameCount].c_str());
    }
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a[i] == b[i]);
        i = (i + 1) % NameCount;
    }
}
BENCHMARK(PoolCompare);

// Uses the same pairs as PoolCompare, folded beforehand so that the loop times a plain string
// comparison. The names share their first 20 characters, so two of equal length differ only in the
// digits.
void SetCompare(benchmark::State& state) {
    std::vector<std::string> a, b;
    for (size_t i = 0; i < NameCount; i++) {
        a.push_back(Fold(Names()[i].c_str()));
        b.push_back(Fold(UpperNames()[(i * 7) % NameCount].c_str()));
    }
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a[i] == b[i]);
        i = (i + 1) % NameCount;
    }
}
BENCHMARK(SetCompare);

} // namespace

// The pool takes a lock, so its fair peer is the set behind a mutex.
int main(int argc, char** argv) {
    // These strings must match the registered names exactly, template argument included. After a
    // rename on one side only, the ratio line is silently left out. The NoLock runs are still
    // listed but enter no ratio.
    return RunWithPeerRatios(argc, argv,
                             {{"PoolInternExisting", "SetInternExisting<std::mutex>"},
                              {"PoolInternCaseVariant", "SetInternCaseVariant<std::mutex>"}});
}
