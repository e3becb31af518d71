// A lock puzzle set: read, every puzzle checked against the board and played on a board.
#include "engine/core/DataReader.h"
#include "gui/PuzzleSet.h"
#include "gui/hud/GuiPuzzleBoard.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<MemoryStream> stream = FuzzStream(data, size, "fuzz_moves.data");
    stream->Open();
    std::vector<PuzzleSet> table(1);
    {
        DataReader reader(*stream, "fuzz_moves.data");
        PuzzleData::ReadSet(reader, table[0]);
    }
    int32_t sum = 0;
    for (const Puzzle& puzzle : table[0].puzzles) sum += PuzzleData::CheckPuzzle(puzzle) ? 1 : 0;
    // The board takes a random puzzle of set 0 and slides each block both ways.
    GuiPuzzleBoard board;
    board.SetGeometry(0, 0, 200, 200);
    board.StartPuzzle(table);
    for (int32_t i = 0; i < board.GetPieceCount(); ++i) {
        for (float offset : {9.0f, -9.0f}) {
            board.GetPiece(i).offset = offset;
            board.ClampSlide(i);
            board.UpdatePieceRect(i);
            sum += int32_t(board.GetPiece(i).offset);
        }
    }
    EndFuzzInput();
    return sum == 0x7FFFFFFF ? 1 : 0;
}
