#pragma once
// What an emitter needs of the native decoder's cursor beyond DecoderCursorInterface: switching
// the interactive-music state it decodes from. The native cursor implements it; an emitter whose
// cursor does not is never switched.
class NativeStateCursor {
public:
    virtual ~NativeStateCursor() = default;
    // name: at most MusicStateNameMax characters, NUL-terminated.
    virtual void SetInteractiveMusicState(const char* name) = 0;
};
