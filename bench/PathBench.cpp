// The costs the path code is built around: the table square root of the
// collision map's inner loops against the exact root, and one node search
// across a full path-node list (3000 nodes at most) from corner to corner.
#include "world/CPath.h"
#include "world/FastSqrt.h"
#include "world/paths/CPathNode.h"
#include "world/paths/CPathNodeList.h"
#include "world/paths/CPathSearch.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

std::vector<float> SumsOfSquares() {
    std::vector<float> values;
    for (int i = 1; i <= 4096; ++i) values.push_back(static_cast<float>(i) * 37.25f);
    return values;
}

void BM_FastSqrt(benchmark::State& state) {
    BuildFastSqrtTables();
    const std::vector<float> values = SumsOfSquares();
    for (auto _ : state) {
        float sum = 0.0f;
        for (float value : values) sum += FastSqrt(value);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_FastSqrt);

void BM_ExactSqrt(benchmark::State& state) {
    const std::vector<float> values = SumsOfSquares();
    for (auto _ : state) {
        float sum = 0.0f;
        for (float value : values) sum += std::sqrt(value);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_ExactSqrt);

// A grid of side x side nodes 40 apart, each linked to its right and lower
// neighbours and every third one across the diagonal.
void BuildGrid(CPathNodeList& list, int side) {
    for (int32_t id = 0; id < side * side; ++id) {
        auto node = std::make_unique<CPathNode>();
        node->id = id;
        node->position = Vector3(static_cast<float>(id % side) * 40.0f, static_cast<float>(id / side) * 40.0f,
                                 static_cast<float>(id % 7) * 3.0f);
        list.Add(std::move(node));
    }
    for (int32_t id = 0; id < side * side; ++id) {
        const bool right = id % side + 1 < side;
        const bool down = id / side + 1 < side;
        if (right) CPathNode::LinkBothWays(list.FindById(id), list.FindById(id + 1));
        if (down) CPathNode::LinkBothWays(list.FindById(id), list.FindById(id + side));
        if (right && down && id % 3 == 0) CPathNode::LinkBothWays(list.FindById(id), list.FindById(id + side + 1));
    }
}

void BM_SearchAcrossTheGraph(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    CPathNodeList list;
    BuildGrid(list, side);
    CPathSearch search;
    for (auto _ : state) {
        CPath path;
        path.AddWaypoint(Vector3(0, 0, 0));
        benchmark::DoNotOptimize(search.SearchPathNodes(list, 0, side * side - 1, path));
    }
}
// 54 x 54 = 2916 nodes, a list nearly full.
BENCHMARK(BM_SearchAcrossTheGraph)->Arg(10)->Arg(30)->Arg(54)->Unit(benchmark::kMillisecond);

}  // namespace
