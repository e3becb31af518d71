/*
 * Limits how many emitters each bank holds and decides who gives way when one is full. Members are
 * appended and erased in place, so they stay in order of arrival with the oldest in front.
 * AddEmitter checks admission, stops a victim if needed and appends the newcomer; Update frees the
 * places of emitters that no longer play. One mutex guards all banks, and CanAcceptLocked and
 * ChooseVictim rely on their caller holding it.
 */
#include "audio/PriorityBankSet.h"

#include "audio/Emitter.h"
#include "audio/SonraLog.h"

PriorityBankSet::PriorityBankSet(int32_t count) : count(count), banks(size_t(count)) {}

bool PriorityBankSet::SetBank(int32_t bank, int32_t threshold, int32_t maximum, int32_t behaviour) {
    SonraMutexLock lock(mutex);
    if (Valid(bank)) {
        // Existing members are kept: lowering maximum below their number stops nobody here.
        Bank& entry = banks[size_t(bank)];
        entry.threshold = threshold;
        entry.maximum = maximum;
        entry.behaviour = behaviour;
        if (maximum > 0) entry.members.reserve(size_t(maximum));
        return true;
    }
    if (bank < 0)
        __android_log_print(ANDROID_LOG_WARN, SonraLogTag, "%s : Invalid priority bank id : %d\n",
                            "SetPriorityBank", bank);
    else
        __android_log_print(ANDROID_LOG_WARN, SonraLogTag, "%s : Priority bank %d not defined\n",
                            "SetPriorityBank", bank);
    return false;
}

bool PriorityBankSet::CanAcceptLocked(const Bank& bank, int32_t priority) const {
    if (priority < bank.threshold) return false;
    // Both sides are signed, so a maximum of -1 counts as full even at size 0 instead of turning
    // into a huge unsigned limit.
    if (int64_t(bank.members.size()) < int64_t(bank.maximum)) return true;
    // Full. An empty bank (maximum 0 or below) has nobody to steal from.
    if (bank.members.empty()) return false;
    switch (bank.behaviour) {
    case StealOldest:
        return true;
    case StealLowest:
        for (const Entry& member : bank.members)
            if (member.priority < priority) return true;
        return false;
    // An equal priority is enough here, unlike in StealLowest: against members of 3 and 5, a
    // newcomer of 3 gets in only under this behaviour.
    case StealLowestThenOldest:
        for (const Entry& member : bank.members)
            if (member.priority <= priority) return true;
        return false;
    default:
        return false;
    }
}

// The answer holds only while the lock does, so AddEmitter checks again under its own lock.
bool PriorityBankSet::CanAccept(int32_t bank, int32_t priority) {
    SonraMutexLock lock(mutex);
    return Valid(bank) && CanAcceptLocked(banks[size_t(bank)], priority);
}

// The strict comparison keeps the earliest of several equally low members. With priorities 5, 2,
// 2, 4 and a newcomer of 4, the first 2 goes. With 5, 4, 4 nobody is lower, so
// StealLowestThenOldest gives the first 4 and StealLowest gives end.
std::vector<PriorityBankSet::Entry>::iterator PriorityBankSet::ChooseVictim(Bank& bank,
                                                                            int32_t priority) {
    auto& members = bank.members;
    if (bank.behaviour == StealOldest) return members.begin();
    auto lowest = members.end();
    int32_t lowestPriority = priority;
    auto oldestEqual = members.end();
    for (auto member = members.begin(); member != members.end(); ++member) {
        const int32_t current = member->emitter->GetPriority();
        if (current < lowestPriority) {
            lowest = member;
            lowestPriority = current;
        }
        if (current == priority && oldestEqual == members.end()) oldestEqual = member;
    }
    if (lowest != members.end() || bank.behaviour != StealLowestThenOldest) return lowest;
    return oldestEqual;
}

bool PriorityBankSet::AddEmitter(int32_t bank, Emitter* emitter) {
    SonraMutexLock lock(mutex);
    if (!emitter || !Valid(bank)) return false;
    if (emitter->IsInBank()) {
        __android_log_print(ANDROID_LOG_INFO, SonraLogTag,
                            "Failed to add emitter to bank %d, emitter already in a bank\n", bank);
        return false;
    }
    Bank& entry = banks[size_t(bank)];
    const int32_t priority = emitter->GetPriority();
    if (!CanAcceptLocked(entry, priority)) return false;
    if (int64_t(entry.members.size()) >= int64_t(entry.maximum)) {
        const auto victim = ChooseVictim(entry, priority);
        // Admission compared the priorities stored on entry, while the choice reads the emitters'
        // present ones. If those have risen since, no victim is found and the newcomer is refused.
        if (victim == entry.members.end()) return false;
        victim->emitter->SetInBank(false);
        victim->emitter->Stop(0.0f);
        entry.members.erase(victim);
    }
    entry.members.push_back(Entry{emitter, priority});
    return true;
}

bool PriorityBankSet::RemoveEmitter(int32_t bank, Emitter* emitter) {
    SonraMutexLock lock(mutex);
    if (!emitter || !Valid(bank)) return false;
    auto& members = banks[size_t(bank)].members;
    for (auto member = members.begin(); member != members.end(); ++member) {
        if (member->emitter == emitter) {
            // Erasing invalidates the iterator, so the loop has to end here.
            members.erase(member);
            return true;
        }
    }
    return false;
}

void PriorityBankSet::Update() {
    SonraMutexLock lock(mutex);
    for (Bank& bank : banks) {
        std::erase_if(bank.members, [](const Entry& member) {
            if (!member.emitter) return true;
            if (member.emitter->IsPlaying()) return false;
            member.emitter->SetInBank(false);
            return true;
        });
    }
}

// Returns a copy, so the caller can walk the list without holding the mutex.
std::vector<Emitter*> PriorityBankSet::Members(int32_t bank) {
    SonraMutexLock lock(mutex);
    std::vector<Emitter*> out;
    if (Valid(bank))
        for (const Entry& member : banks[size_t(bank)].members) out.push_back(member.emitter);
    return out;
}
