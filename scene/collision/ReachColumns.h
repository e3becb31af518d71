#pragma once
// The reach of many triangles as columns (in each block, every triangle's min x, then every
// min y, and so on), so that a walk looks at a run of them in one pass the compiler can
// vectorise, then takes the full tests only for those that pass, in their order.
#include "scene/collision/PreparedTriangle.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

class ReachColumns {
public:
    // Triangles looked at per pass.
    static constexpr size_t Run = 64;
    // Floats kept per triangle: the box, then the box seen from above.
    static constexpr size_t PerTriangle = 10;

    void Clear() { values.clear(); }
    // Appends a group of triangles (a leaf's), cut into blocks of Run; each block keeps its
    // columns one after another, so that a pass reads one stretch of memory.
    void AppendGroup(const std::vector<PreparedTriangle::Reach>& group) {
        for (size_t first = 0; first < group.size(); first += Run) {
            const size_t n = std::min(Run, group.size() - first);
            const size_t at = values.size();
            values.resize(at + n * PerTriangle);
            float* c = values.data() + at;
            for (size_t k = 0; k < n; ++k) {
                const PreparedTriangle::Reach& r = group[first + k];
                c[k] = r.min.x, c[n + k] = r.min.y, c[2 * n + k] = r.min.z;
                c[3 * n + k] = r.max.x, c[4 * n + k] = r.max.y, c[5 * n + k] = r.max.z;
                c[6 * n + k] = r.flatMinX, c[7 * n + k] = r.flatMinY;
                c[8 * n + k] = r.flatMaxX, c[9 * n + k] = r.flatMaxY;
            }
        }
    }
    void Trim() { values.shrink_to_fit(); }
    size_t Size() const { return values.size() / PerTriangle; }

    // Calls take (k) for each k below count whose pass[k] is set, in order, until it returns
    // true; whether one did. pass holds Run bytes; those from count on are cleared first. Eight
    // clear bytes at a time are passed over in one step.
    template <class Take>
    static bool ForEachPassed(uint8_t* pass, size_t count, Take&& take) {
        for (size_t k = count; k < Run; ++k) pass[k] = 0;
        for (size_t word = 0; word < count; word += 8) {
            uint64_t eight;
            std::memcpy(&eight, pass + word, sizeof eight);
            if (eight == 0) continue;
            for (size_t k = word; k < word + 8; ++k)
                if (pass[k] != 0 && take(k)) return true;
        }
        return false;
    }

    // The passes take a whole block: first is where it starts (counted in triangles from the
    // first group's start), count its size, as AppendGroup cut it.
    //
    // pass[k] = whether the box lo..hi overlaps the reach of triangle first + k (inclusive, as
    // collision::BoxesOverlap).
    void OverlapBox(size_t first, size_t count, const Vec3& lo, const Vec3& hi,
                    uint8_t* pass) const {
        const float* c = values.data() + first * PerTriangle;
        const float *x0 = c, *y0 = c + count, *z0 = c + 2 * count;
        const float *x1 = c + 3 * count, *y1 = c + 4 * count, *z1 = c + 5 * count;
        for (size_t k = 0; k < count; ++k)
            pass[k] = uint8_t((lo.x <= x1[k]) & (lo.y <= y1[k]) & (lo.z <= z1[k]) &
                              (x0[k] <= hi.x) & (y0[k] <= hi.y) & (z0[k] <= hi.z));
    }
    // Asks for the first cache line of each column of the block that starts at first (count
    // triangles).
    void Prefetch(size_t first, size_t count) const {
        const float* c = values.data() + first * PerTriangle;
        for (size_t column = 0; column < PerTriangle; ++column)
            __builtin_prefetch(c + column * count);
    }
    // pass[k] = whether (x, y) is not outside the reach of triangle first + k seen from above.
    void HoldPoint(size_t first, size_t count, float x, float y, uint8_t* pass) const {
        const float* c = values.data() + first * PerTriangle;
        const float *x0 = c + 6 * count, *y0 = c + 7 * count;
        const float *x1 = c + 8 * count, *y1 = c + 9 * count;
        for (size_t k = 0; k < count; ++k)
            pass[k] = uint8_t(!(x < x0[k]) & !(x > x1[k]) & !(y < y0[k]) & !(y > y1[k]));
    }

private:
    std::vector<float> values;
};
