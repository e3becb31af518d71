// Path networks of 100, 1,000 and 10,000 street corners on a square grid, every third eastward
// street a chain of two polyLine points: the greedy route queries (nodes and points), the
// depth-first next-link search, reachability, and building the links with the grouping into
// urban networks. Boost.Graph's astar_search runs over the same links and costs beside them.
#include "game/ai/paths/PathNetwork.h"
#include "game/ai/paths/PathNode.h"
#include "tests/game/ai/paths/PathLevel.h"

#include "bench/PeerRatio.h"

#include <benchmark/benchmark.h>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>

#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr float Spacing = 10.0f;
// One eastward street in this many is a chain of points rather than a direct link.
constexpr int ChainEvery = 3;
constexpr int QueryPairs = 16;

// A side x side grid of urban nodes, each linked to its four neighbours.
struct Grid {
    explicit Grid(int side) : side(side) {
        const int32_t nodeCount = side * side;
        std::map<int32_t, std::vector<int32_t>> links;
        std::map<int32_t, std::pair<float, float>> placeOf;
        int32_t nextPoint = nodeCount + 1;
        for (int r = 0; r < side; ++r)
            for (int c = 0; c < side; ++c) {
                const int32_t id = Id(c, r);
                placeOf[id] = {float(c) * Spacing, float(r) * Spacing};
                if (c + 1 < side) {
                    const int32_t east = Id(c + 1, r);
                    if ((c + r) % ChainEvery == 0) {
                        // id -> p1 -> p2 -> east, and back.
                        const int32_t p1 = nextPoint++, p2 = nextPoint++;
                        placeOf[p1] = {(float(c) + 0.33f) * Spacing, float(r) * Spacing + 1.0f};
                        placeOf[p2] = {(float(c) + 0.66f) * Spacing, float(r) * Spacing + 1.0f};
                        links[id].push_back(p1);
                        links[east].push_back(p2);
                        links[p1] = {id, p2};
                        links[p2] = {p1, east};
                    } else {
                        links[id].push_back(east);
                        links[east].push_back(id);
                    }
                }
                if (r + 1 < side) {
                    links[id].push_back(Id(c, r + 1));
                    links[Id(c, r + 1)].push_back(id);
                }
            }
        for (auto& [id, ids] : links) {
            const bool node = id <= nodeCount;
            level.Add(node ? UrbanType : PointType, id, ids, placeOf[id].first, placeOf[id].second);
        }
        level.Build();
        for (int32_t id = 1; id <= nodeCount; ++id) nodes.push_back(level.Node(id));
        for (int i = 0; i < QueryPairs; ++i) {
            // Spread over the grid, from one side towards the other.
            const int a = (i * 7919) % nodeCount, b = (i * 104729 + nodeCount / 2) % nodeCount;
            pairs.emplace_back(a, b == a ? (a + 1) % nodeCount : b);
        }
        BuildBoostGraph();
    }

    int32_t Id(int c, int r) const { return 1 + r * side + c; }

    using Graph =
        boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                              boost::property<boost::edge_weight_t, float>>;
    void BuildBoostGraph() {
        // Made in place: copying an adjacency list trips GCC's maybe-uninitialized warning.
        graph = std::make_unique<Graph>(nodes.size());
        std::map<const Entity*, size_t> index;
        for (size_t i = 0; i < nodes.size(); ++i) index[nodes[i]] = i;
        for (size_t i = 0; i < nodes.size(); ++i)
            for (const PathLink& link : nodes[i]->GetPathLinks())
                if (auto found = index.find(link.to); found != index.end())
                    boost::add_edge(i, found->second, link.cost, *graph);
    }

    int side;
    PathLevel level;
    std::vector<PathNode*> nodes;
    std::vector<std::pair<size_t, size_t>> pairs;
    std::unique_ptr<Graph> graph;
};

// One grid at a time: its World and scene are the current ones that links resolve ids in. It is
// left to the end of the process, past the benchmark library's own statics.
Grid& GridOf(int side) {
    static Grid* grid = nullptr;
    if (grid == nullptr || grid->side != side) {
        delete grid;
        grid = nullptr;
        grid = new Grid(side);
    }
    return *grid;
}

// Grid sides for 100, 1,000 (32 x 32 = 1,024) and 10,000 nodes.
void Sides(benchmark::internal::Benchmark* b) {
    b->Arg(10)->Arg(32)->Arg(100)->ArgName("side");
}

void FindPathNodes(benchmark::State& state) {
    Grid& grid = GridOf(int(state.range(0)));
    std::vector<const Entity*> objects;
    size_t i = 0;
    for (auto _ : state) {
        const auto& [a, b] = grid.pairs[i++ % grid.pairs.size()];
        benchmark::DoNotOptimize(PathNetwork::FindPathNodes(grid.nodes[a], grid.nodes[b], objects));
    }
    state.counters["nodes"] = double(grid.nodes.size());
}
BENCHMARK(FindPathNodes)->Apply(Sides)->Unit(benchmark::kMicrosecond);

void FindPathPoints(benchmark::State& state) {
    Grid& grid = GridOf(int(state.range(0)));
    std::vector<Vec3> points;
    size_t i = 0;
    for (auto _ : state) {
        const auto& [a, b] = grid.pairs[i++ % grid.pairs.size()];
        const Vec3 query = PositionOf(*grid.nodes[a]);
        benchmark::DoNotOptimize(
            PathNetwork::FindPathPoints(query, grid.nodes[a], grid.nodes[b], points));
    }
}
BENCHMARK(FindPathPoints)->Apply(Sides)->Unit(benchmark::kMicrosecond);

void FindRoute(benchmark::State& state) {
    Grid& grid = GridOf(int(state.range(0)));
    size_t i = 0;
    for (auto _ : state) {
        const auto& [a, b] = grid.pairs[i++ % grid.pairs.size()];
        benchmark::DoNotOptimize(grid.nodes[a]->FindRoute(grid.nodes[b], nullptr));
    }
}
BENCHMARK(FindRoute)->Apply(Sides)->Unit(benchmark::kMicrosecond);

void IsReachable(benchmark::State& state) {
    Grid& grid = GridOf(int(state.range(0)));
    size_t i = 0;
    for (auto _ : state) {
        const auto& [a, b] = grid.pairs[i++ % grid.pairs.size()];
        benchmark::DoNotOptimize(grid.nodes[a]->IsReachable(grid.nodes[b]));
    }
}
BENCHMARK(IsReachable)->Apply(Sides)->Unit(benchmark::kMicrosecond);

// Boost.Graph's A* with the straight-line distance to the goal, stopping at the goal.
struct FoundGoal {};
struct StopAtGoal : boost::default_astar_visitor {
    size_t goal;
    explicit StopAtGoal(size_t goal) : goal(goal) {}
    template <class Graph>
    void examine_vertex(size_t v, const Graph&) {
        if (v == goal) throw FoundGoal{};
    }
};
struct Straight : boost::astar_heuristic<Grid::Graph, float> {
    const std::vector<PathNode*>* nodes;
    Vec3 goal;
    float operator()(size_t v) const {
        const Vec3 p = PositionOf(*(*nodes)[v]);
        return std::hypot(p.x - goal.x, p.y - goal.y, p.z - goal.z);
    }
};

void BoostAstarSearch(benchmark::State& state) {
    Grid& grid = GridOf(int(state.range(0)));
    std::vector<size_t> predecessors(grid.nodes.size());
    std::vector<float> distances(grid.nodes.size());
    std::vector<size_t> path;
    size_t i = 0;
    for (auto _ : state) {
        const auto& [a, b] = grid.pairs[i++ % grid.pairs.size()];
        Straight heuristic;
        heuristic.nodes = &grid.nodes;
        heuristic.goal = PositionOf(*grid.nodes[b]);
        try {
            boost::astar_search(*grid.graph, a, heuristic,
                                boost::predecessor_map(predecessors.data())
                                    .distance_map(distances.data())
                                    .visitor(StopAtGoal(b)));
        } catch (const FoundGoal&) {
        }
        path.clear();
        for (size_t v = b; v != a; v = predecessors[v]) path.push_back(v);
        benchmark::DoNotOptimize(path.data());
    }
}
BENCHMARK(BoostAstarSearch)->Apply(Sides)->Unit(benchmark::kMicrosecond);

// Links built for every node, then the nodes grouped into urban networks.
void BuildLinksAndGroupUrbanNodes(benchmark::State& state) {
    Grid& grid = GridOf(int(state.range(0)));
    for (auto _ : state) {
        for (PathNode* node : grid.nodes) node->BuildLinks();
        std::vector<std::unique_ptr<PathNetwork>> networks;
        PathNetwork::GroupNodes(grid.nodes, networks);
        benchmark::DoNotOptimize(networks.data());
    }
}
BENCHMARK(BuildLinksAndGroupUrbanNodes)->Apply(Sides)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    std::vector<PeerPair> pairs;
    for (const char* side : {"10", "32", "100"})
        pairs.push_back({std::string("FindPathNodes/side:") + side,
                         std::string("BoostAstarSearch/side:") + side});
    return RunWithPeerRatios(argc, argv, std::move(pairs));
}
