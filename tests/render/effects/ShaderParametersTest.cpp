/*
 * Checks the parameter tables and what linking a program writes into them. A table keeps its
 * entries in order and an index from name to the latest entry. Build takes pointers to tables,
 * gives their attributes slot numbers and fills the program's own slot list to match. The tests
 * that link need a valid GL test bed and a started renderer before Build is called.
 */
#include "render/effects/ShaderParameters.h"
#include "platform/AndroidLog.h"
#include "render/driver/GLES2Renderer.h"
#include "render/effects/CompiledProgram.h"
#include "tests/support/GlTestBed.h"

#include <gtest/gtest.h>

TEST(ShaderParameters, ANameAddedTwiceKeepsBothEntries) {
    ShaderParameters table;
    // The braces hold hasSlot, slot and semantic, in that order; both start without a slot.
    table.AddAttribute(PooledString("a_uv"), {false, 0, AttribUv0});
    table.AddAttribute(PooledString("A_UV"), {false, 0, AttribUv0 + 1});
    ASSERT_EQ(table.attributes.size(), 2u);
    EXPECT_EQ(table.attributeIndex.size(), 1u);
    EXPECT_EQ(table.attributeIndex.at(PooledString("a_uv")), 1);
    EXPECT_STREQ(table.attributeNames[1].c_str(), "A_UV");
}

TEST(CompiledProgram, SlotsRecordWhatLinkingFound) {
    GlTestBed gl(8, 8);
    ASSERT_TRUE(gl.IsValid()) << gl.Error();
    GLES2Renderer& renderer = gl.StartRenderer();

    ShaderParameters table;
    table.AddAttribute(PooledString("a_position"), {false, 0, AttribPositions});
    table.AddAttribute(PooledString("a_unused"), {false, 0, AttribNormals});
    CompiledProgram program;
    // The shader never mentions a_unused, so linking finds no location for it. It still gets slot
    // 1, with its record and with found left false, so slot numbers follow the order of the
    // table's attributes.
    ASSERT_TRUE(program.Build(renderer,
                              "attribute vec4 a_position;\n"
                              "void main() { gl_Position = a_position; }\n",
                              "void main() { gl_FragColor = vec4(1.0); }\n", {&table}));
    ASSERT_EQ(program.attributeSlots.size(), 2u);
    EXPECT_TRUE(table.attributes[0].hasSlot);
    EXPECT_EQ(table.attributes[1].slot, 1u);
    EXPECT_TRUE(program.attributeSlots[0].found);
    EXPECT_EQ(program.attributeSlots[0].location, 0); // bound at its index
    EXPECT_FALSE(program.attributeSlots[1].found);
    EXPECT_EQ(program.attributeSlots[1].record.semantic, uint32_t(AttribNormals));
}

TEST(CompiledProgram, AFailedLinkWritesTheLog) {
    GlTestBed gl(8, 8);
    ASSERT_TRUE(gl.IsValid()) << gl.Error();
    GLES2Renderer& renderer = gl.StartRenderer();
    ShaderParameters table;
    CompiledProgram program;
    // Empties the capture first, so the text read back below can only stem from this Build.
    AndroidLogClearCapture();
    const bool linked = program.Build(renderer, "not a shader", "nor this", {&table});
    const std::string out = AndroidLogTexts("stdout");
    EXPECT_FALSE(linked);
    EXPECT_EQ(program.vertexShader, 0u);
    EXPECT_FALSE(out.empty());
}

TEST(ShaderParameters, AppendFromCopiesEveryTableInOrder) {
    ShaderParameters source;
    ShaderParamValue tint;
    tint.SetVec3(0.25f, 0.5f, 0.75f);
    source.AddUniform(PooledString("u_tint"), tint);
    ShaderParamValue scale;
    scale.SetType(ParamFloat);
    scale.ParseText(nullptr, PooledString("2"), "", "");
    source.AddUniform(PooledString("u_scale"), scale);
    source.AddAttribute(PooledString("a_position"), {true, 3, AttribPositions});
    source.AddSampler(PooledString("s_diffuse"), {false, 0, true, SamplerTextureList + 4});

    ShaderParameters table;
    table.AddSampler(PooledString("s_shadow"), {false, 0, false, SamplerTargetDepth});
    table.AppendFrom(source);
    // Appending a table to itself must fix the number of entries before copying; a loop that asks
    // for the size each time would chase its own growth. The samplers go from shadow, diffuse to
    // shadow, diffuse, shadow, diffuse, and the index ends at the later pair, 2 and 3.
    table.AppendFrom(table); // each entry once more, not endlessly
    ASSERT_EQ(table.uniformValues.size(), 4u);
    EXPECT_STREQ(table.uniformNames[1].c_str(), "u_scale");
    EXPECT_FLOAT_EQ(table.uniformValues[1].FloatValue(), 2.0f);
    EXPECT_FLOAT_EQ(table.uniformValues[2].Floats()[2], 0.75f);
    EXPECT_EQ(table.uniformIndex.at(PooledString("u_tint")), 2);
    ASSERT_EQ(table.attributes.size(), 2u);
    // The second copy of the one attribute: its slot number is carried over as it stands, not
    // handed out anew.
    EXPECT_EQ(table.attributes[1].slot, 3u);
    ASSERT_EQ(table.samplers.size(), 4u);
    EXPECT_STREQ(table.samplerNames[1].c_str(), "s_diffuse");
    EXPECT_EQ(table.samplers[1].source, uint32_t(SamplerTextureList + 4));
    EXPECT_EQ(table.samplerIndex.at(PooledString("s_shadow")), 2);
    EXPECT_EQ(table.samplerIndex.at(PooledString("s_diffuse")), 3);
}
