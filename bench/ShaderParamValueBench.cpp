// Assigning and comparing typed shader values (float, vec4, matrix) against a plain copy and
// compare of the same floats. Assignment clamps scalars and vectors and bumps the counter;
// comparison is the near-equality test the upload code uses.
#include "render/effects/ShaderParamValue.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace {

// The assign and compare loops cycle through this many values with a wrapping index, so a run is
// not tied to one input.
constexpr size_t InputCount = 256;
constexpr int MatrixRows = 4;
constexpr int RowFloats = 4;

// InputCount values of one type, with varied components.
std::vector<ShaderParamValue> MakeValues(uint32_t type) {
    std::vector<ShaderParamValue> values(InputCount);
    for (size_t i = 0; i < InputCount; ++i) {
        ShaderParamValue& v = values[i];
        v.SetType(type);
        const float f = std::sin(static_cast<float>(i));
        if (type == ParamFloat) {
            v.SetRawFloat(f);
        } else {
            // A matrix fills 16 floats and a vec4 fills four. Component k of value i is sin(i) +
            // k, so value 0 of a vec4 holds 0, 1, 2, 3.
            const size_t count = type == ParamMatrix ? MatrixRows * RowFloats : RowFloats;
            for (size_t k = 0; k < count; ++k) v.Floats()[k] = f + static_cast<float>(k);
        }
    }
    return values;
}

// Packs the values end to end, so value i starts at i * width. The width has to be the one WidthOf
// gives for their type: at 1 the scalar accessor is read, otherwise that many floats are copied
// from each value.
std::vector<float> PlainFloats(const std::vector<ShaderParamValue>& values, size_t width) {
    std::vector<float> out;
    for (const ShaderParamValue& v : values) {
        if (width == 1) {
            out.push_back(v.FloatValue());
        } else {
            out.insert(out.end(), v.Floats(), v.Floats() + width);
        }
    }
    return out;
}

// Any type other than float and vec4 counts as a matrix of 16 floats.
size_t WidthOf(uint32_t type) {
    return type == ParamFloat ? 1 : type == ParamVec4 ? RowFloats : MatrixRows * RowFloats;
}

void BM_AssignValue(benchmark::State& state) {
    const uint32_t type = static_cast<uint32_t>(state.range(0));
    const std::vector<ShaderParamValue> src = MakeValues(type);
    ShaderParamValue dst;
    // The destination takes the source's type before the loop, so setting the type is not part of
    // the measured time.
    dst.SetType(type);
    size_t i = 0;
    for (auto _ : state) {
        dst.Assign(src[i]);
        benchmark::DoNotOptimize(dst);
        i = (i + 1) % InputCount;
    }
}

void BM_AssignPlain(benchmark::State& state) {
    const size_t width = WidthOf(static_cast<uint32_t>(state.range(0)));
    const std::vector<float> src =
        PlainFloats(MakeValues(static_cast<uint32_t>(state.range(0))), width);
    std::vector<float> dst(width);
    size_t i = 0;
    for (auto _ : state) {
        std::copy_n(src.data() + i * width, width, dst.data());
        benchmark::DoNotOptimize(dst.data());
        // Without this barrier the compiler could drop the copies, since nothing reads dst
        // afterwards.
        benchmark::ClobberMemory();
        i = (i + 1) % InputCount;
    }
}

// Floats are compared exactly; a vec4 is one row and a matrix four, row r starting at float 4r,
// and the first differing row ends the test. Only a's type is looked at, so both values must share
// it.
bool NearEqualValues(const ShaderParamValue& a, const ShaderParamValue& b) {
    if (a.Type() == ParamFloat) return a.FloatValue() == b.FloatValue();
    const int rows = a.Type() == ParamMatrix ? MatrixRows : 1;
    for (int r = 0; r < rows; ++r) {
        if (!NearEqualVec4(a.Floats() + r * RowFloats, b.Floats() + r * RowFloats)) return false;
    }
    return true;
}

void BM_CompareValue(benchmark::State& state) {
    const std::vector<ShaderParamValue> values = MakeValues(static_cast<uint32_t>(state.range(0)));
    size_t i = 0;
    for (auto _ : state) {
        const size_t j = (i + 1) % InputCount;
        // Each iteration times two comparisons: a value with itself, which has to go through every
        // row, and with its neighbour, which may stop early.
        benchmark::DoNotOptimize(NearEqualValues(values[i], values[i]));
        benchmark::DoNotOptimize(NearEqualValues(values[i], values[j]));
        i = j;
    }
}

void BM_ComparePlain(benchmark::State& state) {
    const size_t width = WidthOf(static_cast<uint32_t>(state.range(0)));
    const std::vector<float> values =
        PlainFloats(MakeValues(static_cast<uint32_t>(state.range(0))), width);
    size_t i = 0;
    for (auto _ : state) {
        const size_t j = (i + 1) % InputCount;
        const float* a = values.data() + i * width;
        benchmark::DoNotOptimize(std::equal(a, a + width, a));
        // Neighbours already differ in their first float, sin(i) against sin(i + 1), so this call
        // ends there, while the one above reads the full width.
        benchmark::DoNotOptimize(std::equal(a, a + width, values.data() + j * width));
        i = j;
    }
}

// The enum value passed here comes back as state.range(0), from which each benchmark picks its
// inputs and width.
void Types(benchmark::internal::Benchmark* b) {
    b->ArgName("type")->Arg(ParamFloat)->Arg(ParamVec4)->Arg(ParamMatrix);
}

} // namespace

BENCHMARK(BM_AssignValue)->Apply(Types);
BENCHMARK(BM_AssignPlain)->Apply(Types);
BENCHMARK(BM_CompareValue)->Apply(Types);
BENCHMARK(BM_ComparePlain)->Apply(Types);
