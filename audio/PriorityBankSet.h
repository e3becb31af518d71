#pragma once
// The engine's priority banks: how many emitters of a kind play at once, the lowest priority a
// bank admits, and whom it stops to make room (the oldest, the least important, or the least
// important and then the oldest of the newcomer's own priority). One mutex guards the set.
#include "audio/SonraMutex.h"

#include <cstdint>
#include <vector>

class Emitter;

enum BankStealBehaviour : int32_t {
    StealOldest = 0,
    StealLowest = 1,
    StealLowestThenOldest = 2,
    StealNothing = 3,
};

inline constexpr int32_t PriorityBankCount = 16;

class PriorityBankSet {
public:
    explicit PriorityBankSet(int32_t count = PriorityBankCount);

    bool SetBank(int32_t bank, int32_t threshold, int32_t maximum, int32_t behaviour);
    bool CanAccept(int32_t bank, int32_t priority);
    // Admits the emitter, stopping a member when the bank is full and steals.
    bool AddEmitter(int32_t bank, Emitter* emitter);
    bool RemoveEmitter(int32_t bank, Emitter* emitter);
    // Drops members that no longer play.
    void Update();
    // Members in admission order, for tests and diagnostics.
    std::vector<Emitter*> Members(int32_t bank);

private:
    struct Entry {
        Emitter* emitter;
        int32_t priority;
    };
    struct Bank {
        int32_t threshold = -2147483647;
        int32_t maximum = 2147483647;
        int32_t behaviour = StealNothing;
        std::vector<Entry> members;
    };

    bool Valid(int32_t bank) const { return bank >= 0 && bank < count; }
    bool CanAcceptLocked(const Bank& bank, int32_t priority) const;
    // The member to stop for a newcomer, or members.end().
    std::vector<Entry>::iterator ChooseVictim(Bank& bank, int32_t priority);

    const int32_t count;
    std::vector<Bank> banks;
    SonraMutex mutex;
};
