// The drawing operations: state (colour, fill, line style), bar, fillpoly, drawpoly,
// fillellipse and line, written straight into the adapter's four bit planes.
//
// Everything becomes horizontal spans. A span is written plane by plane: for plane k the
// bits of the span are set where bit k of the slot is 1 and cleared where it is 0, with a
// byte mask at each end and whole bytes between (80 bytes a row, leftmost pixel in the
// most significant bit). The drawing operations write all four planes whatever the map
// mask says, as a display driver reprograms the adapter for its own writes and leaves the
// map mask at 0x0F afterwards.
//
// Clipping: every operation takes any int coordinate. Rows and spans are cut to the
// 640 x 480 screen before anything is written; arithmetic that could overflow 32 bits
// (slopes of far-off lines, squares of big radii) is done in 64 or 128 bits, and radii
// are capped at 2^24. The wide arithmetic is done once per shape or per edge; the loops
// over rows and pixels only add and compare.
//
// Fill rule (fillpoly): pixel (x, y) stands for the point (x, y), the same point a line
// through it takes, so the fill lines up with the outline drawn over it. Row y meets the
// edges whose ends satisfy y_top <= y < y_bottom (horizontal edges never); the crossings,
// sorted and taken in pairs (even-odd), give intervals [x_left, x_right), and the pixels
// with x_left <= x < x_right are filled. A vertex where the outline passes through a row
// counts once, one where it turns back counts twice or not at all, which keeps the pairs
// right; and a shared edge ends one polygon's span exactly where the neighbour's begins,
// so polygons that share edges tile without gaps or overlaps. A rectangle polygon with
// corners (10, 20) and (30, 40) therefore fills columns 10..29 and rows 20..39, as
// bar(10, 20, 29, 39) does; its outline then covers column 30 and row 40 too.
//
// Lines: both end points are drawn; for an x-major line each column x gets the row
// nearest to the ideal line, a tie taking the row farther from the end with the smaller x
// (x and y swap roles for a y-major line), which is what Bresenham's algorithm draws.
// line(a, b) and line(b, a) give the same pixels. A line of thickness 3 adds the pixel
// above and below (x-major) or left and right (y-major) of each pixel.
//
// Ellipses: a pixel at offset (dx, dy) from the centre belongs to the ellipse when
// (dx / (rx + 1/2))^2 + (dy / (ry + 1/2))^2 <= 1, so the spans reach exactly rx to each
// side and ry up and down. Its border, in the drawing colour, is every such pixel with a
// 4-neighbour outside; the border is one pixel whatever the line thickness.
//
// Only the solid styles exist: a fill pattern other than 0 (empty: background colour 0)
// fills solid, a line style other than 0 draws solid, and a thickness other than 3 is 1.
//
// How it is made fast without changing a pixel:
//  - a polygon is scanned with an active edge list: edges sorted by their first row once,
//    each edge stepping its crossing by a quotient and a remainder from row to row (the
//    exact ceiling, no division per row), the crossings kept in order by insertion sort;
//  - an x-major line is walked run by run (the columns of one row at a time), where the
//    run ends are the exact inverse of the nearest-row rule;
//  - fillpoly with the outline in the fill colour (how the program always calls it)
//    gathers each row's outline runs first and writes the union of fill and outline as
//    one span where they touch: the pixels a fill followed by its outline would leave;
//  - an ellipse computes each half width once, from the previous row's.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "device/adapter.h"
#include "device/bgi.h"
#include "device/bgi_internal.h"

namespace {

constexpr int kScreenColumns = 640;
constexpr int kScreenRows = kVisibleRows;
constexpr int kLastColumn = kScreenColumns - 1;
constexpr int kLastRow = kScreenRows - 1;
constexpr int kSlotMask = 0x0F;
constexpr int kWhite = 15;
constexpr int kBackground = 0;
constexpr int kEmptyFill = 0;

struct DrawState {
    uint8_t colour = kWhite;
    uint8_t fill_colour = kWhite;
    int half_thickness = 0;  // 0 for one-pixel lines, 1 for three-pixel lines
};
DrawState g_state;

// --- Spans -----------------------------------------------------------------------------

// Sets `count` bytes (0 <= count < 80) to `value`. A row's inner bytes are few, and a few
// overlapping fixed-size stores (which the compiler makes single moves) cost less than
// calling memset for them.
inline void FillRowBytes(uint8_t* bytes, int count, uint8_t value) {
    if (count >= 16) {
        for (int i = 0; i + 16 < count; i += 16) std::memset(bytes + i, value, 16);
        std::memset(bytes + count - 16, value, 16);
    } else if (count >= 8) {
        std::memset(bytes, value, 8);
        std::memset(bytes + count - 8, value, 8);
    } else if (count >= 4) {
        std::memset(bytes, value, 4);
        std::memset(bytes + count - 4, value, 4);
    } else {
        for (int i = 0; i < count; ++i) bytes[i] = value;
    }
}

// 0xFF where the slot has bit `plane`, else 0x00: what a plane's bytes hold in the slot's colour.
inline uint8_t PlaneBits(uint8_t slot, int plane) { return static_cast<uint8_t>(-((slot >> plane) & 1)); }

inline void Merge(uint8_t& byte, uint8_t bits, uint8_t mask) {
    byte = static_cast<uint8_t>((byte & ~mask) | (bits & mask));
}

// Writes columns x0..x1 of row y in every plane; all of it on screen, x0 <= x1. Column x
// is bit 7 - (x & 7) of byte x >> 3 of the row.
inline void WriteSpan(int y, int x0, int x1, uint8_t slot) {
    const int first = x0 >> 3, last = x1 >> 3;
    const uint8_t first_mask = static_cast<uint8_t>(0xFF >> (x0 & 7));
    const uint8_t last_mask = static_cast<uint8_t>(0xFF << (7 - (x1 & 7)));
    Adapter& a = adapter();
    const int offset = y * kBytesPerRow;
    if (first == last) {
        const uint8_t mask = first_mask & last_mask;
        for (int plane = 0; plane < kPlaneCount; ++plane) {
            Merge(a.planes[plane][offset + first], PlaneBits(slot, plane), mask);
        }
        return;
    }
    for (int plane = 0; plane < kPlaneCount; ++plane) {
        uint8_t* row = a.planes[plane] + offset;
        const uint8_t bits = PlaneBits(slot, plane);
        Merge(row[first], bits, first_mask);
        FillRowBytes(row + first + 1, last - first - 1, bits);
        Merge(row[last], bits, last_mask);
    }
}

// The same, for any coordinates: cut to the screen, nothing when nothing is left.
inline void FillSpan(int64_t y, int64_t x0, int64_t x1, uint8_t slot) {
    if (y < 0 || y > kLastRow) return;
    x0 = std::max<int64_t>(x0, 0);
    x1 = std::min<int64_t>(x1, kLastColumn);
    if (x0 > x1) return;
    WriteSpan(static_cast<int>(y), static_cast<int>(x0), static_cast<int>(x1), slot);
}

// Whole rows y0..y1 (on screen), one contiguous write per plane.
void FillRows(int y0, int y1, uint8_t slot) {
    Adapter& a = adapter();
    const size_t offset = static_cast<size_t>(y0) * kBytesPerRow;
    const size_t bytes = static_cast<size_t>(y1 - y0 + 1) * kBytesPerRow;
    for (int plane = 0; plane < kPlaneCount; ++plane) std::memset(a.planes[plane] + offset, PlaneBits(slot, plane), bytes);
}

// A rectangle, both corners included, in any order and at any coordinates.
void FillRectangle(int64_t left, int64_t top, int64_t right, int64_t bottom, uint8_t slot) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    left = std::max<int64_t>(left, 0);
    top = std::max<int64_t>(top, 0);
    right = std::min<int64_t>(right, kLastColumn);
    bottom = std::min<int64_t>(bottom, kLastRow);
    if (left > right || top > bottom) return;
    if (left == 0 && right == kLastColumn) {
        FillRows(static_cast<int>(top), static_cast<int>(bottom), slot);
        return;
    }
    for (int64_t y = top; y <= bottom; ++y) {
        WriteSpan(static_cast<int>(y), static_cast<int>(left), static_cast<int>(right), slot);
    }
}

// --- Lines -----------------------------------------------------------------------------

// Rounds towards minus infinity, where the / operator rounds towards zero.
template <typename Int>
Int FloorDiv(Int numerator, Int denominator) {  // denominator > 0
    Int q = numerator / denominator;
    if (numerator % denominator != 0 && numerator < 0) --q;
    return q;
}

template <typename Int>
Int CeilDiv(Int numerator, Int denominator) {  // denominator > 0
    return -FloorDiv<Int>(-numerator, denominator);
}

// A walk of `length` steps along a line's major axis that rises `rise` steps along the
// minor one (0 <= rise <= length). At step t the minor offset from the start is
// floor((2 t rise + length) / (2 length)): the nearest, ties rounded up. The walk begins
// at step `first`, computed directly, so a clipped line starts where it enters the screen
// with exactly the offsets it would have had.
class MinorWalk {
public:
    MinorWalk(int64_t length, int64_t rise, int64_t first) : step2_(2 * rise), period2_(2 * length) {
        if (length == 0) return;
        const __int128 numerator = static_cast<__int128>(2) * first * rise + length;
        offset_ = static_cast<int64_t>(numerator / period2_);
        remainder_ = static_cast<int64_t>(numerator % period2_);
    }
    int64_t offset() const { return offset_; }
    void Advance() {
        remainder_ += step2_;
        if (remainder_ >= period2_) {
            remainder_ -= period2_;
            ++offset_;
        }
    }

private:
    int64_t step2_, period2_;
    int64_t offset_ = 0, remainder_ = 0;
};

// The same walk taken a run at a time: the steps of one minor offset j are
// T(j) <= t < T(j + 1), with T(j) = ceil((2 j - 1) length / (2 rise)) the first step whose
// offset reaches j (the inverse of MinorWalk's rule). The next run's end is stepped as a
// quotient and a remainder, each run at least one step long as rise <= length.
class RunWalk {
public:
    RunWalk(int64_t length, int64_t rise, int64_t first) {
        if (rise == 0) {  // one run: the whole line
            run_end_ = length;
            return;
        }
        offset_ = static_cast<int64_t>((static_cast<__int128>(2) * first * rise + length) / (2 * length));
        divisor_ = 2 * rise;
        const __int128 numerator = static_cast<__int128>(2 * offset_ + 1) * length;  // for T(offset + 1)
        const __int128 next = (numerator + divisor_ - 1) / divisor_;
        run_end_ = static_cast<int64_t>(next) - 1;
        excess_ = static_cast<int64_t>(next * divisor_ - numerator);
        step_ = (2 * length) / divisor_;
        step_excess_ = (2 * length) % divisor_;
    }
    int64_t offset() const { return offset_; }
    int64_t run_end() const { return run_end_; }  // the last step with this offset
    void Advance() {
        ++offset_;
        run_end_ += step_;
        excess_ -= step_excess_;
        if (excess_ < 0) {
            excess_ += divisor_;
            ++run_end_;
        }
    }

private:
    int64_t offset_ = 0, run_end_ = 0;
    int64_t divisor_ = 1, excess_ = 0, step_ = 0, step_excess_ = 0;
};

// Lines are produced as runs (y, x0, x1): columns x0..x1 of row y, not yet clipped.
// An x-major line from (x1, y1) to (x2, y2), x1 <= x2: a run per row, and `half` rows
// above and below it.
template <typename Emit>
void XMajorRuns(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int half, Emit& emit) {
    const int64_t dx = x2 - x1;
    const int64_t sign = y2 >= y1 ? 1 : -1;
    const int64_t first = std::max<int64_t>(0, -x1);
    const int64_t last = std::min<int64_t>(dx, kLastColumn - x1);
    if (first > last) return;

    RunWalk walk(dx, (y2 - y1) * sign, first);
    for (int64_t t = first;;) {
        const int64_t y = y1 + sign * walk.offset();
        // Past the screen in the direction of travel: nothing more can show.
        if ((sign > 0 && y - half > kLastRow) || (sign < 0 && y + half < 0)) return;
        const int64_t end = std::min(walk.run_end(), last);
        for (int64_t row = y - half; row <= y + half; ++row) emit(row, x1 + t, x1 + end);
        if (end == last) return;
        t = end + 1;
        walk.Advance();
    }
}

// A y-major line from (x1, y1) to (x2, y2), y1 <= y2: one short run per row.
template <typename Emit>
void YMajorRuns(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int half, Emit& emit) {
    const int64_t dy = y2 - y1;
    const int64_t sign = x2 >= x1 ? 1 : -1;
    const int64_t first = std::max<int64_t>(0, -y1);
    const int64_t last = std::min<int64_t>(dy, kLastRow - y1);
    if (first > last) return;

    MinorWalk walk(dy, (x2 - x1) * sign, first);
    for (int64_t t = first; t <= last; ++t) {
        const int64_t x = x1 + sign * walk.offset();
        emit(y1 + t, x - half, x + half);
        walk.Advance();
    }
}

template <typename Emit>
void LineRuns(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int half, Emit& emit) {
    const int64_t dx = x2 > x1 ? x2 - x1 : x1 - x2;
    const int64_t dy = y2 > y1 ? y2 - y1 : y1 - y2;
    if (dx >= dy) {
        if (x1 > x2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        XMajorRuns(x1, y1, x2, y2, half, emit);
    } else {
        if (y1 > y2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        YMajorRuns(x1, y1, x2, y2, half, emit);
    }
}

// Segments between consecutive points; `closed` adds the one from the last to the first.
template <typename Emit>
void ChainRuns(int count, const int16_t* points, bool closed, int half, Emit& emit) {
    for (int i = 0; i + 1 < count; ++i) {
        LineRuns(points[2 * i], points[2 * i + 1], points[2 * i + 2], points[2 * i + 3], half, emit);
    }
    if (closed && count > 0) {
        const int last = count - 1;
        LineRuns(points[2 * last], points[2 * last + 1], points[0], points[1], half, emit);
    }
}

// Runs straight onto the screen.
struct RunWriter {
    uint8_t slot;
    void operator()(int64_t y, int64_t x0, int64_t x1) const { FillSpan(y, x0, x1, slot); }
};

void DrawLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int half, uint8_t slot) {
    RunWriter writer{slot};
    LineRuns(x1, y1, x2, y2, half, writer);
}

void DrawChain(int count, const int16_t* points, bool closed) {
    RunWriter writer{g_state.colour};
    ChainRuns(count, points, closed, g_state.half_thickness, writer);
}

// --- Polygons --------------------------------------------------------------------------

// An interval of columns x0..x1 of one row, on screen.
struct Interval {
    int16_t x0, x1;
};

// One edge, top end first, crossed by the rows top <= y < bottom (horizontal edges are
// never crossed and are not kept). Row y crosses it at x_top + ceil((y - top) dx / height),
// the first column at or right of the exact crossing. Going down a row adds dx / height
// to the exact crossing: `step` = ceil(dx / height) with `step_excess` = step height - dx
// too much, which `excess` (the current crossing's ceil times height less the exact
// numerator, 0 <= excess < height) gathers until it is a whole column. Polygon points are
// 16-bit, so every value here fits 32 bits.
struct Edge {
    int32_t x_top, top, bottom, height, dx;
    int32_t x, excess, step, step_excess;

    void StartAt(int32_t y) {
        const int64_t numerator = static_cast<int64_t>(y - top) * dx;
        const int64_t above = CeilDiv<int64_t>(numerator, height);
        x = static_cast<int32_t>(x_top + above);
        excess = static_cast<int32_t>(above * height - numerator);
        step = CeilDiv<int32_t>(dx, height);
        step_excess = step * height - dx;
    }
    void Advance() {
        x += step;
        excess += step_excess;
        if (excess >= height) {
            excess -= height;
            --x;
        }
    }
};

// Scans a polygon's rows by the even-odd rule, top to bottom, with an active edge list.
class PolygonScan {
public:
    // Collects the edges; false when no row of the screen crosses any.
    bool Begin(int count, const int16_t* points) {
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
            edges_.push_back(Edge{xa, ya, yb, yb - ya, xb - xa, 0, 0, 0, 0});
        }
        if (edges_.empty()) return false;
        auto by_first_row = [](const Edge& a, const Edge& b) { return FirstRow(a) < FirstRow(b); };
        std::sort(edges_.begin(), edges_.end(), by_first_row);
        first_row_ = FirstRow(edges_.front());
        last_row_ = 0;
        for (const Edge& e : edges_) last_row_ = std::max(last_row_, std::min(e.bottom - 1, kLastRow));
        return true;
    }
    int first_row() const { return first_row_; }
    int last_row() const { return last_row_; }

    // Row y's intervals [x_left, x_right), in order, to `span`. Rows are taken one after
    // the other from any row at or above first_row() on.
    template <typename Span>
    void Row(int32_t y, Span&& span) {
        while (next_ < edges_.size() && FirstRow(edges_[next_]) <= y) {
            Edge& e = edges_[next_++];
            e.StartAt(y);
            active_.push_back(&e);
        }
        if (active_.size() == 2) {  // most rows: one interval, no sorting
            const int32_t a = active_[0]->x, b = active_[1]->x;
            span(std::min(a, b), std::max(a, b));
        } else {
            SortActiveByCrossing();
            for (size_t k = 0; k + 1 < active_.size(); k += 2) span(active_[k]->x, active_[k + 1]->x);
        }
        StepActive(y);
    }

private:
    static int32_t FirstRow(const Edge& e) { return std::max(e.top, 0); }

    // Crossings move little from row to row, so the list is nearly in order already.
    void SortActiveByCrossing() {
        for (size_t i = 1; i < active_.size(); ++i) {
            Edge* e = active_[i];
            size_t j = i;
            for (; j > 0 && active_[j - 1]->x > e->x; --j) active_[j] = active_[j - 1];
            active_[j] = e;
        }
    }

    // Every edge to the next row; those whose last row this was leave the list.
    void StepActive(int32_t y) {
        size_t kept = 0;
        for (Edge* e : active_) {
            if (e->bottom <= y + 1) continue;
            e->Advance();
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

// The clipped interval of [x_left, x_right), false when nothing of it is on screen.
inline bool ClipInterval(int32_t x_left, int32_t x_right, Interval& out) {
    const int32_t x0 = std::max(x_left, 0), x1 = std::min(x_right - 1, kLastColumn);
    if (x0 > x1) return false;
    out = Interval{static_cast<int16_t>(x0), static_cast<int16_t>(x1)};
    return true;
}

// The inside of the closed polygon by the even-odd rule, in `slot`.
void FillPolygon(int count, const int16_t* points, uint8_t slot) {
    if (count < 3 || points == nullptr) return;
    if (!g_scan.Begin(count, points)) return;
    for (int32_t y = g_scan.first_row(); y <= g_scan.last_row(); ++y) {
        g_scan.Row(y, [&](int32_t x_left, int32_t x_right) {
            Interval i;
            if (ClipInterval(x_left, x_right, i)) WriteSpan(y, i.x0, i.x1, slot);
        });
    }
}

// An outline's runs gathered by row, clipped to the screen: a list per row, linked
// through `next`, so that each row's runs can be joined to its fill.
class RowRuns {
public:
    RowRuns() { std::fill(std::begin(head_), std::end(head_), kNone); }

    void operator()(int64_t y, int64_t x0, int64_t x1) {
        if (y < 0 || y > kLastRow) return;
        x0 = std::max<int64_t>(x0, 0);
        x1 = std::min<int64_t>(x1, kLastColumn);
        if (x0 > x1) return;
        const int row = static_cast<int>(y);
        runs_.push_back(Run{{static_cast<int16_t>(x0), static_cast<int16_t>(x1)}, head_[row]});
        head_[row] = static_cast<int32_t>(runs_.size() - 1);
        first_row_ = std::min(first_row_, row);
        last_row_ = std::max(last_row_, row);
    }
    bool empty() const { return runs_.empty(); }
    int first_row() const { return first_row_; }
    int last_row() const { return last_row_; }

    template <typename Visit>
    void ForEachInRow(int y, Visit&& visit) const {
        for (int32_t i = head_[y]; i != kNone; i = runs_[i].next) visit(runs_[i].interval);
    }

    // Empties the rows used, ready for the next outline.
    void Clear() {
        if (!runs_.empty()) std::fill(head_ + first_row_, head_ + last_row_ + 1, kNone);
        runs_.clear();
        first_row_ = kScreenRows;
        last_row_ = -1;
    }

private:
    static constexpr int32_t kNone = -1;
    struct Run {
        Interval interval;
        int32_t next;
    };
    std::vector<Run> runs_;
    int32_t head_[kScreenRows];
    int first_row_ = kScreenRows, last_row_ = -1;
};

RowRuns g_outline;
std::vector<Interval> g_row_intervals;

// Writes the union of a row's intervals, those that overlap or touch as one span.
void WriteUnion(int y, std::vector<Interval>& intervals, uint8_t slot) {
    if (intervals.empty()) return;
    for (size_t i = 1; i < intervals.size(); ++i) {  // by x0; rows have only a few
        const Interval v = intervals[i];
        size_t j = i;
        for (; j > 0 && intervals[j - 1].x0 > v.x0; --j) intervals[j] = intervals[j - 1];
        intervals[j] = v;
    }
    Interval run = intervals[0];
    for (size_t i = 1; i < intervals.size(); ++i) {
        const Interval v = intervals[i];
        if (v.x0 <= run.x1 + 1) {
            run.x1 = std::max(run.x1, v.x1);
            continue;
        }
        WriteSpan(y, run.x0, run.x1, slot);
        run = v;
    }
    WriteSpan(y, run.x0, run.x1, slot);
}

// fillpoly when outline and fill share a slot: the fill and then the closed outline
// would leave every pixel of either in that slot, so each row gets the union of its fill
// intervals and its outline runs, written once.
void FillPolygonWithOutline(int count, const int16_t* points, int half, uint8_t slot) {
    g_outline.Clear();
    ChainRuns(count, points, true, half, g_outline);
    const bool filled = count >= 3 && g_scan.Begin(count, points);
    if (!filled && g_outline.empty()) return;
    int first = kScreenRows, last = -1;
    if (!g_outline.empty()) first = g_outline.first_row(), last = g_outline.last_row();
    if (filled) first = std::min(first, g_scan.first_row()), last = std::max(last, g_scan.last_row());

    for (int32_t y = first; y <= last; ++y) {
        g_row_intervals.clear();
        if (filled && y >= g_scan.first_row() && y <= g_scan.last_row()) {
            g_scan.Row(y, [](int32_t x_left, int32_t x_right) {
                Interval i;
                if (ClipInterval(x_left, x_right, i)) g_row_intervals.push_back(i);
            });
        }
        if (!g_outline.empty()) g_outline.ForEachInRow(y, [](Interval i) { g_row_intervals.push_back(i); });
        WriteUnion(y, g_row_intervals, slot);
    }
    g_outline.Clear();
}

// --- Ellipses --------------------------------------------------------------------------

// Radii beyond this are taken as this, so that the products below fit 128 bits; such an
// ellipse is over 20,000 screens wide either way.
constexpr int64_t kMaximumRadius = int64_t{1} << 24;
// Radii up to this keep the products below within 64 bits: (2r + 1)^4 < 2^60.
constexpr int64_t kSmallRadius = (int64_t{1} << 14) - 1;

// The ellipse's half widths: on row offset dy, the largest w >= 0 with
// (w / (rx + 1/2))^2 + (dy / (ry + 1/2))^2 <= 1, or -1 when the row misses it. Measuring
// against the radii plus half a pixel reaches exactly rx to each side and ry up and down,
// and gives the top and bottom rows a width instead of a lone pixel. In integers, with
// A = 2 rx + 1 and B = 2 ry + 1: (2w)^2 B^2 <= A^2 (B^2 - (2 dy)^2).
class EllipseWidths {
public:
    EllipseWidths(int64_t rx, int64_t ry) : rx_(rx), ry_(ry), a_(2 * rx + 1), b_(2 * ry + 1) {
        small_ = rx <= kSmallRadius && ry <= kSmallRadius;
    }

    // From a square root, corrected to the exact answer.
    int64_t At(int64_t dy) const {
        if (dy < 0) dy = -dy;
        if (dy > ry_) return -1;
        const double ratio = 2.0 * static_cast<double>(dy) / static_cast<double>(b_);
        int64_t w = static_cast<int64_t>((static_cast<double>(rx_) + 0.5) *
                                         std::sqrt(std::max(0.0, 1.0 - ratio * ratio)));
        w = std::clamp<int64_t>(w, 0, rx_);
        while (w > 0 && !Fits(w, dy)) --w;
        while (w < rx_ && Fits(w + 1, dy)) ++w;
        return w;
    }

    // The width at |dy| = k + 1 from the width at k (k >= 0): never wider, and usually the
    // same or a column or two less; a bigger drop is computed afresh. A width that fits
    // is the largest, as the next one did not fit on the row nearer the centre.
    int64_t Next(int64_t width, int64_t k) const {
        const int64_t dy = k + 1;
        if (dy > ry_) return -1;
        for (int tries = 0; tries < 4; ++tries, --width) {
            if (width <= 0 || Fits(width, dy)) return std::max<int64_t>(width, 0);
        }
        return At(dy);
    }

private:
    bool Fits(int64_t w, int64_t dy) const {
        if (small_) return 4 * w * w * b_ * b_ <= a_ * a_ * (b_ * b_ - 4 * dy * dy);
        const __int128 a = a_, b = b_;
        return 4 * static_cast<__int128>(w) * w * b * b <= a * a * (b * b - 4 * static_cast<__int128>(dy) * dy);
    }

    int64_t rx_, ry_, a_, b_;
    bool small_;
};

// Half widths by |dy| for the rows drawn and their neighbours, at most a screen's worth.
std::vector<int64_t> g_widths;

}  // namespace

// --- State -----------------------------------------------------------------------------

void setcolor(int color) { g_state.colour = static_cast<uint8_t>(color & kSlotMask); }

void setfillstyle(int pattern, int color) {
    g_state.fill_colour = static_cast<uint8_t>((pattern == kEmptyFill ? kBackground : color) & kSlotMask);
}

void setlinestyle(int /*linestyle*/, unsigned /*upattern*/, int thickness) {
    g_state.half_thickness = thickness == THICK_WIDTH ? 1 : 0;
}

void ResetDrawingState() { g_state = DrawState{}; }

// --- Shapes ----------------------------------------------------------------------------

void bar(int left, int top, int right, int bottom) { FillRectangle(left, top, right, bottom, g_state.fill_colour); }

void fillpoly(int numpoints, const int16_t* polypoints) {
    if (numpoints <= 0 || polypoints == nullptr) return;
    if (g_state.colour == g_state.fill_colour) {
        FillPolygonWithOutline(numpoints, polypoints, g_state.half_thickness, g_state.colour);
        return;
    }
    FillPolygon(numpoints, polypoints, g_state.fill_colour);
    DrawChain(numpoints, polypoints, true);
}

void FillPolygonInterior(int numpoints, const int16_t* polypoints) {
    FillPolygon(numpoints, polypoints, g_state.fill_colour);
}

void drawpoly(int numpoints, const int16_t* polypoints) {
    if (numpoints <= 0 || polypoints == nullptr) return;
    DrawChain(numpoints, polypoints, false);
}

void line(int x1, int y1, int x2, int y2) { DrawLine(x1, y1, x2, y2, g_state.half_thickness, g_state.colour); }

void DrawThinLine(int x1, int y1, int x2, int y2) { DrawLine(x1, y1, x2, y2, 0, g_state.colour); }

void fillellipse(int x, int y, int xradius, int yradius) {
    const int64_t cx = x, cy = y;
    const int64_t rx = std::min(std::abs(static_cast<int64_t>(xradius)), kMaximumRadius);
    const int64_t ry = std::min(std::abs(static_cast<int64_t>(yradius)), kMaximumRadius);
    const int64_t first = std::max<int64_t>(-ry, -cy);
    const int64_t last = std::min<int64_t>(ry, kLastRow - cy);
    if (first > last) return;

    // The widths of rows first - 1 .. last + 1 by |dy|, from k_low up to k_high.
    const int64_t k_low = (first - 1 <= 0 && last + 1 >= 0) ? 0 : std::min(std::abs(first - 1), std::abs(last + 1));
    const int64_t k_high = std::max(std::abs(first - 1), std::abs(last + 1));
    const EllipseWidths widths(rx, ry);
    g_widths.resize(static_cast<size_t>(k_high - k_low + 1));
    g_widths[0] = widths.At(k_low);
    for (int64_t k = k_low; k < k_high; ++k) {
        const int64_t previous = g_widths[static_cast<size_t>(k - k_low)];
        g_widths[static_cast<size_t>(k + 1 - k_low)] = previous < 0 ? -1 : widths.Next(previous, k);
    }
    auto width = [&](int64_t dy) { return g_widths[static_cast<size_t>((dy < 0 ? -dy : dy) - k_low)]; };

    const uint8_t colour = g_state.colour, fill = g_state.fill_colour;
    for (int64_t dy = first; dy <= last; ++dy) {
        const int64_t w = width(dy);
        const int64_t row = cy + dy;
        if (colour == fill) {  // border and inside alike
            FillSpan(row, cx - w, cx + w, colour);
            continue;
        }
        // Pixels with |dx| > the narrower neighbour row's half width touch the outside.
        const int64_t inner = std::min(width(dy - 1), width(dy + 1));
        const int64_t border_from = std::min(inner + 1, w);
        if (border_from == 0) {
            FillSpan(row, cx - w, cx + w, colour);
            continue;
        }
        FillSpan(row, cx - w, cx - border_from, colour);
        FillSpan(row, cx - border_from + 1, cx + border_from - 1, fill);
        FillSpan(row, cx + border_from, cx + w, colour);
    }
}
