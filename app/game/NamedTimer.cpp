#include "app/game/NamedTimer.h"

#include "engine/core/DataReader.h"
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
    DataReader in(stream, "a named timer");
    return Load(in);
}

bool NamedTimer::Load(DataReader& in) {
    uint16_t length = 0;
    // The name's bytes, the start time and the elapsed seconds must all be there.
    if (!in.U16(length) || !in.CanHold(uint32_t(length) + 12, 1, "timer bytes")) return false;
    if (length > 0) {
        // A zero length leaves the name as it was, as the string reader does.
        name.resize(length);
        in.Bytes(name.data(), length);
    }
    int64_t start = 0;
    uint32_t bits = 0;
    in.Bytes(&start, 8);
    in.U32(bits);
    startTime = start;
    std::memcpy(&elapsed, &bits, 4);
    return true;
}
