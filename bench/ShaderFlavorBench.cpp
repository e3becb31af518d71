// Choosing a pass's program for the current values, which the render queue does for every pass
// of every item in every frame: FindFlavor over 1, 4 and 8 flavours, the matching one last, so
// every flavour before it is compared and rejected. And the stall of the first use of a
// combination: compiling both shaders and linking them on Mesa.
#include "engine/core/XmlDocument.h"
#include "host/native/EglSurface.h"
#include "render/driver/GLES2Renderer.h"
#include "render/effects/ShaderParameters.h"
#include "render/effects/ShaderProgram.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int MaxFlavors = 8;

struct Gl {
    Gl() {
        if (!surface.IsValid()) return;
        renderer = std::make_unique<GLES2Renderer>();
        renderer->Init();
    }
    EglSurface surface{16, 16};
    std::unique_ptr<GLES2Renderer> renderer;
};

Gl& TheGl() {
    static Gl* gl = new Gl(); // kept to the end of the process, as the context is
    return *gl;
}

// "V" and the number (built by appending: GCC 12 warns wrongly on literal + to_string).
std::string VariableName(int i) {
    std::string name = "V";
    name += std::to_string(i);
    return name;
}

// A shader element with a flavour per uniform V0 .. V(n-1), four options each; the vertex
// shader uses every uniform, so that none is dropped.
std::string ShaderElement(int flavors, int salt) {
    std::string uniforms, sum = "0.0";
    for (int i = 0; i < MaxFlavors; ++i) {
        uniforms += "uniform int " + VariableName(i) + ";\n";
        sum += " + float(" + VariableName(i) + ")";
    }
    std::string text = "<shader><vshader><![CDATA[attribute vec4 a_position;\n" + uniforms +
                       "void main() { gl_Position = a_position * (" + sum + " + " +
                       std::to_string(salt) +
                       ".0); }]]></vshader>"
                       "<fshader>precision mediump float; void main() { gl_FragColor = "
                       "vec4(1.0); }</fshader>";
    for (int i = 0; i < flavors; ++i)
        text += "<flavor><var name=\"" + VariableName(i) + "\" val=\"0 1 2 3\"/></flavor>";
    return text + "</shader>";
}

struct Program {
    Program(GLES2Renderer& renderer, int flavors, int salt) : program(nullptr, renderer) {
        for (int i = 0; i < MaxFlavors; ++i) {
            ShaderParamValue value;
            value.SetType(ParamInt);
            table.AddUniform(PooledString(VariableName(i).c_str()), value);
        }
        table.AddAttribute(PooledString("a_position"), {});
        XmlDocument document;
        document.Parse(ShaderElement(flavors, salt), "bench");
        program.ReadXml(document.FirstChildElement("shader"));
        program.AddParameters(&table);
        program.AddParameters(&bound);
        program.Build();
    }
    ShaderParameters table;
    ShaderParameters bound;
    ShaderProgram program;
};

void BM_FindFlavor(benchmark::State& state) {
    Gl& gl = TheGl();
    if (!gl.renderer) return state.SkipWithError("no EGL surface");
    const int flavors = int(state.range(0));
    Program p(*gl.renderer, flavors, 0);
    // Only the last flavour's value is an option: the others are compared and rejected.
    std::vector<ShaderParamValue> values = p.table.uniformValues;
    for (int i = 0; i < MaxFlavors; ++i) values[size_t(i)].SetRawInt(i == flavors - 1 ? 2 : 9);
    const std::vector<ShaderParamValue>& engine = gl.renderer->semanticValues;
    if (!p.program.FindFlavor(values, engine)) return state.SkipWithError("no program");
    for (auto _ : state) benchmark::DoNotOptimize(p.program.FindFlavor(values, engine));
}
BENCHMARK(BM_FindFlavor)->Arg(1)->Arg(4)->Arg(8);

// One new combination per iteration, on a program whose source differs every time, so that
// Mesa's shader cache cannot answer.
void BM_FirstUseCompileAndLink(benchmark::State& state) {
    Gl& gl = TheGl();
    if (!gl.renderer) return state.SkipWithError("no EGL surface");
    int salt = 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto p = std::make_unique<Program>(*gl.renderer, 1, salt++);
        std::vector<ShaderParamValue> values = p->table.uniformValues;
        values[0].SetRawInt(3);
        state.ResumeTiming();
        benchmark::DoNotOptimize(p->program.FindFlavor(values, gl.renderer->semanticValues));
        state.PauseTiming();
        p.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstUseCompileAndLink)->Unit(benchmark::kMillisecond);

} // namespace
