#include "gui/hud/GuiPuzzleBoard.h"
#include "engine/core/DataReader.h"
#include "engine/core/MemoryStream.h"
#include "gui/PuzzleSet.h"
#include "gui/SpritePaintLog.h"
#include "gui/TouchManager.h"
#include "gui/menus/MenuServices.h"
#include "gui/menus/Popup.h"
#include "sound/SoundManager.h"
#include "tests/gui/SpriteBankBed.h"
#include "tests/support/PlayedSounds.h"
#include "tests/support/TempDir.h"
#include "tools/lib/PuzzleSetWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace {

// Hands the board its settings from plain fields that a test may change before starting a puzzle,
// and records what the board reports back. The settings are returned by copy, so a change takes
// effect only when the board asks again.
class PuzzleServices : public MenuServices {
public:
    LockPuzzleSettings GetLockPuzzleSettings() const override { return settings; }
    void SetLockPuzzleSolved(bool on) override { solved = on; }
    // The exchange clears the flag as it reads it, so one interruption is reported once.
    bool TakeLockPuzzleInterruption() override { return std::exchange(interrupted, false); }

    LockPuzzleSettings settings{0, 0, 10};
    // Starts as true so that a false value after a start proves the board itself reset it.
    bool solved = true;
    bool interrupted = false;
};

// Goes through a real pack file, so writer, pack and reader are exercised together. The table is
// loaded in the return statement, while the temporary directory is still in scope.
std::vector<PuzzleSet> ReadSets(const std::vector<PuzzleSetDescription>& sets) {
    TempDir dir;
    const std::string pack = dir.File("mglock");
    EXPECT_TRUE(BuildPuzzlePack(sets).Save(pack));
    return PuzzleData::LoadTable(pack.c_str());
}

// Reads one set straight from memory without a pack around it, which lets a test cut or alter
// single bytes. The result tells whether the set was accepted.
bool ReadBytes(const std::vector<uint8_t>& bytes, PuzzleSet& set) {
    MemoryStream stream(bytes.data(), uint32_t(bytes.size()), "moves.data");
    stream.Open();
    DataReader reader(stream, "moves.data");
    return PuzzleData::ReadSet(reader, set);
}

// A set whose 20 puzzles are all the same, so that the random pick does not matter.
PuzzleSetDescription SameEverywhere(const std::vector<PuzzleBlockValues>& blocks) {
    PuzzleSetDescription set;
    for (std::vector<PuzzleBlockValues>& puzzle : set.puzzles) puzzle = blocks;
    return set;
}

TEST(PuzzleSetTest, ThePackIsReadInFileOrderIntoEightySets) {
    PuzzleSetDescription first = SameEverywhere({});
    // Only puzzle 4 of the first set gets blocks; its neighbours stay empty, so a reader that
    // slips by one puzzle is noticed. The values are column, row, length, horizontal and key.
    first.puzzles[4] = {{1, 2, 3, true, false}, {5, 0, 2, false, false}};
    const std::vector<PuzzleSet> table = ReadSets({first, SameEverywhere(SamplePuzzle())});
    ASSERT_EQ(table.size(), size_t(PuzzleData::SetCount));
    const std::vector<PuzzleBlock>& blocks = table[0].puzzles[4].blocks;
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].column, 1);
    EXPECT_EQ(blocks[0].row, 2);
    EXPECT_EQ(blocks[0].length, 3);
    EXPECT_TRUE(blocks[0].horizontal);
    EXPECT_FALSE(blocks[0].key);
    EXPECT_EQ(blocks[1].column, 5);
    EXPECT_FALSE(blocks[1].horizontal);
    EXPECT_TRUE(table[0].puzzles[3].blocks.empty());
    // Entry 2 of the pack lands at index 1, and its last puzzle is checked to show that reading
    // reached the end of the set.
    EXPECT_EQ(table[1].puzzles[19].blocks.size(), 3u);
    EXPECT_TRUE(table[1].puzzles[19].blocks[0].key);
    // Sets the pack lacks stay empty.
    EXPECT_TRUE(table[79].puzzles[0].blocks.empty());
}

TEST(PuzzleSetTest, AByteCountOfNoWholeBlocksLosesItsRemainder) {
    // 12 bytes are 2 blocks; the two bytes after them are skipped and puzzle 3 starts 12 bytes on.
    PuzzleSetDescription set = SameEverywhere(SamplePuzzle());
    set.byteCountOverride[2] = 12;
    set.puzzles[1].clear();
    std::vector<uint8_t> bytes = BuildPuzzleSet(set);
    // The header takes 40 bytes, puzzle 0 takes 3 blocks of 5 bytes, and puzzle 1 takes none, so
    // puzzle 2 starts at byte 55. Removing bytes 67 to 69 leaves it the 12 bytes its overridden
    // count announces: two blocks and two bytes over.
    bytes.erase(bytes.begin() + 40 + 15 + 12, bytes.begin() + 40 + 15 + 15);

    PuzzleSet read;
    ASSERT_TRUE(ReadBytes(bytes, read));
    EXPECT_TRUE(read.puzzles[1].blocks.empty());
    ASSERT_EQ(read.puzzles[2].blocks.size(), 2u);
    EXPECT_EQ(read.puzzles[2].blocks[1].column, 3);
    ASSERT_EQ(read.puzzles[3].blocks.size(), 3u);
    EXPECT_TRUE(read.puzzles[3].blocks[0].key);
    // The last puzzle being right shows that the skipped remainder shifted nothing behind it.
    EXPECT_EQ(read.puzzles[19].blocks[2].row, 5);
}

TEST(PuzzleSetTest, ADamagedSetLeavesAllItsPuzzlesEmpty) {
    const std::vector<uint8_t> good = BuildPuzzleSet(SameEverywhere(SamplePuzzle()));
    // Appends one block to a single puzzle of an otherwise good set, so a rejection can only come
    // from that block.
    const auto withBlock = [](int32_t puzzle, PuzzleBlockValues block) {
        PuzzleSetDescription set = SameEverywhere(SamplePuzzle());
        set.puzzles[puzzle].push_back(block);
        return BuildPuzzleSet(set);
    };
    PuzzleSetDescription crowded = SameEverywhere(SamplePuzzle());
    crowded.puzzles[7].assign(26, {0, 0, 2, true, false});
    PuzzleSetDescription maxed = SameEverywhere(SamplePuzzle());
    // 25 blocks is the largest count accepted. They all lie on the same cells, so the reader is
    // expected to check each block against the board but not against the others.
    maxed.puzzles[7].assign(25, {0, 0, 2, true, false});
    PuzzleSetDescription bigHeader = SameEverywhere(SamplePuzzle());
    bigHeader.byteCountOverride[0] = 0xFFFF;

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool accepted;
    };
    std::vector<Case> cases = {
        {"whole", good, true},
        {"no header", {}, false},
        {"cut header", std::vector<uint8_t>(good.begin(), good.begin() + 39), false},
        {"cut inside a block", std::vector<uint8_t>(good.begin(), good.end() - 3), false},
        {"one byte too many", good, false},
        {"header beyond the file", BuildPuzzleSet(bigHeader), false},
        {"26 blocks", BuildPuzzleSet(crowded), false},
        {"25 blocks", BuildPuzzleSet(maxed), true},
        {"column 6", withBlock(19, {6, 0, 2, false, false}), false},
        {"row 6", withBlock(0, {0, 6, 2, true, false}), false},
        {"length 4", withBlock(4, {0, 0, 4, true, false}), false},
        {"length 1", withBlock(4, {0, 0, 1, false, false}), false},
        {"past the bottom", withBlock(4, {1, 4, 3, false, false}), false},
        {"past the right", withBlock(4, {4, 1, 3, true, false}), false},
        {"key at the right edge", withBlock(4, {5, 1, 2, true, true}), true},
    };
    // Index 4 is the "one byte too many" case; its bytes are a copy, so the good set stays as it
    // was. Inserting a case ahead of it means changing this index.
    cases[4].bytes.push_back(0);
    for (const Case& c : cases) {
        PuzzleSet read;
        // A block is put in beforehand so that a rejected read has to clear old contents, not
        // merely leave the set untouched.
        read.puzzles[0].blocks.resize(1);
        EXPECT_EQ(ReadBytes(c.bytes, read), c.accepted) << c.what;
        size_t blocks = 0;
        // An accepted set holds at least 60 blocks, 20 puzzles of 3. A rejected one must hold
        // none, even when the damage sits in its last puzzle and the earlier ones read well.
        for (const Puzzle& puzzle : read.puzzles) blocks += puzzle.blocks.size();
        if (c.accepted)
            EXPECT_GE(blocks, 60u) << c.what;
        else
            EXPECT_EQ(blocks, 0u) << c.what;
    }
}

TEST(PuzzleSetTest, AMissingOrDamagedEntryEmptiesOnlyItsSet) {
    // Entry 5 is missing; entries 9, 20, 33 and 80 are damaged each its own way.
    const std::map<int32_t, PuzzleSetDamage> damaged = {{9, PuzzleSetDamage::Cut},
                                                        {20, PuzzleSetDamage::Overlong},
                                                        {33, PuzzleSetDamage::OffTheBoard},
                                                        {80, PuzzleSetDamage::TooManyBlocks}};
    TempDir dir;
    const std::string pack = dir.File("mglock");
    DataPackWriter writer;
    const std::vector<uint8_t> good = BuildPuzzleSet(SameEverywhere(SamplePuzzle()));
    for (int32_t n = 1; n <= PuzzleData::SetCount; ++n) {
        // The keys count pack entries from 1 while the table counts from 0: leaving out entry 5
        // must empty table[4] and nothing else.
        if (n == 5) continue;
        const auto damage = damaged.find(n);
        writer.Add(std::to_string(n) + "_moves.data",
                   damage == damaged.end() ? good : BuildDamagedPuzzleSet(damage->second));
    }
    ASSERT_TRUE(writer.Save(pack));
    const std::vector<PuzzleSet> table = PuzzleData::LoadTable(pack.c_str());
    ASSERT_EQ(table.size(), size_t(PuzzleData::SetCount));
    for (int32_t n = 1; n <= PuzzleData::SetCount; ++n) {
        const bool empty = n == 5 || damaged.count(n) != 0;
        for (const Puzzle& puzzle : table[size_t(n - 1)].puzzles)
            EXPECT_EQ(puzzle.blocks.size(), empty ? 0u : 3u) << n;
    }
}

// A horizontal block needs column + length to be at most 6, and the key block may reach one cell
// further: column 5 with length 2 makes 7 and passes, length 3 makes 8 and fails. A vertical block
// has the same limit of 6 on row + length, and a vertical key block is refused.
TEST(PuzzleSetTest, OnlyBlocksOnTheBoardPassTheCheck) {
    struct Case {
        PuzzleBlock block;
        bool fits;
    };
    const Case cases[] = {
        {{4, 0, 2, true, false}, true},   {{5, 0, 2, true, false}, false},
        {{4, 5, 2, true, true}, true},    {{5, 5, 2, true, true}, true},
        {{5, 5, 3, true, true}, false},   {{0, 3, 3, false, false}, true},
        {{0, 4, 3, false, false}, false}, {{0, 0, 1, true, false}, false},
        {{0, 0, 4, true, false}, false},  {{-1, 0, 2, true, false}, false},
        {{0, 0, 2, false, true}, false},
    };
    for (const Case& c : cases) {
        Puzzle puzzle;
        puzzle.blocks.push_back(c.block);
        EXPECT_EQ(PuzzleData::CheckPuzzle(puzzle), c.fits)
            << "column " << c.block.column << " row " << c.block.row << " length " << c.block.length
            << (c.block.horizontal ? " horizontal" : " vertical") << (c.block.key ? " key" : "");
    }
}

// The board on a sprite whose cells are 40 units (20 on screen): cell (c, r) of a board placed
// at (100, 40, 240, 240) is centred at (170 + 20c, 110 + 20r); every block's touch box is its
// first cell.
class GuiPuzzleBoardTest : public SpriteBankBed {
protected:
    static constexpr int32_t StepMs = 40;

    void SetUp() override {
        ASSERT_TRUE(bed.IsValid()) << bed.Error();
        SpriteDescription sprite;
        sprite.AddModule(0, 0, 8, 8);
        sprite.withRects = true;
        // Frame 0 carries the 36 cell rectangles, row by row. They span -120 to 120, and at half
        // size the centre of cell (0, 0) falls 50 left of and above the board's centre (220, 160),
        // which gives (170, 110).
        for (int32_t row = 0; row < 6; ++row)
            for (int32_t column = 0; column < 6; ++column)
                sprite.rects.push_back(
                    {int16_t(-120 + 40 * column), int16_t(-120 + 40 * row), 40, 40});
        for (int32_t frame = 0; frame < 6; ++frame) {
            sprite.AddFrame({{0, 0, 0, 0}});
            // Each block frame has one rectangle, 20 either way from its origin, which is 10
            // either way on screen. The rectangles sit in one shared list, so they must be added
            // in frame order with counts that match.
            if (frame > 0) sprite.rects.push_back({-20, -20, 40, 40});
            sprite.frames.back().rectCount = frame == 0 ? 36 : 1;
        }
        Install(GuiPuzzleBoard::SpriteEntry, sprite);
        LoadBank(GuiPuzzleBoard::SpriteEntry);
        board.SetGeometry(100, 40, 240, 240);
        board.Init();
        auto owned = std::make_unique<PuzzleServices>();
        // The raw pointer is taken before ownership moves to MenuServices. It is for use within
        // the test body and must not be followed once TearDown has installed null.
        services = owned.get();
        MenuServices::Install(std::move(owned));
    }
    void TearDown() override {
        MenuServices::Install(nullptr);
        SpriteBankBed::TearDown();
    }
    // Both set bounds are 0 by default, so the one set written here is the one played. The table
    // is a temporary that ends with the call, so whatever the board needs later has to be in the
    // board itself.
    void Start(const std::vector<PuzzleBlockValues>& blocks, int32_t moveLimit = 10) {
        services->settings.moveLimit = moveLimit;
        board.StartPuzzle(ReadSets({SameEverywhere(blocks)}));
    }
    // Touches are updated first, so the board sees the events queued since the last step.
    void Step() {
        touches.Update();
        board.Update(StepMs, 0, 0);
    }
    static float CellX(int32_t column) { return 170 + 20.0f * float(column); }
    static float CellY(int32_t row) { return 110 + 20.0f * float(row); }
    // Presses a block's first cell, slides by (dx, dy) and lets go.
    void Slide(int32_t column, int32_t row, int32_t dx, int32_t dy) {
        const int32_t x = int32_t(CellX(column)), y = int32_t(CellY(row));
        touches.PushTouchDown(1, x, y);
        Step();
        touches.PushTouchMove(1, x + dx, y + dy);
        Step();
        touches.PushTouchUp(1, x + dx, y + dy);
        Step();
        // The drop is settled by the step right after the release; this further step lets touch
        // and board come to rest before the next press.
        Step();
    }
    int32_t Count(const char* sound) const {
        const std::vector<std::string>& labels = played.Labels();
        return int32_t(std::count(labels.begin(), labels.end(), std::string(sound)));
    }

    TouchManager touches;
    SoundManager sounds;
    PlayedSounds played{sounds};
    Popup popup;
    GuiPuzzleBoard board;
    PuzzleServices* services = nullptr;
};

TEST_F(GuiPuzzleBoardTest, StartPlacesTheBlocksAndMarksTheirCells) {
    Start(SamplePuzzle());
    EXPECT_FALSE(services->solved);
    EXPECT_FLOAT_EQ(board.GetCellSize(), 20);
    ASSERT_EQ(board.GetPieceCount(), 3);
    const PuzzlePiece& key = board.GetPiece(0);
    EXPECT_EQ(key.frame, 1);
    EXPECT_EQ(board.GetPiece(1).frame, 5);
    EXPECT_EQ(board.GetPiece(2).frame, 2);
    EXPECT_FLOAT_EQ(key.px, CellX(0));
    EXPECT_FLOAT_EQ(key.py, CellY(2));
    EXPECT_FLOAT_EQ(key.rect.left, CellX(0) - 10);
    EXPECT_FLOAT_EQ(key.rect.bottom, CellY(2) + 10);
    int32_t occupied = 0;
    for (int32_t c = 0; c < 6; ++c)
        for (int32_t r = 0; r < 6; ++r) occupied += board.IsOccupied(c, r) ? 1 : 0;
    // The key block covers 2 cells, the vertical block 3 and the last block 2. A sum of 7 also
    // shows that no two of them overlap.
    EXPECT_EQ(occupied, 7);
    EXPECT_TRUE(board.IsOccupied(3, 2));
    EXPECT_TRUE(board.IsOccupied(1, 5));
}

TEST_F(GuiPuzzleBoardTest, BadPuzzlesAndSetsGiveAnEmptyBoard) {
    for (const std::vector<PuzzleBlockValues>& blocks :
         {std::vector<PuzzleBlockValues>{}, std::vector<PuzzleBlockValues>{{5, 0, 2, true, false}},
          std::vector<PuzzleBlockValues>{{0, 0, 4, false, false}}}) {
        Start(blocks);
        EXPECT_EQ(board.GetPieceCount(), 0);
    }
    // The bounds are held to the last set, index 79, which this pack of one set lacks. The board
    // is therefore empty although the puzzle passed in is a good one.
    services->settings.setBoundA = 80;
    services->settings.setBoundB = 80;
    Start(SamplePuzzle());
    EXPECT_EQ(board.GetPieceCount(), 0);
    touches.PushTouchDown(1, int32_t(CellX(0)), int32_t(CellY(2)));
    Step();
    EXPECT_EQ(board.GetTouchState(), GuiPuzzleBoard::Idle);
}

TEST_F(GuiPuzzleBoardTest, TheSetIsDrawnFromTheLowerBoundUpToButNotTheUpper) {
    // Set s holds puzzles of 1 + s % 6 blocks, so the board's block count names the set.
    std::vector<PuzzleSetDescription> sets;
    for (int32_t s = 0; s < PuzzleData::SetCount; ++s) {
        std::vector<PuzzleBlockValues> blocks;
        // The blocks are stacked one to a row from row 0, and the board has six rows, hence the
        // remainder by 6.
        for (int32_t b = 0; b <= s % 6; ++b) blocks.push_back({0, b, 2, true, false});
        sets.push_back(SameEverywhere(blocks));
    }
    const std::vector<PuzzleSet> table = ReadSets(sets);
    services->settings.setBoundA = 3;
    services->settings.setBoundB = 6;
    std::set<int32_t> seen;
    for (int32_t i = 0; i < 200; ++i) {
        board.StartPuzzle(table);
        seen.insert(board.GetPieceCount());
    }
    // Sets 3, 4 and 5 give 4, 5 and 6 blocks. Had the upper bound been included, set 6 would have
    // added a board of 1 block.
    EXPECT_EQ(seen, (std::set<int32_t>{4, 5, 6}));
    // Equal bounds leave no range to draw from, and the set they name is used: set 5 gives 6
    // blocks.
    services->settings.setBoundA = services->settings.setBoundB = 5;
    for (int32_t i = 0; i < 20; ++i) {
        board.StartPuzzle(table);
        EXPECT_EQ(board.GetPieceCount(), 6);
    }
}

TEST_F(GuiPuzzleBoardTest, SetBoundsOutsideTheTableAreClampedToItsEnds) {
    PuzzleSetDescription last = SameEverywhere({{0, 2, 2, true, true}});
    // The first 79 sets have 3 blocks and only the last has 1, so the piece count tells which end
    // of the table was used.
    std::vector<PuzzleSetDescription> sets(PuzzleData::SetCount - 1,
                                           SameEverywhere(SamplePuzzle()));
    sets.push_back(last);
    const std::vector<PuzzleSet> table = ReadSets(sets);
    struct Case {
        int32_t a, b, pieces;
    };
    for (const Case& c :
         {Case{-7, -3, 3}, Case{80, 80, 1}, Case{500, 2000, 1}, Case{79, 79, 1}, Case{0, 0, 3}}) {
        services->settings.setBoundA = c.a;
        services->settings.setBoundB = c.b;
        board.StartPuzzle(table);
        EXPECT_EQ(board.GetPieceCount(), c.pieces) << c.a << ".." << c.b;
    }
}

TEST_F(GuiPuzzleBoardTest, TheDragStartsOnlyPastFiveUnits) {
    Start(SamplePuzzle());
    touches.PushTouchDown(1, int32_t(CellX(3)), int32_t(CellY(0)));
    Step();
    ASSERT_EQ(board.GetTouchState(), GuiPuzzleBoard::Pressed);
    EXPECT_EQ(board.GetSelected(), 1);
    // A move to the same point changes no distance, but gives the slot a move event before its
    // points are set by hand.
    touches.PushTouchMove(1, int32_t(CellX(3)), int32_t(CellY(0)));
    Step();
    // The slot's points are floats; a move of exactly 5 along the axis does not start the drag.
    TouchManager::Slot* slot = touches.FindTouchInRect(board.GetRect(), TouchManager::AnyState);
    ASSERT_NE(slot, nullptr);
    slot->curY = slot->downY + 5;
    board.HandleTouch();
    EXPECT_EQ(board.GetTouchState(), GuiPuzzleBoard::Pressed);
    EXPECT_EQ(Count(GuiPuzzleBoard::MoveSound), 0);
    slot->curY = slot->downY + 5.01f;
    board.HandleTouch();
    EXPECT_EQ(board.GetTouchState(), GuiPuzzleBoard::Dragged);
    EXPECT_EQ(Count(GuiPuzzleBoard::MoveSound), 1);
    // The offset is measured from the press point, not from where the drag began: 5.01 units over
    // a cell of 20 make about 0.25, with the 5 units of slack included.
    EXPECT_NEAR(board.GetPiece(1).offset, 5.01f / 20, 1e-5);
}

TEST_F(GuiPuzzleBoardTest, ASlideStopsAtTheFirstOccupiedCell) {
    // A vertical block with one free cell below it and then a horizontal block.
    Start({{0, 0, 2, false, false}, {0, 3, 2, true, false}, {4, 0, 2, true, true}});
    const int32_t x = int32_t(CellX(0)), y = int32_t(CellY(0));
    touches.PushTouchDown(1, x, y);
    Step();
    touches.PushTouchMove(1, x, y + 34); // 1.7 cells
    Step();
    EXPECT_FLOAT_EQ(board.GetPiece(0).offset, 1.0f);
    // While dragged, the drawing position follows the held offset.
    touches.PushTouchMove(1, x, y + 35);
    Step();
    EXPECT_FLOAT_EQ(board.GetPiece(0).offset, 1.0f);
    EXPECT_FLOAT_EQ(board.GetPiece(0).py, CellY(1));
    // Upward the board edge holds it at its cell.
    touches.PushTouchMove(1, x, y - 30);
    Step();
    EXPECT_FLOAT_EQ(board.GetPiece(0).offset, 0.0f);
    touches.PushTouchMove(1, x, y + 34);
    Step();
    touches.PushTouchUp(1, x, y + 34);
    Step();
    EXPECT_EQ(board.GetPiece(0).row, 1);
    EXPECT_EQ(board.moves, 1);
    // The drop moves the marks along with the block: it now covers rows 1 and 2, and row 0 is free
    // again.
    EXPECT_FALSE(board.IsOccupied(0, 0));
    EXPECT_TRUE(board.IsOccupied(0, 2));
    EXPECT_EQ(Count(GuiPuzzleBoard::DropSound), 1);
}

TEST_F(GuiPuzzleBoardTest, ADropRoundsToTheNearestCellAndOnlyAChangedCellIsAMove) {
    struct Case {
        float offset;
        int32_t column;
        int32_t moves;
    };
    // Half a cell away from the start rounds away from it; the block back on its cell counts
    // no move but still sounds.
    for (const Case& c :
         {Case{0.5f, 2, 1}, Case{0.49f, 1, 0}, Case{-0.5f, 0, 1}, Case{-0.49f, 1, 0}}) {
        // Each case starts afresh, which also sets the move count back to 0. The block at column 1
        // has room on both sides.
        Start({{1, 0, 2, true, false}, {4, 4, 2, true, true}});
        touches.PushTouchDown(1, int32_t(CellX(1)), int32_t(CellY(0)));
        Step();
        touches.PushTouchMove(1, int32_t(CellX(1)) + 10, int32_t(CellY(0)));
        Step();
        ASSERT_EQ(board.GetTouchState(), GuiPuzzleBoard::Dragged);
        TouchManager::Slot* slot = touches.FindTouchInRect(board.GetRect(), TouchManager::Move);
        ASSERT_NE(slot, nullptr);
        slot->curX = slot->downX + c.offset * 20;
        // The first call takes over the offset while the slot still counts as moving; only then is
        // the state set to Up, so that the second call drops the block from exactly that offset.
        board.HandleTouch();
        slot->state = TouchManager::Up;
        // The sound log runs on through all cases, so the count is compared with the one just
        // before the drop.
        const int32_t drops = Count(GuiPuzzleBoard::DropSound);
        board.HandleTouch();
        EXPECT_EQ(board.GetPiece(0).column, c.column) << c.offset;
        EXPECT_EQ(board.moves, c.moves) << c.offset;
        EXPECT_EQ(Count(GuiPuzzleBoard::DropSound), drops + 1);
        touches.Reset();
    }
}

TEST_F(GuiPuzzleBoardTest, TheKeyBlockLeavingTheBoardSolvesTheLock) {
    // Dropped with its column at 5, its second cell past the edge.
    Start(SamplePuzzle());
    // The vertical block covers rows 0 to 2 of column 3 and bars the key block's row 2. Sliding it
    // down 60 units, 3 cells, puts it on rows 3 to 5 and opens the way.
    Slide(3, 0, 0, 60);
    EXPECT_EQ(board.GetPiece(1).row, 3);
    EXPECT_FALSE(board.finished);
    Slide(0, 2, 100, 0);
    EXPECT_EQ(board.GetPiece(0).column, 5);
    EXPECT_TRUE(board.finished);
    EXPECT_TRUE(services->solved);
    EXPECT_EQ(Count(GuiPuzzleBoard::CompleteSound), 1);
    // Only the board's cells are marked: the key block's cell past the edge is not stored.
    EXPECT_TRUE(board.IsOccupied(5, 2));

    // Dragged so far that the cell two past the edge is examined: solved during the drag.
    Start({{4, 2, 2, true, true}});
    EXPECT_FALSE(services->solved);
    touches.PushTouchDown(1, int32_t(CellX(4)), int32_t(CellY(2)));
    Step();
    // 50 units are 2.5 cells. One cell on, the key block covers columns 5 and 6; two on, it would
    // reach column 7. The lock is solved without a release, and the offset is held at 1.
    touches.PushTouchMove(1, int32_t(CellX(4)) + 50, int32_t(CellY(2)));
    Step();
    EXPECT_EQ(board.GetTouchState(), GuiPuzzleBoard::Dragged);
    EXPECT_TRUE(board.finished);
    EXPECT_TRUE(services->solved);
    EXPECT_FLOAT_EQ(board.GetPiece(0).offset, 1.0f);
}

TEST_F(GuiPuzzleBoardTest, TheMoveLimitEndsThePuzzleUnsolvedButTheSolveComesFirst) {
    Start(SamplePuzzle(), 1);
    Slide(2, 4, 20, 0); // a press on an empty cell does nothing
    // One cell to the right is a real move and uses up the limit of 1, so the puzzle ends unsolved
    // and a message pops up.
    Slide(0, 5, 20, 0);
    EXPECT_EQ(board.moves, 1);
    EXPECT_TRUE(board.finished);
    EXPECT_FALSE(services->solved);
    EXPECT_TRUE(popup.IsVisible());
    EXPECT_EQ(popup.GetKind(), Popup::KindMessage);

    // The last allowed move that solves counts as solved.
    Start(SamplePuzzle(), 2);
    Slide(3, 0, 0, 60);
    EXPECT_FALSE(board.finished);
    Slide(0, 2, 100, 0);
    EXPECT_TRUE(board.finished);
    EXPECT_TRUE(services->solved);
    // The solving drop is not added to the count, so it stays at 1 and the limit of 2 is not
    // reached.
    EXPECT_EQ(board.moves, 1);
}

TEST_F(GuiPuzzleBoardTest, AReleaseOrCancelBeforeTheDragMovesNothing) {
    Start(SamplePuzzle());
    // Both rounds share one puzzle without a restart, so the move count and drop sounds checked at
    // the end cover the release and the cancel together.
    for (bool cancel : {false, true}) {
        touches.PushTouchDown(1, int32_t(CellX(0)), int32_t(CellY(2)));
        Step();
        EXPECT_EQ(board.GetTouchState(), GuiPuzzleBoard::Pressed);
        if (cancel)
            touches.PushTouchCancel(1, int32_t(CellX(0)), int32_t(CellY(2)));
        else
            touches.PushTouchUp(1, int32_t(CellX(0)), int32_t(CellY(2)));
        Step();
        Step();
        EXPECT_EQ(board.GetTouchState(), GuiPuzzleBoard::Idle);
        touches.Reset();
    }
    EXPECT_EQ(board.moves, 0);
    EXPECT_EQ(Count(GuiPuzzleBoard::DropSound), 0);
}

TEST_F(GuiPuzzleBoardTest, DrawPaintsTheBoardAndBlocksWhereverTheOriginIs) {
    Start(SamplePuzzle());
    std::vector<SpritePaint> log;
    SetSpritePaintLog(&log);
    // The origin passed in has no effect: the board is painted at its own centre (220, 160),
    // followed by the blocks in piece order.
    board.Draw(300, 300);
    // The log is a local, so painting must stop pointing to it before the test ends, and before an
    // assertion can return early.
    SetSpritePaintLog(nullptr);
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].frame, 0);
    EXPECT_FLOAT_EQ(log[0].x, 220);
    EXPECT_FLOAT_EQ(log[0].y, 160);
    EXPECT_FLOAT_EQ(log[0].scaleX, 0.5f);
    EXPECT_EQ(log[1].frame, 1);
    EXPECT_FLOAT_EQ(log[1].x, CellX(0));
    EXPECT_FLOAT_EQ(log[3].y, CellY(5));
}

TEST_F(GuiPuzzleBoardTest, HostileSetsGiveBoardsThatStayOnTheirCells) {
    // Every cut of a set and every byte of it turned to 255, read and played: a block either
    // fits the board or the board is empty, and slides never leave it.
    const std::vector<uint8_t> sample = BuildPuzzleSet(SameEverywhere(SamplePuzzle()));
    std::vector<std::vector<uint8_t>> hostile;
    // The sample is 340 bytes long, a header of 40 and 20 puzzles of 15, so the cuts fall in the
    // header as well as between and inside blocks.
    for (size_t cut = 0; cut < sample.size(); cut += 7)
        hostile.emplace_back(sample.begin(), sample.begin() + std::ptrdiff_t(cut));
    for (size_t i = 0; i < sample.size(); ++i) {
        hostile.push_back(sample);
        hostile.back()[i] = 0xFF;
    }
    for (const std::vector<uint8_t>& bytes : hostile) {
        std::vector<PuzzleSet> table(1);
        // The result is ignored on purpose: a refused set is played too, and must then give a
        // board without pieces.
        ReadBytes(bytes, table[0]);
        board.StartPuzzle(table);
        for (int32_t i = 0; i < board.GetPieceCount(); ++i) {
            // Nine cells either way is more than the board's six, so the clamp has to cut the
            // offset whatever cell the block starts on.
            for (float offset : {9.0f, -9.0f}) {
                PuzzlePiece& piece = board.GetPiece(i);
                piece.offset = offset;
                board.ClampSlide(i);
                const int32_t reach = int32_t(piece.offset);
                const int32_t first = piece.horizontal ? piece.column : piece.row;
                EXPECT_GE(first + reach, 0);
                // The last cell covered may be column or row 5, or 6 for the key block, which is
                // allowed one cell past the edge.
                EXPECT_LE(first + reach + piece.length - 1, piece.key ? 6 : 5);
            }
        }
    }
}

} // namespace
