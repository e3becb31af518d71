#pragma once
// The script text run after the game's functions are registered: Wait, and the wrappers that
// start an operation and then wait a step at a time until it is over. They must run inside a
// script thread, since Wait yields.
constexpr const char ScriptPrelude[] = R"lua(
function Wait(time)
    OnWait(time)
    coroutine.yield(time)
    return GetWaitTime(time)
end

function ShowDialog(type, text, time)
    StartDialog(type, text, time)
    while IsDialogOpen() do Wait( 0 ) end
end

function ShowQuestion(questionTextID, answerTextID1, answerIcon1, answerTextID2, answerIcon2)
    StartQuestion(questionTextID, answerTextID1, answerIcon1, answerTextID2, answerIcon2)
    while IsDialogOpen() do Wait( 0 ) end
    return GetLastQuestionAnswer()
end

function StartLock(min_moves, max_moves, tries)
    StartCarRush(min_moves, max_moves, tries)
    while not IsPlaying() do Wait( 0 ) end
    return GetMinigameResult()
end

function AIStartDriving(npc, vehicle, instant)
    _AIStartDriving(npc, vehicle, instant)
    while not AIIsDriving(npc) do Wait( 0 ) end
end

function AIStopDriving(npc, vehicle, instant)
    _AIStopDriving(npc, vehicle, instant)
    while AIIsDriving(npc) do Wait( 0 ) end
end

function StartDriving(vehicle, instant)
    _StartDriving(vehicle, instant)
    while not IsDriving() do Wait( 0 ) end
end

function StopDriving(instant)
    _StopDriving(instant)
    while IsDriving() do Wait( 0 ) end
end

function FadeIn(time)
    _FadeIn(time)
    while not IsFadeFinished() do Wait( 0 ) end
end

function FadeOut(time)
    _FadeOut(time)
    while not IsFadeFinished() do Wait( 0 ) end
end

function ShowQuestInterface(time)
    _ShowQuestInterface(time)
    while not IsQuestInterfaceFinished() do Wait( 0 ) end
    return GetQuestInterfaceResult()
end

function ShowTutorial(time)
    _ShowTutorial(time)
    while not _IsTutorialFinished() do Wait( 0 ) end
end

function TheFinalCountDown()
    _TheFinalCountDown()
    while not _IsTheFinalCountDownFinished() do Wait( 0 ) end
end
)lua";
