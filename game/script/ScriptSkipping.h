#pragma once
// The process-wide flag that scripts are being fast-forwarded (a cinematic is skipped, or the
// host drops or runs ahead its threads): script functions that start sounds or dialogs do
// nothing while it is raised. Game-logic thread only.
class ScriptSkipping {
public:
    static bool IsRaised() { return raised; }
    static void Set(bool on) { raised = on; }

private:
    static inline bool raised = false;
};

// Raises the flag for a scope and gives it back its previous value at the end.
class ScriptSkippingScope {
public:
    ScriptSkippingScope() : previous(ScriptSkipping::IsRaised()) { ScriptSkipping::Set(true); }
    ~ScriptSkippingScope() { ScriptSkipping::Set(previous); }
    ScriptSkippingScope(const ScriptSkippingScope&) = delete;
    ScriptSkippingScope& operator=(const ScriptSkippingScope&) = delete;

private:
    bool previous;
};
