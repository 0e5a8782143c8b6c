// Polygons: fillpoly, its inside in the fill colour and its closed outline in the drawing
// colour and thickness (the outline is drawn as lines, draw_lines.h).
//
// Fill rule: pixel (x, y) stands for the point (x, y), the same point a line through it
// takes, so the fill lines up with the outline drawn over it. Row y meets the edges whose
// ends satisfy y_top <= y < y_bottom (horizontal edges never); the crossings, sorted and
// taken in pairs (even-odd), give intervals [x_left, x_right), and the pixels with
// x_left <= x < x_right are filled. A vertex where the outline passes through a row
// counts once, one where it turns back counts twice or not at all, which keeps the pairs
// right; and a shared edge ends one polygon's span exactly where the neighbour's begins,
// so polygons that share edges tile without gaps or overlaps. A rectangle polygon with
// corners (10, 20) and (30, 40) therefore fills columns 10..29 and rows 20..39, as
// bar(10, 20, 29, 39) does; its outline then covers column 30 and row 40 too.
//
// Points are 16-bit and may lie anywhere; only rows and columns on the screen are
// written. How it is made fast without changing a pixel:
//  - the rows are scanned with an active edge list: edges sorted by their first row once,
//    each edge stepping its crossing exactly from row to row (no division per row), the
//    crossings kept in order by insertion sort, and rows crossed by just two edges
//    stepped in a tight loop;
//  - fillpoly with the outline in the fill colour (how the program always calls it)
//    gathers the outline by row first and writes each row's fill with the outline
//    intervals that touch it as one span: the pixels a fill followed by its outline would
//    leave.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include "device/bgi.h"
#include "device/bgi_internal.h"
#include "device/draw_internal.h"
#include "device/draw_spans.h"
#include "device/draw_lines.h"

namespace {

// An interval of columns x0..x1 of one row; empty when x0 > x1.
struct Interval {
    int32_t x0, x1;
};
constexpr Interval kNoInterval{kScreenColumns, -1};

bool IsEmpty(Interval i) { return i.x0 > i.x1; }

// Whether two intervals overlap or touch, so that their union is one interval.
bool Joins(Interval a, Interval b) { return a.x0 <= b.x1 + 1 && b.x0 <= a.x1 + 1; }

// The union of two intervals that join. An empty one joins only intervals that hold its
// x1 + 1 and x0 - 1 or reach past them, and adds nothing to them, so no caller need
// test for emptiness first.
Interval Union(Interval a, Interval b) { return Interval{std::min(a.x0, b.x0), std::max(a.x1, b.x1)}; }

// The pixels of [x_left, x_right) on the screen, false when there are none.
bool ClipInterval(int32_t x_left, int32_t x_right, Interval& out) {
    const int32_t x0 = std::max(x_left, 0), x1 = std::min(x_right - 1, kLastColumn);
    if (x0 > x1) return false;
    out = Interval{x0, x1};
    return true;
}

// --- The fill --------------------------------------------------------------------------

// One edge, top end first, crossed by the rows top <= y < bottom (horizontal edges are
// never crossed and are not kept). Row y crosses it at x_top + ceil((y - top) dx / height),
// the first column at or right of the exact crossing.
struct Edge {
    int32_t x_top, top, bottom, dx;
    FloorSteps crossing;  // from startAt on

    // x_top + ceil((y - top) dx / height) = floor((x_top height + height - 1 + (y - top) dx) / height)
    void startAt(int32_t y) {
        const int32_t height = bottom - top;
        crossing = FloorSteps(int64_t{x_top} * height + height - 1, dx, height, y - top);
    }
    int32_t x() const { return static_cast<int32_t>(crossing.value()); }
    void advance() { crossing.up(); }
};

// Scans a polygon's rows by the even-odd rule, top to bottom, with an active edge list.
class PolygonScan {
public:
    // Collects the edges; false when no row of the screen crosses any.
    bool start(int count, const int16_t* points) {
        edges_.clear();
        active_.clear();
        next_ = 0;
        for (int i = 0; i < count; ++i) {
            const int j = i + 1 == count ? 0 : i + 1;
            int32_t xa = points[2 * i], ya = points[2 * i + 1];
            int32_t xb = points[2 * j], yb = points[2 * j + 1];
            if (ya == yb) continue;
            if (ya > yb) {
                std::swap(xa, xb);
                std::swap(ya, yb);
            }
            if (yb <= 0 || ya > kLastRow) continue;  // crosses no row of the screen
            edges_.push_back(Edge{xa, ya, yb, xb - xa, FloorSteps()});
        }
        if (edges_.empty()) return false;
        auto by_first_row = [](const Edge& a, const Edge& b) { return firstRowOf(a) < firstRowOf(b); };
        std::sort(edges_.begin(), edges_.end(), by_first_row);
        first_row_ = firstRowOf(edges_.front());
        last_row_ = 0;
        for (const Edge& e : edges_) last_row_ = std::max(last_row_, std::min(e.bottom - 1, kLastRow));
        return true;
    }
    int32_t firstRow() const { return first_row_; }
    int32_t lastRow() const { return last_row_; }

    // Rows from y on, at least one and at most up to `last`, with each row's intervals
    // [x_left, x_right) in order to sink.inside(y, x_left, x_right) and then
    // sink.endRow(y), or, for a row of one interval in the tight loop below, to
    // sink.onlyInside(y, x_left, x_right), which does both. Returns the row after the
    // last one done. Rows are taken one after the other from firstRow() on. Most rows
    // are crossed by exactly two edges; while that stays so (no edge starts or ends) the
    // two are stepped in a tight loop, in local copies that the plane writes cannot be
    // thought to change.
    template <typename Sink>
    int32_t rows(int32_t y, int32_t last, Sink& sink) {
        while (next_ < edges_.size() && firstRowOf(edges_[next_]) <= y) {
            Edge& e = edges_[next_++];
            e.startAt(y);
            active_.push_back(&e);
        }
        if (active_.size() != 2) {
            sortActiveByCrossing();
            for (size_t k = 0; k + 1 < active_.size(); k += 2) sink.inside(y, active_[k]->x(), active_[k + 1]->x());
            sink.endRow(y);
            stepActive(y);
            return y + 1;
        }
        int32_t stop = std::min({last, active_[0]->bottom - 1, active_[1]->bottom - 1});
        if (next_ < edges_.size()) stop = std::min(stop, firstRowOf(edges_[next_]) - 1);
        Edge a = *active_[0], b = *active_[1];
        for (;; ++y) {
            sink.onlyInside(y, std::min(a.x(), b.x()), std::max(a.x(), b.x()));
            if (y == stop) break;
            a.advance();
            b.advance();
        }
        *active_[0] = a;
        *active_[1] = b;
        stepActive(y);
        return y + 1;
    }

private:
    static int32_t firstRowOf(const Edge& e) { return std::max(e.top, 0); }

    // Crossings move little from row to row, so the list is nearly in order already.
    void sortActiveByCrossing() {
        for (size_t i = 1; i < active_.size(); ++i) {
            Edge* e = active_[i];
            size_t j = i;
            for (; j > 0 && active_[j - 1]->x() > e->x(); --j) active_[j] = active_[j - 1];
            active_[j] = e;
        }
    }

    // Every edge to the next row; those whose last row this was leave the list.
    void stepActive(int32_t y) {
        size_t kept = 0;
        for (Edge* e : active_) {
            if (e->bottom <= y + 1) continue;
            e->advance();
            active_[kept++] = e;
        }
        active_.resize(kept);
    }

    std::vector<Edge> edges_;
    std::vector<Edge*> active_;
    size_t next_ = 0;
    int32_t first_row_ = 0, last_row_ = 0;
};

// Scratch space that grows once to the largest polygon drawn.
PolygonScan g_scan;

// The inside of the closed polygon by the even-odd rule, in `slot`.
struct FillWriter {
    uint8_t slot;
    void inside(int32_t y, int32_t x_left, int32_t x_right) const {
        Interval i;
        if (ClipInterval(x_left, x_right, i)) WriteSpan(y, i.x0, i.x1, slot);
    }
    void endRow(int32_t /*y*/) const {}
    void onlyInside(int32_t y, int32_t x_left, int32_t x_right) const { inside(y, x_left, x_right); }
};

void FillPolygon(int count, const int16_t* points, uint8_t slot) {
    if (count < 3 || points == nullptr) return;
    if (!g_scan.start(count, points)) return;
    FillWriter writer{slot};
    for (int32_t y = g_scan.firstRow(); y <= g_scan.lastRow();) y = g_scan.rows(y, g_scan.lastRow(), writer);
}

// --- The fill and its outline in one slot ----------------------------------------------

// A polygon's closed outline in one slot, gathered by row before the fill is written:
// each line is walked on its own, its state in locals, and its interval on each row is
// joined onto one of the row's two intervals (a convex shape has one at each side), or,
// when it touches neither and both are taken, written at once.
class OutlineRows {
public:
    OutlineRows() { std::fill(std::begin(rows_), std::end(rows_), Pair{kNoInterval, kNoInterval}); }

    // False when no line has a pixel on screen.
    bool gather(int count, const int16_t* points, int half, uint8_t slot) {
        first_row_ = kScreenRows;
        last_row_ = -1;
        for (int i = 0; i < count; ++i) {
            const int j = i + 1 == count ? 0 : i + 1;
            LineRows line;
            if (!line.start(points[2 * i], points[2 * i + 1], points[2 * j], points[2 * j + 1], half)) continue;
            first_row_ = std::min(first_row_, line.firstRow());
            last_row_ = std::max(last_row_, line.lastRow());
            walk(line, slot);
        }
        return first_row_ <= last_row_;
    }
    int32_t firstRow() const { return first_row_; }
    int32_t lastRow() const { return last_row_; }

    // Row y's two intervals, either of them empty; reading them empties the row.
    void take(int32_t y, Interval& a, Interval& b) {
        a = rows_[y].a;
        b = rows_[y].b;
        rows_[y] = Pair{kNoInterval, kNoInterval};
    }

private:
    struct Pair {
        Interval a, b;
    };

    void walk(const LineRows& line, uint8_t slot) {
        line.forEachRow([&](int32_t y, int64_t x0, int64_t x1) {
            const Interval run{static_cast<int32_t>(std::max<int64_t>(x0, 0)),
                               static_cast<int32_t>(std::min<int64_t>(x1, kLastColumn))};
            if (!IsEmpty(run)) add(y, run, slot);
        });
    }

    void add(int32_t y, Interval run, uint8_t slot) {
        Pair& row = rows_[y];
        if (IsEmpty(row.a) || Joins(row.a, run)) {
            row.a = Union(row.a, run);
        } else if (IsEmpty(row.b) || Joins(row.b, run)) {
            row.b = Union(row.b, run);
        } else {
            WriteSpan(y, run.x0, run.x1, slot);
        }
    }

    Pair rows_[kScreenRows];
    int32_t first_row_ = kScreenRows, last_row_ = -1;
};

OutlineRows g_outline;

// fillpoly when outline and fill share a slot: the fill and then the closed outline
// would leave every pixel of either in that slot, so each row's fill interval gets the
// row's outline intervals that touch it joined on, and is written once.
class FillAndOutlineWriter {
public:
    explicit FillAndOutlineWriter(uint8_t slot) : slot_(slot) {}

    void inside(int32_t y, int32_t x_left, int32_t x_right) {
        Interval i;
        if (!ClipInterval(x_left, x_right, i)) return;
        if (has_fill_) WriteSpan(y, fill_.x0, fill_.x1, slot_);  // all but a row's last as they come
        fill_ = i;
        has_fill_ = true;
    }
    void endRow(int32_t y) {
        if (has_fill_) {
            writeWithOutline(y, fill_);
            has_fill_ = false;
            return;
        }
        Interval a, b;
        g_outline.take(y, a, b);
        if (!IsEmpty(a)) WriteSpan(y, a.x0, a.x1, slot_);
        if (!IsEmpty(b)) WriteSpan(y, b.x0, b.x1, slot_);
    }
    void onlyInside(int32_t y, int32_t x_left, int32_t x_right) {
        const int32_t x0 = std::max(x_left, 0), x1 = std::min(x_right - 1, kLastColumn);
        writeWithOutline(y, Interval{x0, x1});  // empty when x0 > x1, which Union allows
    }

private:
    // The row's last fill interval, possibly empty, with the row's outline intervals that
    // touch it joined on; then those that do not.
    void writeWithOutline(int32_t y, Interval fill) {
        Interval a, b;
        g_outline.take(y, a, b);
        // a again when b was joined on: the fill may have reached a only through b.
        if (Joins(fill, a)) fill = Union(fill, a), a = kNoInterval;
        if (Joins(fill, b)) {
            fill = Union(fill, b), b = kNoInterval;
            if (Joins(fill, a)) fill = Union(fill, a), a = kNoInterval;
        }
        if (!IsEmpty(fill)) WriteSpan(y, fill.x0, fill.x1, slot_);
        if (!IsEmpty(a)) WriteSpan(y, a.x0, a.x1, slot_);
        if (!IsEmpty(b)) WriteSpan(y, b.x0, b.x1, slot_);
    }

    uint8_t slot_;
    bool has_fill_ = false;
    Interval fill_{0, 0};
};

void FillPolygonWithOutline(int count, const int16_t* points, int half, uint8_t slot) {
    const bool outlined = g_outline.gather(count, points, half, slot);
    const bool filled = count >= 3 && g_scan.start(count, points);
    if (!filled && !outlined) return;
    int32_t first = kScreenRows, last = -1;
    if (outlined) first = g_outline.firstRow(), last = g_outline.lastRow();
    if (filled) first = std::min(first, g_scan.firstRow()), last = std::max(last, g_scan.lastRow());

    // Every row from first to last once, so that every gathered row is taken (and left
    // empty for the next polygon).
    FillAndOutlineWriter writer(slot);
    for (int32_t y = first; y <= last;) {
        if (filled && y >= g_scan.firstRow() && y <= g_scan.lastRow()) {
            y = g_scan.rows(y, g_scan.lastRow(), writer);
        } else {
            writer.endRow(y++);
        }
    }
}

}  // namespace

void fillpoly(int numpoints, const int16_t* polypoints) {
    StartDrawing();
    if (numpoints <= 0 || polypoints == nullptr) return;
    const DrawState& state = g_draw_state;
    if (state.colour == state.fill_colour) {
        FillPolygonWithOutline(numpoints, polypoints, state.half_thickness, state.colour);
        return;
    }
    FillPolygon(numpoints, polypoints, state.fill_colour);
    DrawLineChain(numpoints, polypoints, true, state.half_thickness, state.colour);
}

void FillPolygonInterior(int numpoints, const int16_t* polypoints) {
    FillPolygon(numpoints, polypoints, g_draw_state.fill_colour);
}
