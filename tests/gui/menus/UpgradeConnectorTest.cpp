// The upgrade grid's connectors: the pieces of straight and turning walks against tables
// worked out by hand, the walk round a cell in the way, a walk that never arrives, and which
// connectors of a grid are met.
#include "gui/menus/UpgradeConnector.h"

#include "game/combat/WeaponDef.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <tuple>
#include <vector>

namespace {

using namespace upgrade_connector;

constexpr int32_t W = 20, H = 20;

std::vector<ConnectorPiece> WalkOf(const std::vector<CellRect>& cells, int32_t from, int32_t to,
                                   bool unmet, int32_t w = W, int32_t h = H) {
    std::vector<ConnectorPiece> out;
    Walk(cells, from, to, w, h, Step, unmet, 2, out);
    return out;
}

TEST(UpgradeConnector, StraightWalksMatchTheHandMadeTables) {
    // Along a row: right from beside the source, a last step down into the target.
    const std::vector<CellRect> row{{0, 0, W, H}, {40, 0, W, H}};
    EXPECT_EQ(WalkOf(row, 0, 1, false), (std::vector<ConnectorPiece>{{RowFrame, 20, 8},
                                                                     {RowFrame, 25, 8},
                                                                     {RowFrame, 30, 8},
                                                                     {RowFrame, 35, 8},
                                                                     {LeftLowerFrame, 40, 8}}));
    // Unmet: the pieces 10 frames lower, and the arrow of the last move in place of the last.
    EXPECT_EQ(WalkOf(row, 0, 1, true), (std::vector<ConnectorPiece>{{RowFrame - 10, 20, 8},
                                                                    {RowFrame - 10, 25, 8},
                                                                    {RowFrame - 10, 30, 8},
                                                                    {RowFrame - 10, 35, 8},
                                                                    {ArrowRight, 40, 8}}));
    // Down a column.
    const std::vector<CellRect> column{{0, 0, W, H}, {0, 40, W, H}};
    EXPECT_EQ(WalkOf(column, 0, 1, false), (std::vector<ConnectorPiece>{{ColumnFrame, 10, 20},
                                                                        {ColumnFrame, 10, 25},
                                                                        {ColumnFrame, 10, 30},
                                                                        {ColumnFrame, 10, 35},
                                                                        {ColumnFrame, 10, 40}}));
    EXPECT_EQ(WalkOf(column, 0, 1, true).back(), (ConnectorPiece{ArrowDown, 10, 40}));
    // Up a column: from above the lower cell.
    EXPECT_EQ(WalkOf(column, 1, 0, true).back().frame, ArrowUp);
    // Leftward along a row the walk turns down at the target's right edge before it can
    // arrive: such a connector is cut at the step limit.
    const std::vector<CellRect> back{{40, 0, W, H}, {0, 0, W, H}};
    auto left = WalkOf(back, 0, 1, true);
    ASSERT_EQ(left.size(), static_cast<size_t>(StepLimit));
    EXPECT_EQ(left.front(), (ConnectorPiece{RowFrame - 10, 40, 10}));
    EXPECT_TRUE(left.back().scaled);
}

TEST(UpgradeConnector, DiagonalWalkTurnsOnceWithACorner) {
    // Down from below the source, then right along the target's row into it.
    const std::vector<CellRect> cells{{0, 0, W, H}, {40, 40, W, H}};
    auto pieces = WalkOf(cells, 0, 1, false);
    ASSERT_GE(pieces.size(), 3u);
    EXPECT_EQ(pieces.front(), (ConnectorPiece{ColumnFrame, 8, 20}));
    int corners = 0;
    for (const auto& p : pieces) corners += p.frame >= RightLowerFrame && p.frame <= LeftUpperFrame;
    EXPECT_GE(corners, 1);
    const auto& last = pieces.back();
    EXPECT_GE(last.x, 40 - Step);
    EXPECT_GE(last.y, 40 - Step);
}

TEST(UpgradeConnector, WalkGoesRoundACellInTheWay) {
    const std::vector<CellRect> cells{{0, 0, W, H}, {80, 0, W, H}, {40, 0, W, H}};
    auto pieces = WalkOf(cells, 0, 1, false);
    ASSERT_GT(pieces.size(), 2u);
    ASSERT_LT(pieces.size(), static_cast<size_t>(StepLimit - 1));
    for (size_t i = 0; i < pieces.size(); ++i) {
        const auto& p = pieces[i];
        EXPECT_FALSE(p.x > 40 && p.x < 60 && p.y > 0 && p.y < 20) << "piece " << i << " in the way";
        if (i > 0) { // one axis-aligned step at a time
            int dx = p.x - pieces[i - 1].x, dy = p.y - pieces[i - 1].y;
            EXPECT_TRUE((dx == 0) != (dy == 0)) << "piece " << i;
            EXPECT_EQ(std::abs(dx) + std::abs(dy), Step) << "piece " << i;
        }
    }
    EXPECT_GE(pieces.back().x, 80 - Step);
    EXPECT_LE(pieces.back().x, 100);
}

TEST(UpgradeConnector, AWalkThatNeverArrivesStopsAtTheStepLimit) {
    // A target frame of no size can never be reached: 99 pieces, then the cut piece at the
    // point times the GUI scale.
    const std::vector<CellRect> cells{{0, 0, W, H}, {200, 0, W, H}};
    auto pieces = WalkOf(cells, 0, 1, false, 0, 0);
    ASSERT_EQ(pieces.size(), static_cast<size_t>(StepLimit));
    const auto& last = pieces.back();
    EXPECT_TRUE(last.scaled);
    EXPECT_EQ(last.frame, CutFrame);
    // Its walk went round the source, right to the target's column, then up past it: the cut
    // point is one more step up from the last piece.
    const auto& before = pieces[StepLimit - 2];
    EXPECT_EQ(before.x, 200);
    EXPECT_EQ(before.y, pieces[StepLimit - 3].y - Step);
    EXPECT_EQ(last.x, 2 * before.x);
    EXPECT_EQ(last.y, 2 * (before.y - Step));
    for (int32_t i = 0; i + 1 < StepLimit; ++i) EXPECT_FALSE(pieces[i].scaled);
}

TEST(UpgradeConnector, HostileIndicesAndStepAddNothing) {
    const std::vector<CellRect> cells{{0, 0, W, H}, {40, 0, W, H}};
    for (auto [from, to, step] : {std::tuple{-1, 1, 5}, {0, 2, 5}, {2, 0, 5}, {0, 1, 0}}) {
        std::vector<ConnectorPiece> out;
        Walk(cells, from, to, W, H, step, false, 1, out);
        EXPECT_TRUE(out.empty()) << from << " " << to << " " << step;
    }
}

// A grid of 4 rows of 5 cells, 30 units apart.
std::vector<CellRect> Grid() {
    std::vector<CellRect> cells;
    for (int32_t k = 0; k < 4; ++k)
        for (int32_t l = 0; l < 5; ++l) cells.push_back({l * 30, k * 30, W, H});
    return cells;
}

int32_t Arrows(const std::vector<ConnectorPiece>& pieces) {
    int32_t n = 0;
    for (const auto& p : pieces) n += p.frame >= ArrowUp && p.frame <= ArrowLeft;
    return n;
}

TEST(UpgradeConnector, GridConnectorsAreMetWhenTheirSourceIsOwned) {
    WeaponDef def;
    def.weaponType = 1;
    def.upgradeRequirements[1][0] = {1};      // fire rate 1 needs damage 2
    def.upgradeRequirements[3][2] = {16};     // beside the row's own connector from cell 16
    def.upgradeRequirements[2][0] = {25, -3}; // outside the grid: no connector
    const int32_t levels[4] = {2, 0, 0, 1};
    std::vector<ConnectorPiece> out;
    WalkGrid(def, levels, Grid(), W, H, 1, out);
    // 16 connectors along the rows and 2 from requirements; the unmet ones end in an arrow.
    // Met: the damage row's first two (cells 0 and 1 owned), the clip row's first (cell 15
    // owned) and the requirement from cell 1; the one from cell 16 is not.
    EXPECT_EQ(Arrows(out), 18 - 4);

    // A blade has one row: its requirements into the other rows draw nothing.
    def.weaponType = WeaponDef::BladeType;
    out.clear();
    WalkGrid(def, levels, Grid(), W, H, 1, out);
    EXPECT_EQ(Arrows(out), 2); // cells 2 to 4 of the damage row unmet
    for (const auto& p : out) EXPECT_LT(p.y, 30);
}

TEST(UpgradeConnector, GridWithTooFewCellsSkipsTheMissingOnes) {
    WeaponDef def;
    def.weaponType = 1;
    def.upgradeRequirements[0][1] = {19};
    const int32_t levels[4] = {};
    auto cells = Grid();
    cells.resize(3);
    std::vector<ConnectorPiece> out;
    WalkGrid(def, levels, cells, W, H, 1, out);
    EXPECT_EQ(Arrows(out), 2); // cells 0 to 1 and 1 to 2
}

} // namespace
