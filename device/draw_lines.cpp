// Lines: line(), drawpoly() and the font's one-pixel strokes, each segment drawn a row at
// a time by the line rasteriser (draw_lines.h, where the nearest-row rule is stated) in
// the drawing colour and thickness, every row's interval clipped to the screen.
//
// Coordinates may be any int: the row walk visits only rows on the screen, and the
// one division of each walk is made in 128 bits where far-off end points need it, so
// nothing overflows.
#include "device/draw_lines.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "device/bgi.h"
#include "device/bgi_internal.h"
#include "device/draw_internal.h"
#include "device/draw_spans.h"

namespace {

// The nearest-row rule (draw_lines.h) for a line of `length` steps that rises `rise`,
// both ways round as exact steps: offset(t) = floor((2 t rise + length) / (2 length)) for
// consecutive steps from step t, and, for consecutive offsets from offset j,
// T(j) = ceil((2 j - 1) length / (2 rise)) = floor((2 j length - length + 2 rise - 1) / (2 rise)).
FloorSteps OffsetsFromStep(int64_t length, int64_t rise, int64_t t) {
    return FloorSteps(length, 2 * rise, 2 * length, t);
}

FloorSteps FirstStepsFromOffset(int64_t length, int64_t rise, int64_t j) {
    return FloorSteps(2 * rise - 1 - length, 2 * length, 2 * rise, j);
}

void DrawLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int half, uint8_t slot) {
    LineRows rows;
    if (!rows.start(x1, y1, x2, y2, half)) return;
    rows.forEachRow([slot](int32_t y, int64_t from, int64_t to) { FillSpan(y, from, to, slot); });
}

}  // namespace

bool LineRows::start(int64_t xa, int64_t ya, int64_t xb, int64_t yb, int half) {
    const int64_t dx = xb > xa ? xb - xa : xa - xb;
    const int64_t dy = yb > ya ? yb - ya : ya - yb;
    const bool x_major = dx >= dy;
    if (x_major ? xa > xb : ya > yb) {
        std::swap(xa, xb);
        std::swap(ya, yb);
    }
    x_start_ = xa;
    const int64_t rows_across = x_major ? half : 0;
    const int64_t top = std::min(ya, yb) - rows_across, bottom = std::max(ya, yb) + rows_across;
    if (bottom < 0 || top > kLastRow) return false;
    first_row_ = static_cast<int32_t>(std::max<int64_t>(top, 0));
    last_row_ = static_cast<int32_t>(std::min<int64_t>(bottom, kLastRow));

    if (!x_major) {
        if (std::max(xa, xb) + half < 0 || std::min(xa, xb) - half > kLastColumn) return false;
        kind_ = Kind::kYMajor;
        sign_ = xb >= xa ? 1 : -1;
        half_ = half;
        low_ = OffsetsFromStep(dy, dx, first_row_ - ya);
        return true;
    }
    if (xb < 0 || xa > kLastColumn) return false;
    length_ = dx;
    if (dy == 0) {  // every row of its thickness, end to end
        kind_ = Kind::kHorizontal;
        return true;
    }
    kind_ = half == 0 ? Kind::kThinXMajor : Kind::kThickXMajor;
    sign_ = yb >= ya ? 1 : -1;
    // The first row's offset j less `half`; T(j + half + 1) is 2 half + 1 offsets on.
    low_ = FirstStepsFromOffset(dx, dy, (first_row_ - ya) * sign_ - half);
    end_ = low_;
    for (int k = 0; k < 2 * half + 1; ++k) end_.up();
    return true;
}

void DrawLineChain(int count, const int16_t* points, bool closed, int half, uint8_t slot) {
    for (int i = 0; i + 1 < count; ++i) {
        DrawLine(points[2 * i], points[2 * i + 1], points[2 * i + 2], points[2 * i + 3], half, slot);
    }
    if (closed && count > 0) {
        const int last = count - 1;
        DrawLine(points[2 * last], points[2 * last + 1], points[0], points[1], half, slot);
    }
}

void line(int x1, int y1, int x2, int y2) {
    StartDrawing();
    DrawLine(x1, y1, x2, y2, g_draw_state.half_thickness, g_draw_state.colour);
}

void drawpoly(int numpoints, const int16_t* polypoints) {
    StartDrawing();
    if (numpoints <= 0 || polypoints == nullptr) return;
    DrawLineChain(numpoints, polypoints, false, g_draw_state.half_thickness, g_draw_state.colour);
}

void DrawThinLine(int x1, int y1, int x2, int y2) { DrawLine(x1, y1, x2, y2, 0, g_draw_state.colour); }
