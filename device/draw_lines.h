// The line rasteriser every line is drawn with, line() and drawpoly() as well as the
// outline that fillpoly gathers by row: the nearest-row rule, coded once, and a line's
// pixels a row at a time, top to bottom.
//
// The rule. A line runs `length` steps along its major axis (x when |dx| >= |dy|, else
// y), from the end with the smaller major coordinate, and `rise` = |minor difference|
// along the other, 0 <= rise <= length. Step t gets the minor offset
//     offset(t) = floor((2 t rise + length) / (2 length)),
// the nearest to the ideal line, a tie taking the offset farther from the start: what
// Bresenham's algorithm draws. Both end points are drawn, and a line and its reverse are
// the same pixels. Inverted, the first step whose offset reaches j is
//     T(j) = ceil((2 j - 1) length / (2 rise)),
// so the steps with offset j are T(j) <= t < T(j + 1), at least one of them as
// rise <= length. A line of thickness 3 adds the pixel either side of each pixel across
// its major axis: above and below (x-major), left and right (y-major).
//
// A line's pixels on one row are always contiguous: a y-major line has one step a row, an
// x-major one the steps whose offset lies within `half` of the row's, T(j - half) to
// T(j + half + 1) - 1. So a row is one interval of columns, found by stepping offset(t)
// or T(j) a row at a time, exactly, without a division per row (FloorSteps). Only the
// rows on screen are visited; the columns are left to the caller to clip, as a line's
// end points may lie anywhere.
#pragma once

#include <algorithm>
#include <cstdint>

#include "device/draw_internal.h"

class LineRows {
public:
    // From (xa, ya) to (xb, yb), `half` (0 or 1) pixels either side; false when the line
    // has no pixel on the screen.
    bool start(int64_t xa, int64_t ya, int64_t xb, int64_t yb, int half);
    int32_t firstRow() const { return first_row_; }
    int32_t lastRow() const { return last_row_; }

    // visit(y, x0, x1) for every row from firstRow() to lastRow(): columns x0..x1, not yet
    // clipped to the screen, possibly none (x0 > x1). Each kind of line has its own loop.
    template <typename Visit>
    void forEachRow(Visit&& visit) const {
        switch (kind_) {
        case Kind::kYMajor: {
            FloorSteps offset = low_;
            for (int32_t y = first_row_;; ++y) {
                const int64_t x = x_start_ + sign_ * offset.value();
                visit(y, x - half_, x + half_);
                if (y == last_row_) return;
                offset.up();
            }
        }
        case Kind::kHorizontal:
            for (int32_t y = first_row_; y <= last_row_; ++y) visit(y, x_start_, x_start_ + length_);
            return;
        case Kind::kThinXMajor: {
            // One end of a row's steps is the other end of the next row's: one T a row.
            FloorSteps lead = sign_ > 0 ? end_ : low_;
            int64_t t_low = low_.value(), t_end = end_.value();
            for (int32_t y = first_row_;; ++y) {
                visit(y, column(t_low), column(t_end) - 1);
                if (y == last_row_) return;
                if (sign_ > 0) {
                    lead.up();
                    t_low = t_end;
                    t_end = lead.value();
                } else {
                    lead.down();
                    t_end = t_low;
                    t_low = lead.value();
                }
            }
        }
        case Kind::kThickXMajor: {
            FloorSteps low = low_, end = end_;
            for (int32_t y = first_row_;; ++y) {
                visit(y, column(low.value()), column(end.value()) - 1);
                if (y == last_row_) return;
                if (sign_ > 0) {
                    low.up();
                    end.up();
                } else {
                    low.down();
                    end.down();
                }
            }
        }
        }
    }

private:
    enum class Kind { kYMajor, kHorizontal, kThinXMajor, kThickXMajor };

    // The column of an x-major line's step t, the steps before the first and after the
    // last taken as the ends: T runs beyond the line where the window of offsets does.
    int64_t column(int64_t t) const { return x_start_ + std::clamp<int64_t>(t, 0, length_ + 1); }

    Kind kind_ = Kind::kHorizontal;
    int64_t x_start_ = 0, length_ = 0, sign_ = 1, half_ = 0;
    int32_t first_row_ = 0, last_row_ = -1;
    // y-major: low_ is offset(t) from the first row's step on. x-major: low_ and end_ are
    // T(j - half) and T(j + half + 1) for the first row's offset j.
    FloorSteps low_, end_;
};

// Segments from point to point (x, y pairs), with `half` pixels either side, in `slot`;
// `closed` adds the one from the last point back to the first.
void DrawLineChain(int count, const int16_t* points, bool closed, int half, uint8_t slot);
