#include "game/script/LuaManager.h"

#include "engine/core/MemoryStream.h"
#include "game/level/GameScriptFunctions.h"
#include "platform/AndroidLog.h"
#include "tests/game/script/AmpleCpuBudget.h"
#include "tools/lib/ScriptGlobalsWriter.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

class ScriptGlobalsTest : public ::testing::Test {
protected:
    void SetUp() override {
        AndroidLogClearCapture();
        RegisterScriptFunctions(host);
    }

    Bytes Save() {
        MemoryStream out;
        host.SaveGlobals(out);
        return Bytes(out.SpanBytes(), out.SpanBytes() + out.SpanSize());
    }

    bool Load(const Bytes& blob) {
        MemoryStream in(blob.data(), uint32_t(blob.size()), PooledString("blob"));
        return host.LoadGlobals(in);
    }

    // The blob's pair records, each as its bytes, and whether a zero ended them at the end.
    static std::vector<Bytes> SplitPairs(const Bytes& blob) {
        std::vector<Bytes> pairs;
        size_t at = 0;
        while (at < blob.size() && blob[at] == 1) {
            const size_t start = at++;
            SkipValue(blob, at);
            SkipValue(blob, at);
            pairs.emplace_back(blob.begin() + long(start), blob.begin() + long(at));
        }
        EXPECT_EQ(at + 1, blob.size());
        EXPECT_EQ(blob.back(), 0);
        return pairs;
    }

    static void SkipValue(const Bytes& blob, size_t& at) {
        const uint32_t type =
            blob[at] | blob[at + 1] << 8 | blob[at + 2] << 16 | uint32_t(blob[at + 3]) << 24;
        at += 4;
        if (type == 1) at += 1;
        if (type == 3) at += 8;
        if (type == 4) at += 2 + size_t(blob[at] | blob[at + 1] << 8);
        if (type == 5) {
            while (blob[at] == 1) {
                ++at;
                SkipValue(blob, at);
                SkipValue(blob, at);
            }
            ++at;
        }
    }

    std::string TypeOf(const char* name) {
        lua_getglobal(host.GetState(), name);
        const std::string type = luaL_typename(host.GetState(), -1);
        lua_pop(host.GetState(), 1);
        return type;
    }

    LuaManager host;
};

using V = ScriptValue;

// Byte strings in lexicographic order; a hand loop, since GCC 12 warns falsely on the
// vectors' own three-way comparison in optimised builds.
void SortPairs(std::vector<Bytes>& pairs) {
    std::sort(pairs.begin(), pairs.end(), [](const Bytes& x, const Bytes& y) {
        const size_t n = std::min(x.size(), y.size());
        for (size_t i = 0; i < n; ++i)
            if (x[i] != y[i]) return x[i] < y[i];
        return x.size() < y.size();
    });
}

} // namespace

TEST_F(ScriptGlobalsTest, SavesPlainGlobalsAndOneLevelOfTables) {
    ASSERT_TRUE(
        host.RunChunk("a = 1.5 b = true s = 'text' t = {1, 'two'} f = function() end", "g"));
    std::vector<Bytes> pairs = SplitPairs(Save());
    SortPairs(pairs);
    std::vector<Bytes> expected = {
        ScriptGlobalsWriter::Pair(V::String("a"), V::Number(1.5)),
        ScriptGlobalsWriter::Pair(V::String("b"), V::Bool(true)),
        ScriptGlobalsWriter::Pair(V::String("s"), V::String("text")),
        ScriptGlobalsWriter::Pair(V::String("t"), V::Table({{V::Number(1), V::Number(1)},
                                                            {V::Number(2), V::String("two")}})),
        ScriptGlobalsWriter::Pair(V::String("_VERSION"), V::String(LUA_VERSION)),
    };
    SortPairs(expected);
    EXPECT_EQ(pairs, expected);

    // Below the first level nothing is written; neither are keys that are not strings, values
    // that are not plain, nor the host's entity globals; strings stop at a zero byte and at
    // 65535 bytes.
    ASSERT_TRUE(host.RunChunk("a, b, s, t, f = nil "
                              "n = {inner = {1}, [true] = 'yes', fn = print} "
                              "_G[7] = 'seven' z = 'ab\\0cd' long = string.rep('x', 70000)",
                              "g"));
    int entity = 0;
    host.SetThis(reinterpret_cast<Entity*>(&entity));
    pairs = SplitPairs(Save());
    SortPairs(pairs);
    expected = {
        ScriptGlobalsWriter::Pair(V::String("n"), V::Table({{V::Bool(true), V::String("yes")}})),
        ScriptGlobalsWriter::Pair(V::String("z"), V::String("ab")),
        ScriptGlobalsWriter::Pair(V::String("long"), V::String(std::string(65535, 'x'))),
        ScriptGlobalsWriter::Pair(V::String("_VERSION"), V::String(LUA_VERSION)),
    };
    SortPairs(expected);
    EXPECT_EQ(pairs, expected);
}

TEST_F(ScriptGlobalsTest, LoadingResetsNumbersKeepsTextAndDropsThreads) {
    ASSERT_TRUE(host.RunChunk("num = 5 flag = true text = 'kept' tab = {1} keep = {9} "
                              "function waits() Wait(1000) end",
                              "g"));
    ASSERT_EQ(host.StartThread(host.GetFunctionRef("waits")), LuaManager::Started);
    ScriptGlobalsWriter blob;
    blob.Add("loaded", V::Number(2));
    blob.Add("keep", V::Table({}));
    blob.Add("list", V::Table({{V::Number(1), V::String("x")}, {V::String("k"), V::Bool(false)}}));
    // Names the host keeps or that hold functions and library tables are not replaced.
    for (const char* name : {"this", "other", "string", "Wait", "print"})
        blob.Add(name, V::String("replaced"));
    ASSERT_TRUE(Load(blob.Finish()));
    EXPECT_FALSE(host.AnyThreadActive());
    EXPECT_EQ(TypeOf("num"), "nil");
    EXPECT_EQ(TypeOf("flag"), "nil");
    EXPECT_EQ(TypeOf("text"), "string");
    EXPECT_EQ(TypeOf("tab"), "table");
    EXPECT_TRUE(host.RunChunk("assert(loaded == 2 and keep[1] == 9 and list[1] == 'x' and "
                              "list.k == false)",
                              "g"));
    EXPECT_EQ(TypeOf("string"), "table");
    EXPECT_EQ(TypeOf("Wait"), "function");
    EXPECT_EQ(TypeOf("print"), "function");
    EXPECT_EQ(TypeOf("this"), "nil");
    // What the host saves, it reads back whole.
    ASSERT_TRUE(host.RunChunk("deep = {1, {2}, 'x'}", "g"));
    ASSERT_TRUE(Load(Save()));
    EXPECT_TRUE(host.RunChunk("assert(deep[1] == 1 and deep[2] == nil and deep[3] == 'x')", "g"));
}

TEST_F(ScriptGlobalsTest, DamagedBlobsFailCleanly) {
    ScriptGlobalsWriter good;
    good.Add("first", V::Number(1));
    good.Add("table", V::Table({{V::String("k"), V::String("value")}}));
    const Bytes whole = good.Finish();
    // Every cut of a good blob fails, and so do unknown types and markers.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        AndroidLogClearCapture();
        EXPECT_FALSE(Load(Bytes(whole.begin(), whole.begin() + long(cut)))) << cut;
        EXPECT_TRUE(AndroidLogContains("KESTRIN", "script globals")) << cut;
    }
    const struct {
        const char* what;
        Bytes blob;
    } cases[] = {
        {"unknown value type",
         [] {
             ScriptGlobalsWriter w;
             w.Add("x", V::Unknown(6));
             return w.Finish();
         }()},
        {"table inside a table",
         [] {
             ScriptGlobalsWriter w;
             w.Add("x", V::Table({{V::Number(1), V::Table({{V::Number(1), V::Number(1)}})}}));
             return w.Finish();
         }()},
        {"number key at the top",
         Bytes{1, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 1, 0, 0, 0, 1, 0}},
        {"bad marker", Bytes{2, 0}},
        {"string past the end", Bytes{1, 4, 0, 0, 0, 0xFF, 0xFF, 'x'}},
    };
    for (const auto& c : cases) {
        AndroidLogClearCapture();
        EXPECT_FALSE(Load(c.blob)) << c.what;
        EXPECT_TRUE(AndroidLogContains("KESTRIN", "script globals")) << c.what;
    }
    // A NaN key is dropped, not a panic.
    ScriptGlobalsWriter nan;
    nan.Add("x", V::Table({{V::Number(std::nan("")), V::Number(1)}, {V::Number(2), V::Number(3)}}));
    EXPECT_TRUE(Load(nan.Finish()));
    EXPECT_TRUE(host.RunChunk("assert(x[2] == 3)", "g"));
}

// A blob past the pairs or the text a save may hold is refused whole, before it reaches the
// state: the level's scripts keep what they set, and the log says why. What the host writes
// keeps to the same bounds, so its own saves always load.
TEST_F(ScriptGlobalsTest, BlobsPastTheBoundsAreRefusedWhole) {
    GiveAmpleCpuBudget(host);
    // 64-byte names that differ only where Lua's string hash does not look.
    const auto sameHashName = [](int i) {
        std::string name(64, 'n');
        name[1] = char('a' + i % 26);
        name[4] = char('a' + i / 26 % 26);
        name[7] = char('a' + i / 676 % 26);
        return name;
    };
    const struct {
        const char* what;
        int count;
        size_t textBytes;
        bool loads;
    } cases[] = {
        {"texts of 64 KB", 20, 65535, false},
        {"5,000 names", 5000, 0, false},
        {"2,000 names", 2000, 0, true},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(host.RunChunk("level = 7 name = 'default'", "defaults")) << c.what;
        ScriptGlobalsWriter writer;
        for (int i = 0; i < c.count; ++i) {
            std::string text(c.textBytes, 'x');
            if (!text.empty()) text[0] = char('a' + i % 26);
            writer.Add(sameHashName(i), c.textBytes ? V::String(text) : V::Number(i));
        }
        writer.Add("level", V::Number(8));
        AndroidLogClearCapture();
        EXPECT_EQ(Load(writer.Finish()), c.loads) << c.what;
        EXPECT_EQ(AndroidLogContains("KESTRIN", "they are refused"), !c.loads) << c.what;
        EXPECT_TRUE(host.RunChunk(c.loads ? "assert(level == 8)" : "assert(level == 7)", "check"))
            << c.what;
        EXPECT_TRUE(host.RunChunk("assert(name == 'default')", "check")) << c.what;
    }

    // A script that makes more globals than a save holds: the save leaves out the rest, says
    // so, and loads back.
    ASSERT_TRUE(host.RunChunk("for i = 1, 3000 do _G['g' .. i] = i end", "many"));
    AndroidLogClearCapture();
    const Bytes blob = Save();
    EXPECT_TRUE(AndroidLogContains("KESTRIN", "are not saved"));
    EXPECT_TRUE(Load(blob));
}
