// Covers of 200, 500 and 1,000 on a grid whose neighbours stand within linking reach, each with
// way points all round (16): linking the way points of neighbouring covers in one call, beside
// a nanoflann k-d tree radius search over the same way points that makes the same links; and
// the cover against a threat, one query at a time.
#include "game/objects/Cover.h"
#include "game/objects/CoverWayPoint.h"
#include "tests/game/objects/CoverFixture.h"

#include <benchmark/benchmark.h>
#include <nanoflann.hpp>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Both lean-out values of every corner.
const std::vector<float> AllCorners{1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0};
const std::vector<float> WayPointsAllRound{1, 1, 1, 1};
constexpr float CoverSize = 2.0f;
// Centre to centre: the facing way points of neighbours are 6 - 2 - 2 x 0.7 = 2.6 apart.
constexpr float CoverSpacing = 6.0f;
constexpr float LinkReach = 4.0f;
// The facing test of linked way points, as the covers make it: the cosine of 90 degrees.
constexpr float FacingThreshold = -4.371139e-8f;
constexpr int ThreatQueries = 64;

struct CoverField {
    explicit CoverField(int count) : count(count) {
        const int columns = int(std::ceil(std::sqrt(float(count))));
        for (int i = 0; i < count; ++i)
            level.Add(AllCorners, WayPointsAllRound,
                      {float(i % columns) * CoverSpacing, float(i / columns) * CoverSpacing, 0},
                      {CoverSize, CoverSize, 1});
        for (auto& cover : level.covers)
            for (CoverWayPoint& point : cover->GetWayPoints()) wayPoints.push_back(&point);
        extent = float(columns) * CoverSpacing;
    }
    void ClearLinks() {
        for (CoverWayPoint* point : wayPoints) point->links.clear();
    }

    int count;
    CoverFixture level;
    std::vector<CoverWayPoint*> wayPoints;
    float extent = 0.0f;
};

// One field at a time: covers join the one process-wide list. The last is left to the end of
// the process.
CoverField& FieldOf(int count) {
    static CoverField* field = nullptr;
    if (field == nullptr || field->count != count) {
        delete field;
        field = nullptr;
        field = new CoverField(count);
    }
    return *field;
}

void Counts(benchmark::internal::Benchmark* b) {
    b->Arg(200)->Arg(500)->Arg(1000)->ArgName("covers");
}

size_t CountLinks(const std::vector<CoverWayPoint*>& wayPoints) {
    size_t links = 0;
    for (const CoverWayPoint* point : wayPoints) links += point->links.size();
    return links;
}

void ConnectAdjacentCovers(benchmark::State& state) {
    CoverField& field = FieldOf(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        field.ClearLinks();
        state.ResumeTiming();
        Cover::ConnectAdjacentCovers();
    }
    state.counters["links"] = double(CountLinks(field.wayPoints));
    state.counters["wayPoints"] = double(field.wayPoints.size());
}
BENCHMARK(ConnectAdjacentCovers)->Apply(Counts)->Unit(benchmark::kMillisecond);

// The way points' positions as nanoflann's data set.
struct WayPointCloud {
    const std::vector<CoverWayPoint*>* points;
    size_t kdtree_get_point_count() const { return points->size(); }
    float kdtree_get_pt(size_t i, size_t dim) const {
        const Vec3& p = (*points)[i]->position;
        return dim == 0 ? p.x : dim == 1 ? p.y : p.z;
    }
    template <class Box>
    bool kdtree_get_bbox(Box&) const {
        return false;
    }
};
using WayPointTree =
    nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<float, WayPointCloud>,
                                        WayPointCloud, 3, size_t>;

float Dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The same links: a tree over every way point, a radius search from each, and the facing test
// for each pair of different covers found, the later point of the pair linking both ways.
void NanoflannRadiusLinks(benchmark::State& state) {
    CoverField& field = FieldOf(int(state.range(0)));
    WayPointCloud cloud{&field.wayPoints};
    std::vector<std::pair<size_t, float>> found;
    nanoflann::SearchParams params;
    params.sorted = false;
    for (auto _ : state) {
        state.PauseTiming();
        field.ClearLinks();
        state.ResumeTiming();
        WayPointTree tree(3, cloud, nanoflann::KDTreeSingleIndexAdaptorParams(10));
        tree.buildIndex();
        for (size_t i = 0; i < field.wayPoints.size(); ++i) {
            CoverWayPoint& a = *field.wayPoints[i];
            const float query[3] = {a.position.x, a.position.y, a.position.z};
            tree.radiusSearch(query, LinkReach * LinkReach, found, params);
            for (const auto& [j, squared] : found) {
                CoverWayPoint& b = *field.wayPoints[j];
                if (j <= i || b.owner == a.owner || squared == 0.0f) continue;
                const float length = std::sqrt(squared);
                const Vec3 u{(b.position.x - a.position.x) / length,
                             (b.position.y - a.position.y) / length,
                             (b.position.z - a.position.z) / length};
                if (Dot(u, *a.owner->GetSideNormal(a.side)) >= FacingThreshold &&
                    -Dot(u, *b.owner->GetSideNormal(b.side)) >= FacingThreshold) {
                    a.links.push_back(&b);
                    b.links.push_back(&a);
                }
            }
        }
    }
    state.counters["links"] = double(CountLinks(field.wayPoints));
}
BENCHMARK(NanoflannRadiusLinks)->Apply(Counts)->Unit(benchmark::kMillisecond);

// Covered positions against a threat, from searchers spread over the field.
void FindForThreat(benchmark::State& state) {
    CoverField& field = FieldOf(int(state.range(0)));
    std::vector<std::pair<Vec3, Vec3>> queries;
    for (int i = 0; i < ThreatQueries; ++i) {
        const float u = std::fmod(float(i) * 0.618034f, 1.0f),
                    v = std::fmod(float(i) * 0.414214f, 1.0f);
        queries.push_back({{u * field.extent, v * field.extent, 0},
                           {(1 - v) * field.extent, u * field.extent, 0}});
    }
    CoverSegment* segment = nullptr;
    size_t i = 0;
    for (auto _ : state) {
        const auto& [position, threat] = queries[i++ % queries.size()];
        benchmark::DoNotOptimize(
            Cover::FindForThreat(position, threat, 30.0f, 2, true, nullptr, &segment));
    }
}
BENCHMARK(FindForThreat)->Apply(Counts)->Unit(benchmark::kMicrosecond);

} // namespace
