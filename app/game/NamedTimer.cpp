#include "app/game/NamedTimer.h"

#include "engine/core/Stream.h"
#include "engine/core/StreamStrings.h"
#include "engine/core/StreamValues.h"
#include "engine/core/System.h"
#include "engine/core/WritableStream.h"

#include <cstring>

NamedTimer::NamedTimer() : NamedTimer("_uninitialized_") {}

NamedTimer::NamedTimer(const std::string& name) : name(name) {
    Restart();
}

void NamedTimer::Restart() {
    elapsed = 0.0f;
    startTime = System::GetTimeMs();
}

void NamedTimer::Save(WritableStream& stream) const {
    WriteStdString(stream, name);
    stream.Write(&startTime, 8);
    stream.Write(&elapsed, 4);
}

bool NamedTimer::Load(Stream& stream) {
    uint16_t length = 0;
    if (stream.ReadU16(length) != 2) return false;
    // The name's bytes, the start time and the elapsed seconds must all be there.
    if (StreamRemaining(stream) < uint32_t(length) + 12) return false;
    if (length > 0) {
        // A zero length leaves the name as it was, as the string reader does.
        name.resize(length);
        stream.Read(name.data(), length);
    }
    int64_t start = 0;
    uint32_t bits = 0;
    stream.Read(&start, 8);
    stream.ReadU32(bits);
    startTime = start;
    std::memcpy(&elapsed, &bits, 4);
    return true;
}
