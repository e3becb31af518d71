/*
 * Draws a race's name tags, countdown figure and standings, and compares the recorded output with
 * expected values. The fixture writes a layout pack and a text pack to a temporary directory,
 * loads both, and installs two small sprites before a test runs. Drawing leaves its traces in two
 * places: strings in the text renderer and sprites in the paint log, so the tests read both. The
 * race holds bare pointers to characters that the fixture deletes, so a test that fields racers
 * must empty the race's lists before it ends.
 */
#include "engine/core/TextTable.h"
#include "game/ai/Npc.h"
#include "game/characters/Player.h"
#include "game/objects/RaceDef.h"
#include "game/objects/camera/CameraManager.h"
#include "gui/GuiLevel.h"
#include "gui/GuiLevelManager.h"
#include "gui/SpritePaintLog.h"
#include "gui/TextRenderer.h"
#include "tests/gui/SpriteBankBed.h"
#include "tests/scene/graph/SquareLens.h"
#include "tests/support/TempDir.h"
#include "tools/lib/DataPackWriter.h"
#include "tools/lib/LayoutWriter.h"
#include "tools/lib/TextPackWriter.h"
#include "world/World.h"

#include <memory>
#include <string>
#include <vector>

namespace race_hud {

constexpr int32_t StartText = 605;
// Names: racers 10.., their mounts 20.., the player 30.
constexpr int32_t FirstRacerName = 10;
constexpr int32_t PlayerName = 30;
// Must exceed 207, the highest frame number the tests expect to see painted.
constexpr int32_t FrameCount = 210;
// Every frame of sprite 2 has one 8 x 40 rect: rows 20 apart.
constexpr uint16_t RowHeight = 40;
// Half of RowHeight, since the HUD draws at half scale: 40 * 0.5 = 20.
constexpr int32_t RowStep = 20;
// Record 37 of layout 0 at (200, 100) layout units; record 15 of layout 1 at (60, 40), word 5
// 100: rows centred on x 80, the first at y 20 + 10.
constexpr int16_t CountdownX = 200, CountdownY = 100;
constexpr int16_t RankingX = 60, RankingY = 40, RankingWord5 = 100;

// Fills a layout with sprite records that are zero in place and word 5, except the one at index
// special. The others only pad the list so that the wanted record gets its index: 38 records with
// special 37 make it the last one.
std::vector<uint8_t> Layout(int32_t records, int32_t special, int16_t x, int16_t y, int16_t w5) {
    LayoutWriter writer;
    for (int32_t r = 0; r < records; ++r) {
        const bool it = r == special;
        const size_t at = writer.Add(GuiLevel::SpriteRecordType, it ? x : 0, it ? y : 0);
        writer.SetWord(at, GuiLevel::SpriteWord, it ? w5 : 0);
        writer.SetWord(at, GuiLevel::FrameWord, 0);
        writer.SetWord(at, GuiLevel::AnimWord, -1);
        writer.SetWord(at, GuiLevel::VisibleWord, 0);
        writer.SetWord(at, GuiLevel::TextureWord, -1);
        writer.SetWord(at, GuiLevel::TweenWord, GuiLevel::NoTween);
        writer.SetWord(at, GuiLevel::AlphaWord, 255);
    }
    return writer.Build();
}

// Pushes one rect for each frame and sets that frame's rectCount to 1, so rects and frames stay
// equal in number. The rect is 40 high although the module is 8 x 8, so a row step of 20 can only
// come from the rect.
SpriteDescription RowFrames() {
    SpriteDescription sprite;
    sprite.AddModule(0, 0, 8, 8);
    sprite.withRects = true;
    for (int32_t i = 0; i < FrameCount; ++i) {
        sprite.rects.push_back({0, 0, 8, RowHeight});
        sprite.AddFrame({{0, 0, 0, 0}});
        sprite.frames.back().rectCount = 1;
    }
    return sprite;
}

class RaceHudTest : public SpriteBankBed {
protected:
    // Each pack has to be saved before it is loaded, and the table needs its pack name before
    // Load. A failed assertion ends the set-up at once, and the test body is then skipped.
    void SetUp() override {
        ASSERT_TRUE(bed.IsValid()) << bed.Error();
        Install(1, PlainFrames(FrameCount, 8, 8));
        Install(2, RowFrames());
        LoadBank(2);
        DataPackWriter pack;
        pack.Add("gui_level1.level", Layout(38, 37, CountdownX, CountdownY, 0));
        pack.Add("gui_level2.level", Layout(16, 15, RankingX, RankingY, RankingWord5));
        ASSERT_TRUE(pack.Save(dir.File("gui")));
        ASSERT_TRUE(layouts.Load(dir.File("gui").c_str()));
        TextPackWriter names(1);
        names.SetText(0, StartText, "GO");
        // Ids follow the racer's index: racer 2 is text 12, "R2", and its mount text 22, "M2".
        for (int32_t i = 0; i < 4; ++i) {
            names.SetText(0, uint16_t(FirstRacerName + i), std::string{'R', char('0' + i)});
            names.SetText(0, uint16_t(FirstRacerName + 10 + i), std::string{'M', char('0' + i)});
        }
        names.SetText(0, PlayerName, "Me");
        ASSERT_TRUE(names.Save(dir.File("texts")));
        table.SetPackName(PooledString(dir.File("texts").c_str()));
        ASSERT_TRUE(table.Load(0));
        player.nameTextId = PlayerName;
        world.SetPlayer(&player);
        SetSpritePaintLog(&paints);
    }
    void TearDown() override {
        // The log points at a member of this fixture, so it is detached before that vector is
        // destroyed.
        SetSpritePaintLog(nullptr);
        world.SetPlayer(nullptr);
        for (Npc* npc : npcs) delete npc;
        SpriteBankBed::TearDown();
    }
    // Makes a racer without a mount and enters it in the race. The npcs list owns it; the race
    // gets a plain pointer. Call order sets the index, and with it the name.
    Npc* Racer(int32_t i) {
        auto* npc = new Npc();
        npc->nameTextId = FirstRacerName + i;
        npcs.push_back(npc);
        race.racers.push_back({npc, nullptr});
        return npc;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& t : text.GetDrawnTexts()) out.push_back(t.text);
        return out;
    }

    TempDir dir;
    GuiLevelManager layouts;
    TextTable table;
    TextRenderer text;
    World world;
    Player player;
    RaceDef race;
    std::vector<Npc*> npcs;
    std::vector<SpritePaint> paints;
};

// The camera at the origin looks along -y: a racer behind it gets no tag, the others and the
// player do, their name above their mount's at half the sprite's scale.
TEST_F(RaceHudTest, NameTagsForEveryRacerInViewAndThePlayer) {
    CameraNode node{Vec3{0.0f, 0.0f, 0.0f}, Quat{}};
    SetSquareLens(node, 1.0f, 100.0f);
    CameraManager cameras(&node);
    node.Update();
    ScreenPoint probe;
    // Proves first that the lens projects a point along -y; otherwise a missing tag could be the
    // camera's doing.
    ASSERT_TRUE(node.WorldToScreen(Vec3{0, -10, 0}, probe));
    Npc* ahead = Racer(0);
    Npc* behind = Racer(1);
    ahead->SetTransform({0, -10, -3}, Entity::IdentityRotation, Entity::UnitScale);
    behind->SetTransform({0, 10, -3}, Entity::IdentityRotation, Entity::UnitScale);
    player.SetTransform({-2, -20, -3}, Entity::IdentityRotation, Entity::UnitScale);
    race.DrawRacerNames();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"R0", "", "Me", ""}))
        << "no mount: an empty second line";
    // One sprite per tag but two strings per tag, so two tags give 2 paints and 4 texts.
    ASSERT_EQ(paints.size(), 2u);
    for (const SpritePaint& p : paints) {
        EXPECT_EQ(p.frame, 207);
        EXPECT_FLOAT_EQ(p.scaleX, 0.5f);
    }
    const auto& drawn = text.GetDrawnTexts();
    EXPECT_EQ(drawn[0].y, drawn[1].y - 20);
    EXPECT_EQ(drawn[0].shadow, 1);
    EXPECT_EQ(drawn[1].shadow, 0);
    EXPECT_EQ(drawn[1].x, int32_t(paints[0].x));
    // Looking along -y with z up, right is towards -x: the player's x of -2 lands to the right of
    // the racer's 0. Index 2 is the player's name, after the racer's two strings.
    EXPECT_GT(drawn[2].x, drawn[0].x) << "the player stands to the camera's right";
    // TearDown deletes the racers while the race still exists, so its pointers to them go first.
    race.racers.clear();
}

// The figure is the whole seconds left and f the milliseconds beyond them: 3999 gives "3" with f =
// 999. At exactly 1000 the start text has already replaced the "1", still clear because f is 0.
TEST_F(RaceHudTest, TheCountdownFigureGrowsAndFadesWithinEachSecond) {
    struct Case {
        int32_t ms;
        const char* shown;
        int32_t alpha;
    } cases[] = {
        // t = 3.33 - f / 300: at f = 999 about 0, opaque; at f = 1 nearly 3.33, almost clear.
        {3999, "3", 254}, {3001, "3", 0}, {1001, "1", 0}, {1000, "GO", 0}, {999, "GO", 254},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        text.ClearDrawnTexts();
        RaceDef::DrawCountdownText(c.ms);
        ASSERT_EQ(text.GetDrawnTexts().size(), 1u);
        const TextRenderer::DrawnText& drawn = text.GetDrawnTexts().front();
        EXPECT_EQ(drawn.text, c.shown);
        // The tolerance of 1 absorbs rounding, so 254 also accepts a full 255.
        EXPECT_NEAR(drawn.alpha, c.alpha, 1);
        EXPECT_EQ(drawn.x, CountdownX / 2);
        EXPECT_EQ(drawn.y, CountdownY / 2);
        EXPECT_EQ(drawn.anchor, 3);
        EXPECT_EQ(text.GetFont(1)->GetAlpha(), Font::OpaqueAlpha) << "restored";
    }
    text.ClearDrawnTexts();
    // Zero and negative times draw nothing, not even the start text.
    RaceDef::DrawCountdownText(0);
    RaceDef::DrawCountdownText(-40);
    EXPECT_TRUE(text.GetDrawnTexts().empty());
}

TEST_F(RaceHudTest, StandingsListArrivalsThePlayerAndTheRunningRacers) {
    struct Case {
        const char* name;
        int32_t arrived;
        // Counts from 0 and includes arrivals: with two racers home, rank 2 is the third row.
        uint32_t playerRank;
        bool playerHome;
        std::vector<std::string> rows;
        int32_t playerColour;
    } cases[] = {
        {"two home, the player third", 2, 2, false, {"R0", "R1", "Me", "R2", "R3"}, 4},
        {"the player leads", 0, 0, false, {"Me", "R0", "R1", "R2", "R3"}, 5},
        // Home second: the player's arrival is its row, and no racer is lost or repeated.
        {"the player home second", 1, 1, true, {"R0", "Me", "R1", "R2", "R3"}, 4},
        // A racer nearer the last point was counted ahead when the player got home first.
        {"the player home first", 0, 1, true, {"Me", "R0", "R1", "R2", "R3"}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case builds a new field, so the last one's racers are freed and each list that
        // named them is emptied before the race is used again.
        for (Npc* npc : npcs) delete npc;
        npcs.clear();
        race.racers.clear();
        race.arrivals.clear();
        race.runningRacers.clear();
        race.path = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};
        for (int32_t i = 0; i < 4; ++i) {
            Npc* npc = Racer(i);
            if (i < c.arrived)
                race.arrivals.push_back(npc);
            else
                race.runningRacers.push_back(npc);
        }
        // Added after the racers that are home, so c.arrived is also the player's index among the
        // arrivals.
        if (c.playerHome) race.arrivals.push_back(&player);
        race.playerRank = c.playerRank;
        // The path has 3 points: index 3 is past the end, meaning home, while 2 still heads for
        // the last point.
        race.playerPathIndex = c.playerHome ? 3 : 2;
        text.ClearDrawnTexts();
        paints.clear();
        race.DrawRanking();
        std::vector<std::string> rows, places;
        // Both start at values no row should give: -2 shows that no player row was found, and a
        // negative y skips the step check on the first row.
        int32_t colour = -2, y = -1;
        for (const auto& t : text.GetDrawnTexts()) {
            // Font 1 carries the place numbers; the remaining texts are the rows with the names.
            if (t.font == 1) {
                places.push_back(t.text);
                continue;
            }
            // A row's text may go on after a line break, and only its first line, the name, is
            // compared.
            rows.push_back(t.text.substr(0, t.text.find('\n')));
            EXPECT_EQ(t.anchor, 2 | 8);
            if (y >= 0) {
                EXPECT_EQ(t.y - y, RowStep);
            }
            y = t.y;
            if (rows.back() == "Me") colour = t.colour;
        }
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(places, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
        EXPECT_EQ(colour, c.playerColour);
        EXPECT_EQ(text.GetFont(3)->GetColor(), 0) << "back to the plain colour";
        ASSERT_EQ(paints.size(), 5u);
        for (size_t r = 0; r < paints.size(); ++r) {
            EXPECT_EQ(paints[r].frame, c.rows[r] == "Me" ? 106 : 107) << r;
            EXPECT_FLOAT_EQ(paints[r].x, 0.5f * float(RankingX + RankingWord5));
        }
        // Half the record's y plus half a row: 20 + 10 = 30, the middle of the first row.
        EXPECT_FLOAT_EQ(paints[0].y, 0.5f * RankingY + 0.5f * RowStep);
    }
    race.racers.clear();
    race.arrivals.clear();
    race.runningRacers.clear();
}

} // namespace race_hud
