/*
 * Flattens the nested machine records depth first into one stream. Lists carry a 16-bit count and
 * strings their length, with no offsets, so the order of the calls in Write is itself the format.
 * Build and SaveFile both run Write on a fresh StreamWriter and differ in where the bytes go.
 */
#include "tools/lib/StatesGameWriter.h"

namespace {

// An absent name is the single byte 0; a present one is 1 and the string, so an empty name (1, 0,
// 0) stays distinct from none.
void OptionalName(StreamWriter& out, const std::optional<std::string>& name) {
    out.U8(name ? 1 : 0);
    if (name) out.String(*name);
}

} // namespace

void StatesGameWriter::Write(StreamWriter& out) const {
    out.U16(uint16_t(machines.size()));
    for (const Machine& m : machines) {
        out.String(m.name);
        out.U16(uint16_t(m.header.size()));
        for (const auto& [number, text] : m.header) {
            out.S32(number);
            out.String(text);
        }
        out.U16(uint16_t(m.states.size()));
        for (const State& s : m.states) {
            out.String(s.name);
            out.U16(uint16_t(s.params.size()));
            for (const auto& [name, value] : s.params) {
                out.String(name);
                out.S32(value);
            }
            out.U16(uint16_t(s.transitions.size()));
            for (const Transition& t : s.transitions) {
                out.S32(t.event);
                out.S32(t.kind);
                out.S32(t.parameter);
                out.S32(t.fourthValue);
                out.S32(t.windowStart);
                out.S32(t.delay);
                OptionalName(out, t.target);
            }
            out.U16(uint16_t(s.groups.size()));
            for (const Group& g : s.groups) {
                out.String(g.name);
                out.U16(g.value);
                out.U16(uint16_t(g.tracks.size()));
                for (const Track& track : g.tracks) {
                    out.String(track.name);
                    out.U16(uint16_t(track.events.size()));
                    for (const Event& e : track.events) {
                        out.S32(e.start);
                        out.S32(e.length);
                        out.S32(e.value);
                        OptionalName(out, e.name);
                    }
                    // The final value comes after the events, so it is reached by reading them all
                    // first.
                    out.S32(track.finalValue);
                }
            }
            out.U16(uint16_t(s.entries.size()));
            for (const Entry& e : s.entries) {
                out.String(e.name);
                out.U16(e.first);
                out.U16(e.second);
            }
        }
    }
}

std::vector<uint8_t> StatesGameWriter::Build() const {
    StreamWriter out;
    Write(out);
    return out.Data();
}

bool StatesGameWriter::SaveFile(const std::string& path) const {
    StreamWriter out;
    Write(out);
    return out.SaveFile(path);
}

int32_t StatesGameWriter::EncodeFixed(int32_t mantissa, int32_t exponent) {
    // The exponent takes the top 5 bits, so it must lie in -16..15; the mantissa keeps its low 27
    // bits in two's complement. Mantissa 3 with exponent 1 (1.5) gives 0x08000003, and -1 with 0
    // gives 0x07FFFFFF. Shifting as unsigned keeps negative exponents well defined.
    return int32_t((uint32_t(exponent) << 27) | (uint32_t(mantissa) & 0x07FFFFFFu));
}
