// The content tools refuse a bad source with a message that names the place of the problem,
// and what they write reads back through the game's own readers.
#include "engine/core/DataPack.h"
#include "game/quests/AchievementManager.h"
#include "gui/InterfaceLevel.h"
#include "tests/support/TempDir.h"
#include "tools/lib/LayoutWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// status is the raw result of std::system, so the tests only compare it with zero. errors is all
// that the tool wrote to its error stream.
struct ToolRun {
    int status;
    std::string errors;
};

// Runs one tool as a separate process: the source goes to source.json in dir, the tool gets that
// path and the output path, and its error stream is read back from a file named errors. The shell
// sees the paths unquoted, so the directory and the output name must hold no spaces or shell
// characters. The output must not be called source.json or errors either.
ToolRun RunTool(const TempDir& dir, const std::string& tool, const std::string& source,
                const std::string& output = "out") {
    const std::string input = dir.Write("source.json", source);
    const std::string command = std::string(TARNWICK_TOOLS_DIR) + "/" + tool + " " + input + " " +
                                dir.File(output) + " >/dev/null 2>" + dir.File("errors");
    // std::system returns after the command has ended, so the errors file is complete when it is
    // opened below.
    ToolRun run{std::system(command.c_str()), ""};
    std::ifstream in(dir.File("errors"));
    std::stringstream text;
    text << in.rdbuf();
    run.errors = text.str();
    return run;
}

// Wraps the fields in a source with a single text, whose place in messages is therefore texts[0].
std::string Texts(const std::string& fields) {
    return R"({"texts": [{"id": "A", "index": 1, )" + fields + "}]}";
}

// Nine languages with "ru" left out on purpose, and no trailing comma. Used alone it gives the
// missing language case; appending "ru" with %s gives conversions that differ from the %d of the
// others; a matching "ru" followed by "xx" leaves the unknown language as the problem.
const char* kLanguages =
    R"("en": "a %d", "fr": "a %d", "de": "a %d", "it": "a %d", "es": "a %d", "pt": "a %d",
       "ja": "a %d", "zh-Hans": "a %d", "ko": "a %d")";

} // namespace

// Each row pairs a tool and a faulty source with a fragment expected in the error text. Positions
// in the messages count from zero: in the row with [0, 2, 4, "h", "key"], puzzles[0][0][2] is the
// 4. Several rows probe a limit, such as slot 30 against a range of 0 to 29, or achievement 76
// where the save test below has 75 accepted. A new check in a tool needs a row here that breaks
// only that rule.
TEST(ContentTools, ABadSourceIsRefusedWithItsPlace) {
    const struct {
        const char* tool;
        std::string source;
        const char* message;
    } cases[] = {
        {"maketexts", "{", "not valid JSON"},
        {"maketexts", "[1]", "not a JSON object"},
        {"maketexts", R"({"texts": []})", "a list of texts was expected"},
        {"maketexts", Texts(kLanguages), "texts[0]: \"ru\" is missing"},
        {"maketexts", Texts(std::string(kLanguages) + R"(, "ru": "a %s")"),
         "texts[0].ru: its printf conversions differ"},
        {"maketexts", Texts(std::string(kLanguages) + R"(, "ru": "a %d", "xx": "")"),
         "unknown language \"xx\""},
        {"maketexts", R"({"texts": [{"id": "A", "index": 65536}]})",
         "texts[0].index: 65536 is outside"},
        {"maketexts", R"({"texts": [{"id": "A", "index": "one"}]})", "a whole number was expected"},
        {"makestates", R"({"machines": []})", "at least one machine"},
        {"makestates",
         R"({"machines": [{"name": "m", "states": [{"name": "a",
             "transitions": [{"event": 1, "target": "b"}]}]}]})",
         "machines[0].states[0].transitions[0].target: no state named \"b\""},
        {"makestates",
         R"({"machines": [{"name": "m", "states": [{"name": "a", "params": {"p": {"fixed": 0.1}}}]}]})",
         "machines[0].states[0].params.p: not a fixed-point number"},
        {"makestates",
         R"({"machines": [{"name": "m", "states": [{"name": "a", "transitions": [{"kind": "soon"}]}]}]})",
         "transitions[0].kind"},
        {"makedevconfig", R"({"slots": {"30": "x"}})",
         "slots.30: a whole number from 0 to 29 was expected"},
        {"makedevconfig", R"({"model": ")" + std::string(120, 'm') + R"("})",
         "model: longer than 99 characters"},
        {"makedevconfig", R"({"colour": "red"})", "unknown key \"colour\""},
        {"makeeventparams", R"({"events": {"12": ["a;b"]}})", "events.12: the parameter name"},
        {"makeeventparams", R"({"events": {"x1": ["a"]}})",
         "events.x1: a whole number from 0 to 2147483647"},
        {"makeeventparams", R"({"events": {"12": "a"}})", "events.12: a list of names"},
        {"maketexture", R"({"container": "bmp", "format": "DXT1", "width": 4, "height": 4})",
         "container: \"dds\", \"atc\", \"pvr\" or \"tga\" was expected"},
        {"maketexture", R"({"container": "dds", "format": "ETC1", "width": 4, "height": 4})",
         "format: \"ETC1\" is no DDS format"},
        {"maketexture", R"({"container": "pvr", "format": "L8", "width": 4, "height": 4,
             "levels": ["#FF0000", "red"]})",
         "levels[1]: a colour"},
        {"maketexture", R"({"container": "pvr", "format": "L8", "width": 4, "height": 4,
             "faces": [["#000000"]]})",
         "faces: six lists"},
        {"maketexture", R"({"container": "atc", "format": "ATC_RGB", "width": 4, "height": 4097})",
         "height: 4097 is outside"},
        {"makelock", R"({"puzzles": []})", "puzzles: at least one puzzle"},
        {"makelock", R"({"puzzles": [[[0, 2, 4, "h", "key"]]]})", "puzzles[0][0][2]: 4 is outside"},
        {"makelock", R"({"puzzles": [[[0, 2, 2, "d"]]]})", "puzzles[0][0][3]: \"h\" or \"v\""},
        {"makelock", R"({"puzzles": [[[5, 2, 2, "h"]]]})", "set 1 does not read back"},
        {"makelayout", R"({"files": {"a.level": [{"type": "skipped", "repeat": 0}]}})",
         "files.a.level[0].repeat: 0 is outside"},
        {"makelayout", R"({"files": {"a.level": [{"type": "skipped", "repeat": 1001}]}})",
         "files.a.level[0].repeat: 1001 is outside"},
        {"makelayout",
         R"({"files": {"a.level": [{"type": "button", "repeat": 2, "words": {"width": 1}}]}})",
         "files.a.level[0].words.width: no such word"},
        {"makesave", R"({"achievements": {"unlocked": [0, 76]}})",
         "achievements.unlocked[1]: 76 is outside"},
        {"makesave", R"({"achievements": {"unlocked": 3}})",
         "achievements.unlocked: a list of achievement numbers"},
        {"makesave", R"({"achievements": {}})", "unlocked"},
    };
    for (const auto& c : cases) {
        // A new directory for each row keeps the files of one run from being seen by the next.
        TempDir dir;
        const ToolRun run = RunTool(dir, c.tool, c.source);
        EXPECT_NE(run.status, 0) << c.tool << " " << c.source;
        // The message is searched for as a substring, so a row may give only the telling part,
        // such as "transitions[0].kind". Failures here do not stop the loop, and the printed
        // source tells which row failed.
        EXPECT_NE(run.errors.find(c.message), std::string::npos)
            << c.tool << " " << c.source << "\n"
            << run.errors;
    }
}

// Each tool runs twice: first without arguments, then with a source path that was never written.
// Only the exit status counts, so both output streams are discarded.
TEST(ContentTools, AWrongCommandLineOrAMissingSourceFails) {
    for (const char* tool : {"maketexts", "makestates", "makedevconfig", "makeeventparams",
                             "maketexture", "makelock"}) {
        TempDir dir;
        const std::string path = std::string(TARNWICK_TOOLS_DIR) + "/" + tool;
        EXPECT_NE(std::system((path + " >/dev/null 2>&1").c_str()), 0) << tool;
        EXPECT_NE(std::system((path + " " + dir.File("missing.json") + " " + dir.File("out") +
                               " >/dev/null 2>&1")
                                  .c_str()),
                  0)
            << tool;
    }
}

// A repeated record is written that many times, each copy with the record's words, so that the
// records after it keep their numbers.
TEST(ContentTools, ARepeatedLayoutRecordKeepsTheNumbersOfTheRecordsAfterIt) {
    // The repeats expand into seven records: the panel is 0, the skipped ones are 1 to 3, the
    // buttons are 4 and 5, and the sprite is 6.
    TempDir dir;
    const ToolRun run = RunTool(dir, "makelayout", R"({"files": {"a.level": [
        {"type": "panel", "words": {"width": 100, "height": 50}},
        {"type": "skipped", "repeat": 3},
        {"type": "button", "repeat": 2, "words": {"text": 7}},
        {"type": "sprite", "x": 12}]}})");
    ASSERT_EQ(run.status, 0) << run.errors;
    DataPack pack;
    ASSERT_TRUE(pack.Open(dir.File("out")));
    // The source names the file "a.level", but the entry is looked up in capitals.
    MemLinkStream* stream = pack.OpenEntry(pack.FindEntry("A.LEVEL"));
    ASSERT_NE(stream, nullptr);
    InterfaceLevel level;
    // Parsing has to happen while the entry is open; the checks after CloseEntry read from level,
    // not from the stream.
    ASSERT_TRUE(level.Parse(*stream));
    pack.CloseEntry();
    const int16_t types[] = {InterfaceLevel::ScrollPanelRecord, InterfaceLevel::SkippedRecord,
                             InterfaceLevel::SkippedRecord,     InterfaceLevel::SkippedRecord,
                             InterfaceLevel::ButtonRecord,      InterfaceLevel::ButtonRecord,
                             InterfaceLevel::SpriteRecord};
    // This must stop the test on a mismatch, because the loop below uses the record number as an
    // index into types.
    ASSERT_EQ(level.GetRecordCount(), int32_t(std::size(types)));
    for (int32_t r = 0; r < level.GetRecordCount(); ++r) EXPECT_EQ(level.GetType(r), types[r]) << r;
    // The word's position is asked of the writer by name, so the test does not depend on the
    // record's word order. Both copies of the button must carry the 7.
    const int32_t text = LayoutWriter::WordIndex(InterfaceLevel::ButtonRecord, "text");
    EXPECT_EQ(level.GetWord(4, text), 7);
    EXPECT_EQ(level.GetWord(5, text), 7);
    // The source's x of 12 reads back as 6, half the written number.
    EXPECT_FLOAT_EQ(level.GetX(6), 6.0f);
}

// The achievements file makesave writes is the one the game loads: the listed ones unlocked,
// the others locked.
TEST(ContentTools, AnAchievementsSaveLoadsWithItsUnlockedAchievements) {
    TempDir dir;
    // Load is given only the directory, so the tool's output must carry the file name that the
    // game looks for.
    const ToolRun run = RunTool(dir, "makesave", R"({"achievements": {"unlocked": [0, 2, 75]}})",
                                AchievementManager::FileName);
    ASSERT_EQ(run.status, 0) << run.errors;
    AchievementManager achievements;
    achievements.Load(dir.Path());
    // Going through every number, not just the three listed, also catches an achievement that was
    // unlocked by mistake.
    for (int32_t n = 0; n < AchievementManager::Count; ++n)
        EXPECT_EQ(achievements.IsUnlocked(n), n == 0 || n == 2 || n == 75) << n;
}
