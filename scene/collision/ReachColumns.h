#pragma once
// The reach of many triangles as columns (every triangle's min x, then every min y, and so on),
// so that a walk looks at a run of them in one pass the compiler can vectorise, then takes the
// full tests only for those that pass, in their order.
#include "scene/collision/PreparedTriangle.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

class ReachColumns {
public:
    // Triangles looked at per pass.
    static constexpr size_t Run = 64;

    void Clear() {
        for (std::vector<float>* c : Columns()) c->clear();
    }
    void Append(const PreparedTriangle::Reach& r) {
        minX.push_back(r.min.x), minY.push_back(r.min.y), minZ.push_back(r.min.z);
        maxX.push_back(r.max.x), maxY.push_back(r.max.y), maxZ.push_back(r.max.z);
        flatMinX.push_back(r.flatMinX), flatMinY.push_back(r.flatMinY);
        flatMaxX.push_back(r.flatMaxX), flatMaxY.push_back(r.flatMaxY);
    }
    void Trim() {
        for (std::vector<float>* c : Columns()) c->shrink_to_fit();
    }
    size_t Size() const { return minX.size(); }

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

    // pass[k] = whether the box lo..hi overlaps the reach of triangle first + k (inclusive, as
    // collision::BoxesOverlap), for k below count (at most Run).
    void OverlapBox(size_t first, size_t count, const Vec3& lo, const Vec3& hi,
                    uint8_t* pass) const {
        const float *x0 = minX.data() + first, *y0 = minY.data() + first, *z0 = minZ.data() + first;
        const float *x1 = maxX.data() + first, *y1 = maxY.data() + first, *z1 = maxZ.data() + first;
        for (size_t k = 0; k < count; ++k)
            pass[k] = uint8_t((lo.x <= x1[k]) & (lo.y <= y1[k]) & (lo.z <= z1[k]) &
                              (x0[k] <= hi.x) & (y0[k] <= hi.y) & (z0[k] <= hi.z));
    }
    // pass[k] = whether (x, y) is not outside the reach of triangle first + k seen from above.
    void HoldPoint(size_t first, size_t count, float x, float y, uint8_t* pass) const {
        const float *x0 = flatMinX.data() + first, *y0 = flatMinY.data() + first;
        const float *x1 = flatMaxX.data() + first, *y1 = flatMaxY.data() + first;
        for (size_t k = 0; k < count; ++k)
            pass[k] = uint8_t(!(x < x0[k]) & !(x > x1[k]) & !(y < y0[k]) & !(y > y1[k]));
    }

private:
    std::array<std::vector<float>*, 10> Columns() {
        return {&minX, &minY,     &minZ,     &maxX,     &maxY,
                &maxZ, &flatMinX, &flatMinY, &flatMaxX, &flatMaxY};
    }

    std::vector<float> minX, minY, minZ, maxX, maxY, maxZ;
    std::vector<float> flatMinX, flatMinY, flatMaxX, flatMaxY;
};
