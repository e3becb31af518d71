/*
 * Lets a chest open the lock puzzle and ask later whether it was solved, with the gameplay state
 * carrying the limits in and the result out.
 */
#include "app/game/GameChestHooks.h"

#include "app/game/GS_GamePlay.h"
#include "app/game/GS_Interrupt.h"
#include "game/objects/Chest.h"

namespace {

bool OpenLockPuzzle(int32_t maxMoves, int32_t minMoves, int32_t tries) {
    GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    // False tells the caller that no puzzle was opened, and nothing has been written by then.
    if (!gameplay) return false;
    gameplay->lockPuzzleMaxMoves = maxMoves;
    gameplay->lockPuzzleMinMoves = minMoves;
    gameplay->lockPuzzleTries = tries;
    // A solve of an earlier chest must not open this one.
    gameplay->lockPuzzleSolved = false;
    // Opened last, so that the limits and the cleared flag are already in place when the menu
    // starts.
    gameplay->OpenMenu(GS_Interrupt::LockPuzzleMenu);
    return true;
}

bool IsLockPuzzleSolved() {
    const GS_GamePlay* gameplay = GS_GamePlay::GetInstance();
    return gameplay && gameplay->lockPuzzleSolved;
}

} // namespace

void InstallChestHooks() {
    Chest::gameHooks = {OpenLockPuzzle, IsLockPuzzleSolved};
}

void RemoveChestHooks() {
    Chest::gameHooks = {};
}
