/*
 * Computes the connector lines between upgrade cells as lists of sprite pieces. WalkGrid picks the
 * pairs of cells to join and decides whether each link is met; Walk then steps from the source to
 * the target, keeping the previous, current and next points. PieceFrame and ArrowFrame turn those
 * points into a frame, and Blocks tells when a turn or a straight step would run into another
 * cell. Pieces are appended to the caller's list, which is not cleared.
 */
#include "gui/menus/UpgradeConnector.h"

#include "game/combat/WeaponDef.h"

namespace upgrade_connector {
namespace {

struct Point {
    int32_t x = 0, y = 0;
    Point operator+(Point o) const { return {x + o.x, y + o.y}; }
    bool operator==(const Point&) const = default;
};

// The piece at p joining the sides that face q and n; q == p is the first piece.
int32_t PieceFrame(Point q, Point p, Point n) {
    // The first piece has no previous side, so it is a straight piece along the starting
    // direction.
    if (q == p) return n.y == p.y ? RowFrame : ColumnFrame;
    if (q.y == p.y) { // q beside p: the other side faces n
        if (n.y == p.y) return RowFrame;
        // With q to the left of p and n below it, right is false and lower is true, which gives
        // LeftLowerFrame.
        bool right = q.x > p.x, lower = n.y > p.y;
        return right ? (lower ? RightLowerFrame : RightUpperFrame)
                     : (lower ? LeftLowerFrame : LeftUpperFrame);
    }
    if (n.x == p.x) return ColumnFrame;
    bool lower = q.y > p.y, right = n.x > p.x;
    return right ? (lower ? RightLowerFrame : RightUpperFrame)
                 : (lower ? LeftLowerFrame : LeftUpperFrame);
}

int32_t ArrowFrame(Point q, Point p) {
    if (p.x > q.x) return ArrowRight;
    if (p.x < q.x) return ArrowLeft;
    return p.y > q.y ? ArrowDown : ArrowUp;
}

// Tells whether c lies inside a cell grown by s on each side. The bounds are strict: for a cell
// from 0 to 40 and s of 5, x 44 is inside and x 45 is free. The target is left out because the
// path must reach it, but the source still counts.
bool Blocks(const std::vector<CellRect>& cells, int32_t to, Point c, int32_t s) {
    for (int32_t i = 0; i < static_cast<int32_t>(cells.size()); ++i) {
        if (i == to) continue;
        const CellRect& r = cells[i];
        if (r.x - s < c.x && c.x < r.x + r.width + s && r.y - s < c.y && c.y < r.y + r.height + s)
            return true;
    }
    return false;
}

} // namespace

void Walk(const std::vector<CellRect>& cells, int32_t from, int32_t to, int32_t w, int32_t h,
          int32_t step, bool unmet, int32_t guiScale, std::vector<ConnectorPiece>& out) {
    const int32_t count = static_cast<int32_t>(cells.size());
    if (from < 0 || from >= count || to < 0 || to >= count || step < 1) return;
    const CellRect& a = cells[from];
    const CellRect& b = cells[to];
    const int32_t s = step, half = s / 2;
    const Point left{-s, 0}, right{s, 0}, up{0, -s}, down{0, s};
    Point p, dir, t;
    // A target further left is left through the source's left side, whatever its row. For a target
    // to the right, the row picks the bottom, top or right side; in the same column the path
    // leaves downward or upward. t is the point on the target that the path steers for.
    if (a.x > b.x) {
        p = {a.x, a.y + h / 2};
        dir = left;
        t = {b.x + w, b.y + h - h / 2};
    } else if (a.x < b.x && a.y < b.y) {
        p = {a.x - half + w / 2, a.y + h};
        dir = down;
        t = {b.x + w - w / 2, b.y};
    } else if (a.x < b.x && a.y > b.y) {
        p = {a.x + static_cast<int32_t>(0.75f * static_cast<float>(w)), a.y - s};
        dir = up;
        t = {b.x + w - static_cast<int32_t>(0.75f * static_cast<float>(w)), b.y + h};
    } else if (a.x < b.x) {
        p = {a.x + w, a.y - half + h / 2};
        dir = right;
        t = {b.x, b.y + h - h / 2};
    } else if (a.y <= b.y) {
        p = {a.x + w / 2, a.y + h};
        dir = down;
        t = {b.x + w - w / 2, b.y};
    } else {
        p = {a.x + w / 2, a.y - s};
        dir = up;
        t = {b.x + w - w / 2, b.y + h};
    }
    // With cells at (0,0) and (60,0), w and h 40 and step 5, an unmet path starts at (40,18). It
    // gives frame 83 at x 40, 45, 50 and 55, then ArrowRight at (60,18).
    const int32_t unmetOffset = unmet ? UnmetOffset : 0;
    Point q = p, n = p + dir;
    for (int32_t stepNo = 1;; ++stepNo) {
        bool arrived = p.x + s > b.x && n.x + s <= b.x + w && p.y + s > b.y && n.y + s <= b.y + h;
        if (arrived) {
            if (b.x > p.x)
                n.x = b.x;
            else if (b.x + w < p.x)
                n.x = b.x + w;
            if (b.y > p.y)
                n.y = b.y;
            else if (b.y + h < p.y)
                n.y = b.y + h;
        }
        // Tested before the arrival exits, so a path that arrives exactly on this step is cut too.
        // Detours round cells may never reach the target, and this bound ends them.
        if (stepNo == StepLimit) {
            out.push_back({CutFrame, p.x * guiScale, p.y * guiScale, true});
            return;
        }
        if (arrived && unmet) {
            out.push_back({ArrowFrame(q, p), p.x, p.y, false});
            return;
        }
        out.push_back({PieceFrame(q, p, n) - unmetOffset, p.x, p.y, false});
        if (arrived) return;

        const Point move{n.x - p.x, n.y - p.y};
        Point choice = move;
        // A horizontal path turns toward t's row once the next point reaches t's column. A
        // vertical path turns sideways only while t is more than one step off, which stops it from
        // swinging back and forth around the column.
        if (move.x > 0 ? t.x <= n.x : move.x < 0 ? t.x >= n.x : false)
            choice = t.y >= n.y ? down : up;
        else if (move.x == 0 && t.x < n.x - s)
            choice = left;
        else if (move.x == 0 && t.x > n.x + s)
            choice = right;
        // The replacement direction is perpendicular and leans toward t; it is not tested against
        // the cells again.
        if (Blocks(cells, to, n + choice, s)) {
            if (choice.x == 0)
                choice = t.x >= n.x ? right : left;
            else
                choice = t.y >= n.y ? down : up;
        }
        // A turn that would reverse the path is refused axis by axis.
        Point next = move;
        if (!(move.x != 0 && choice.x == -move.x)) next.x = choice.x;
        if (!(move.y != 0 && choice.y == -move.y)) next.y = choice.y;
        q = p;
        p = n;
        n = n + next;
    }
}

void WalkGrid(const WeaponDef& def, const int32_t (&levels)[4], const std::vector<CellRect>& cells,
              int32_t w, int32_t h, int32_t guiScale, std::vector<ConnectorPiece>& out) {
    constexpr int32_t Levels = WeaponDef::UpgradeLevels;
    const int32_t n = def.weaponType == WeaponDef::BladeType ? Levels : 4 * Levels;
    for (int32_t i = 0; i < n; ++i) {
        for (int32_t r : def.upgradeRequirements[i / Levels][i % Levels]) {
            if (r < 0 || r >= n) continue;
            bool unmet = levels[r / Levels] < r % Levels + 1;
            Walk(cells, r, i, w, h, Step, unmet, guiScale, out);
        }
        // The test keeps the last cell of a row from being joined to the next row: for i of 4 and
        // five levels, 5 % 5 is 0.
        if (i + 1 < n && (i + 1) % Levels > 0) {
            bool unmet = levels[i / Levels] < (i + 1) % Levels;
            Walk(cells, i, i + 1, w, h, Step, unmet, guiScale, out);
        }
    }
}

} // namespace upgrade_connector
