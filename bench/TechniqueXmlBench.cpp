// One technique file of two passes, flavours, samplers and a render target, parsed and walked
// element by element (names, attributes, text) with the engine's XML reader (TinyXML behind the
// nesting check) and with TinyXML alone, against tinyxml2 and pugixml, in bytes per second.
#include "engine/core/XmlDocument.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <tinyxml2.h>

#include <cstring>
#include <string>

namespace {

// The raw string starts right after its opening parenthesis, so the XML declaration is the very
// first byte, where XML requires it. A closing parenthesis directly followed by a double quote
// would end the literal early, so shader code added to the CDATA blocks must not contain that
// pair. The blocks let the shaders keep characters such as < and & unescaped.
const char* const TechniqueText = R"(<?xml version="1.0" encoding="utf-8"?>
<technique version="100" name="character_skinned">
  <rendertargets>
    <target name="_glow" version="100" width="0.5" height="0.5" format="rgba8" depth="false"/>
  </rendertargets>
  <pass name="glow" target="GLES2.0">
    <rendertarget val="_glow"/>
    <uniforms>
      <var name="u_worldViewProj" type="matrix" val="matrix.worldViewProj"/>
      <var name="u_glowColor" type="vec4" val="1.0, 0.8, 0.2, 1.0" min="0, 0, 0, 0" max="1, 1, 1, 1"/>
      <var name="u_bones" type="3vec4" val="skin.bones"/>
      <var name="u_skin" type="int" val="0"/>
    </uniforms>
    <attributes>
      <var name="a_position" val="mesh.positions"/>
      <var name="a_weights" val="mesh.weights"/>
      <var name="a_indices" val="mesh.indices"/>
    </attributes>
    <renderstate version="100" blend="true" srcblend="one" dstblend="one" depthwrite="false"/>
    <shader version="100">
      <vshader><![CDATA[
#include "_common.glsl"
uniform mat4 u_worldViewProj;
attribute vec4 a_position;
void main() {
    gl_Position = PlacePoint(u_worldViewProj, a_position.xyz);
}
]]></vshader>
      <fshader><![CDATA[
precision mediump float;
uniform vec4 u_glowColor;
void main() {
    gl_FragColor = u_glowColor;
}
]]></fshader>
      <flavor>
        <var name="u_skin" val="0, 1, 2"/>
      </flavor>
    </shader>
  </pass>
  <pass name="lit">
    <uniforms>
      <var name="u_worldViewProj" type="matrix" val="matrix.worldViewProj"/>
      <var name="u_world" type="matrix" val="matrix.world"/>
      <var name="u_fogColor" val="fog.color"/>
      <var name="u_fog" type="int" val="1"/>
      <var name="u_skin" type="int" val="0"/>
      <var name="u_tint" type="vec3" val="1.0 1.0 1.0"/>
    </uniforms>
    <attributes>
      <var name="a_position" val="mesh.positions"/>
      <var name="a_normal" val="mesh.normals"/>
      <var name="a_uv" val="mesh.uv0"/>
    </attributes>
    <samplers>
      <var name="s_diffuse"/>
      <var name="s_glow" val="_glow"/>
    </samplers>
    <renderstate version="100" cull="true" depthtest="true" depthwrite="true"/>
    <shader version="100">
      <vshader><![CDATA[
#include "_common.glsl"
uniform mat4 u_worldViewProj;
uniform mat4 u_world;
attribute vec4 a_position;
attribute vec3 a_normal;
attribute vec2 a_uv;
varying vec2 v_uv;
varying float v_light;
void main() {
    v_uv = a_uv;
    v_light = max(dot(normalize(mat3(u_world) * a_normal), vec3(0.0, 1.0, 0.0)), 0.2);
    gl_Position = PlacePoint(u_worldViewProj, a_position.xyz);
}
]]></vshader>
      <fshader><![CDATA[
precision mediump float;
uniform sampler2D s_diffuse;
uniform sampler2D s_glow;
uniform vec4 u_fogColor;
uniform vec3 u_tint;
varying vec2 v_uv;
varying float v_light;
void main() {
    vec4 color = texture2D(s_diffuse, v_uv) * v_light + texture2D(s_glow, v_uv);
#if DU_FOG
    color = mix(color, u_fogColor, 0.5);
#endif
    gl_FragColor = vec4(color.rgb * u_tint, color.a);
}
]]></fshader>
      <flavor>
        <var name="u_fog" val="0, 1"/>
        <var name="u_skin" val="0 1 2"/>
        <precompiled>
          <flavor><var name="u_fog" val="1"/><var name="u_skin" val="0"/></flavor>
        </precompiled>
      </flavor>
    </shader>
    <lods>
      <lod distance="10"/>
      <lod distance="40"/>
    </lods>
  </pass>
</technique>
)";

// What a walk reads: element count, attribute count and the bytes of names, values and texts.
struct Walked {
    size_t elements = 0;
    size_t attributes = 0;
    size_t bytes = 0;
};

// Siblings are taken by the loop and children by recursion, so the stack grows with the nesting
// depth and not with the number of elements. A null element ends the walk, which is how a leaf
// returns at once: for lods the recursion goes one level down and the loop there runs twice, once
// for each lod.
void Walk(const TiXmlElement* element, Walked& walked) {
    for (; element; element = element->NextSiblingElement()) {
        ++walked.elements;
        walked.bytes += strlen(element->Value());
        for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next()) {
            ++walked.attributes;
            walked.bytes += strlen(a->Name()) + strlen(a->Value());
        }
        // GetText gives null unless the first child is a text node, as for pass or uniforms, so
        // strlen must not see it unchecked. The CDATA of vshader and fshader counts as text and is
        // measured here.
        if (const char* text = element->GetText()) walked.bytes += strlen(text);
        Walk(element->FirstChildElement(), walked);
    }
}

// The same walk for tinyxml2, picked by overload from the pointer type. It has to count in the
// same way as the other two, or the parsers would be timed on different work. tinyxml2 finishes
// names and values (entities, line ends) when they are first asked for, so reading them here is
// part of its parsing cost.
void Walk(const tinyxml2::XMLElement* element, Walked& walked) {
    for (; element; element = element->NextSiblingElement()) {
        ++walked.elements;
        walked.bytes += strlen(element->Name());
        for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a; a = a->Next()) {
            ++walked.attributes;
            walked.bytes += strlen(a->Name()) + strlen(a->Value());
        }
        if (const char* text = element->GetText()) walked.bytes += strlen(text);
        Walk(element->FirstChildElement(), walked);
    }
}

// pugixml hands out small node handles by value instead of pointers. An empty handle converts to
// false, so it ends the loop as null does in the other overloads.
void Walk(pugi::xml_node element, Walked& walked) {
    for (; element; element = element.next_sibling()) {
        // first_child and next_sibling return nodes of any type, while the TinyXML calls step from
        // element to element. Without this test the CDATA node inside vshader would be counted as
        // an element. The continue still moves on to the next sibling.
        if (element.type() != pugi::node_element) continue;
        ++walked.elements;
        walked.bytes += strlen(element.name());
        for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
            ++walked.attributes;
            walked.bytes += strlen(a.name()) + strlen(a.value());
        }
        // child_value returns an empty string, not null, when there is no text child, so it needs
        // no check.
        walked.bytes += strlen(element.child_value());
        Walk(element.first_child(), walked);
    }
}

// Parses and walks the text once per iteration, with a fresh document each time.
template <typename ParseAndWalk>
void Run(benchmark::State& state, ParseAndWalk parseAndWalk) {
    // Declared outside the loop so that the counts of the last iteration are still there for the
    // counters below.
    Walked walked;
    for (auto _ : state) {
        // Starts from zero again, so the counters describe one pass over the text and do not grow
        // with the number of iterations.
        walked = Walked();
        parseAndWalk(walked);
        // Keeps the compiler from dropping the walk, whose counts are otherwise read after the
        // last iteration alone.
        benchmark::DoNotOptimize(walked);
    }
    // The rate is based on the length of the source text, the same for all four parsers, and not
    // on the bytes the walk adds up.
    state.SetBytesProcessed(int64_t(state.iterations() * strlen(TechniqueText)));
    // Both counters are plain values, not rates, and serve as a check that the parsers saw the
    // same tree: the text above has 49 elements and 81 attributes, the XML declaration not
    // counted. Change these numbers along with the text.
    state.counters["elements"] = double(walked.elements);
    state.counters["attributes"] = double(walked.attributes);
}

void BM_TechniqueXmlDocument(benchmark::State& state) {
    Run(state, [](Walked& walked) {
        // The document lives inside the lambda, so building and freeing its tree are timed with
        // the parse. The walk must finish before the lambda returns, because the strings it reads
        // belong to the document.
        XmlDocument document;
        document.Parse(TechniqueText, "technique");
        Walk(document.FirstChildElement("technique"), walked);
    });
}
BENCHMARK(BM_TechniqueXmlDocument);

// TinyXML without the engine's nesting check and copy: what the helper adds.
void BM_TechniqueTinyXml(benchmark::State& state) {
    Run(state, [](Walked& walked) {
        TiXmlDocument document;
        document.Parse(TechniqueText);
        // The lookup by name passes over the XML declaration. If there is no technique element the
        // walk gets null, and both counters show 0.
        Walk(document.FirstChildElement("technique"), walked);
    });
}
BENCHMARK(BM_TechniqueTinyXml);

void BM_TechniqueTinyXml2(benchmark::State& state) {
    Run(state, [](Walked& walked) {
        tinyxml2::XMLDocument document;
        document.Parse(TechniqueText);
        Walk(document.FirstChildElement("technique"), walked);
    });
}
BENCHMARK(BM_TechniqueTinyXml2);

void BM_TechniquePugixml(benchmark::State& state) {
    Run(state, [](Walked& walked) {
        pugi::xml_document document;
        // load_string copies the text into a buffer of the document and parses it there, so the
        // constant stays untouched and the copy is part of the time.
        document.load_string(TechniqueText);
        Walk(document.child("technique"), walked);
    });
}
BENCHMARK(BM_TechniquePugixml);

} // namespace
