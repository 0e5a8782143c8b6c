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
//  - spans of one or two bytes are read-modify-writes of those bytes in the four planes;
//    longer ones are written in 16-byte blocks, masked at the ends (SSE2, which every
//    x86-64 processor has; elsewhere bytes and a few fixed-size stores between), with
//    each slot's bytes for each plane taken from a table;
//  - a polygon is scanned with an active edge list: edges sorted by their first row once,
//    each edge stepping its crossing by a quotient and a remainder from row to row (the
//    exact ceiling, no division per row), the crossings kept in order by insertion sort,
//    and rows crossed by just two edges stepped in a tight loop;
//  - a line is walked run by run (the columns of one row at a time): the run ends are the
//    exact inverse of the nearest-row rule, stepped the same way;
//  - fillpoly with the outline in the fill colour (how the program always calls it)
//    gathers the outline by row first and writes each row's fill with the outline runs
//    that touch it as one span: the pixels a fill followed by its outline would leave;
//  - an ellipse computes each half width once, from the previous row's;
//  - 128-bit arithmetic only where far-off coordinates need it, once per shape or line.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "device/adapter.h"
#include "device/bgi.h"
#include "device/bgi_internal.h"

namespace {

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

// The adapter is one object for the life of the process; taking its address once keeps a
// function call out of every span.
Adapter& g_adapter = adapter();

// --- Spans -----------------------------------------------------------------------------

// Sets `count` bytes (0 <= count < 80) to `value` with a few fixed-size stores (which
// the compiler makes single moves), overlapping rather than looping: cheaper than a call
// to memset for the few inner bytes of a row. For processors without SSE2.
inline void FillRowBytes(uint8_t* bytes, int count, uint8_t value) {
    if (count >= 16) {
        const int end = count - 16;
        std::memset(bytes, value, 16);
        std::memset(bytes + std::min(16, end), value, 16);
        std::memset(bytes + std::min(32, end), value, 16);
        std::memset(bytes + std::min(48, end), value, 16);
        std::memset(bytes + end, value, 16);
    } else if (count >= 8) {
        std::memset(bytes, value, 8);
        std::memset(bytes + count - 8, value, 8);
    } else if (count >= 4) {
        std::memset(bytes, value, 4);
        std::memset(bytes + count - 4, value, 4);
    } else if (count >= 2) {
        std::memset(bytes, value, 2);
        std::memset(bytes + count - 2, value, 2);
    } else if (count == 1) {
        bytes[0] = value;
    }
}

// 0xFF where the slot has bit `plane`, else 0x00: what a plane's bytes hold in the slot's colour.
constexpr uint8_t PlaneBits(uint8_t slot, int plane) { return static_cast<uint8_t>(-((slot >> plane) & 1)); }

// `byte` with the bits of `mask` taken from `bits`.
inline uint8_t Merged(uint8_t byte, uint8_t bits, uint8_t mask) {
    return static_cast<uint8_t>((byte & ~mask) | (bits & mask));
}

#if defined(__SSE2__)
// Spans of three bytes or more are written in 16-byte blocks: one read-modify-write per
// plane at each end, with the pixel mask, and plain stores between. Stores are what a
// span costs, and this makes half as many as end bytes, inner bytes and a memset. An end
// block may reach past its row, even past the screen when the span is short; bytes
// outside the span are written back as read, and a block never leaves its 64 KiB plane
// (38,400 + 16 < 65,536). End blocks that overlap overlap inside the span, where both
// write the slot's bits, so all reads can come before the writes.
constexpr int kBlockBytes = 16;

constexpr int kBlockPixels = 8 * kBlockBytes;

// A 16-byte block's bytes where pixels `from` (0..7) onwards, or pixels up to `to`
// (0..127), are set; leftmost pixel in the most significant bit of the first byte.
struct BlockMasks {
    alignas(16) uint8_t from[8][kBlockBytes];
    alignas(16) uint8_t to[kBlockPixels][kBlockBytes];
};
constexpr BlockMasks kBlockMasks = [] {
    BlockMasks m{};
    for (int pixel = 0; pixel < kBlockPixels; ++pixel) {
        const uint8_t bit = static_cast<uint8_t>(0x80 >> (pixel % 8));
        for (int from = 0; from < 8; ++from) {
            if (pixel >= from) m.from[from][pixel / 8] |= bit;
        }
        for (int to = pixel; to < kBlockPixels; ++to) m.to[to][pixel / 8] |= bit;
    }
    return m;
}();

// Pixels from..to (from < 8, from <= to < 128) of a 16-byte block.
inline __m128i BlockMask(int from, int to) {
    return _mm_and_si128(_mm_load_si128(reinterpret_cast<const __m128i*>(kBlockMasks.from[from])),
                         _mm_load_si128(reinterpret_cast<const __m128i*>(kBlockMasks.to[to])));
}

// A block of each plane's bytes in each slot's colour: what a span stores between its ends.
struct SlotPlaneBlocks {
    alignas(16) uint8_t bytes[kSlotCount][kPlaneCount][kBlockBytes];
};
constexpr SlotPlaneBlocks kSlotPlaneBlocks = [] {
    SlotPlaneBlocks blocks{};
    for (int slot = 0; slot < kSlotCount; ++slot) {
        for (int plane = 0; plane < kPlaneCount; ++plane) {
            for (uint8_t& byte : blocks.bytes[slot][plane]) byte = PlaneBits(static_cast<uint8_t>(slot), plane);
        }
    }
    return blocks;
}();

inline __m128i SlotPlaneBlock(uint8_t slot, int plane) {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(kSlotPlaneBlocks.bytes[slot][plane]));
}

inline __m128i LoadBlock(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void StoreBlock(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
inline __m128i Blend(__m128i old, __m128i bits, __m128i mask) {
    return _mm_or_si128(_mm_andnot_si128(mask, old), _mm_and_si128(mask, bits));
}

// Columns x0..x1 of the row at `offset`, up to 16 bytes: a block per plane.
inline void WriteOneBlockSpan(int offset, int x0, int x1, uint8_t slot) {
    const int first = x0 >> 3;
    const __m128i mask = BlockMask(x0 & 7, x1 - 8 * first);
    Adapter& a = g_adapter;
    __m128i old[kPlaneCount];
    for (int plane = 0; plane < kPlaneCount; ++plane) old[plane] = LoadBlock(a.planes[plane] + offset + first);
    for (int plane = 0; plane < kPlaneCount; ++plane) {
        const __m128i bits = SlotPlaneBlock(slot, plane);
        StoreBlock(a.planes[plane] + offset + first, Blend(old[plane], bits, mask));
    }
}

// Columns x0..x1 of the row at `offset`, more than 16 bytes: an end block at each end
// and what lies between.
inline void WriteLongBlockSpan(int offset, int x0, int x1, uint8_t slot) {
    const int first = x0 >> 3, last = x1 >> 3;
    const int tail = last - (kBlockBytes - 1);  // the last block's first byte
    const __m128i head_mask = BlockMask(x0 & 7, 127);
    const __m128i tail_mask = BlockMask(0, x1 - 8 * tail);
    Adapter& a = g_adapter;
    __m128i head_old[kPlaneCount], tail_old[kPlaneCount];
    for (int plane = 0; plane < kPlaneCount; ++plane) {
        head_old[plane] = LoadBlock(a.planes[plane] + offset + first);
        tail_old[plane] = LoadBlock(a.planes[plane] + offset + tail);
    }
    const bool has_middle = last - first + 1 > 2 * kBlockBytes;
    // Between the end blocks lie at most 48 bytes: three stores, the later ones moved
    // back so as to end where the last block begins, the same stores whatever the count.
    const int middle_end = last - (2 * kBlockBytes - 1);
    for (int plane = 0; plane < kPlaneCount; ++plane) {
        uint8_t* row = a.planes[plane] + offset;
        const __m128i bits = SlotPlaneBlock(slot, plane);
        StoreBlock(row + first, Blend(head_old[plane], bits, head_mask));
        if (has_middle) {
            StoreBlock(row + std::min(first + 16, middle_end), bits);
            StoreBlock(row + std::min(first + 32, middle_end), bits);
            StoreBlock(row + std::min(first + 48, middle_end), bits);
        }
        StoreBlock(row + tail, Blend(tail_old[plane], bits, tail_mask));
    }
}
#endif

// Bits of `mask` in byte `offset` of every plane, the four read before any is written.
inline void WriteByte(int offset, uint8_t mask, uint8_t slot) {
    Adapter& a = g_adapter;
    const uint8_t b0 = a.planes[0][offset], b1 = a.planes[1][offset];
    const uint8_t b2 = a.planes[2][offset], b3 = a.planes[3][offset];
    a.planes[0][offset] = Merged(b0, PlaneBits(slot, 0), mask);
    a.planes[1][offset] = Merged(b1, PlaneBits(slot, 1), mask);
    a.planes[2][offset] = Merged(b2, PlaneBits(slot, 2), mask);
    a.planes[3][offset] = Merged(b3, PlaneBits(slot, 3), mask);
}

// Writes columns x0..x1 of row y in every plane; all of it on screen, x0 <= x1. Column x
// is bit 7 - (x & 7) of byte x >> 3 of the row. The planes lie 64 KiB apart, so a load
// from one plane right after a store to another at the same offset looks to the processor
// like a load of the stored byte and waits for it; whatever is read of the four planes is
// therefore read before any is written.
inline void WriteSpan(int y, int x0, int x1, uint8_t slot) {
    const int first = x0 >> 3, last = x1 >> 3;
    const uint8_t first_mask = static_cast<uint8_t>(0xFF >> (x0 & 7));
    const uint8_t last_mask = static_cast<uint8_t>(0xFF << (7 - (x1 & 7)));
    const int offset = y * kBytesPerRow;
    if (first == last) {  // the runs of most lines
        WriteByte(offset + first, first_mask & last_mask, slot);
        return;
    }
    if (last == first + 1) {
        WriteByte(offset + first, first_mask, slot);
        WriteByte(offset + last, last_mask, slot);
        return;
    }
#if defined(__SSE2__)
    if (last - first >= kBlockBytes) {
        WriteLongBlockSpan(offset, x0, x1, slot);
    } else {
        WriteOneBlockSpan(offset, x0, x1, slot);
    }
#else
    Adapter& a = g_adapter;
    uint8_t head[kPlaneCount], tail[kPlaneCount];
    for (int plane = 0; plane < kPlaneCount; ++plane) {
        head[plane] = a.planes[plane][offset + first];
        tail[plane] = a.planes[plane][offset + last];
    }
    for (int plane = 0; plane < kPlaneCount; ++plane) {
        uint8_t* row = a.planes[plane] + offset;
        const uint8_t bits = PlaneBits(slot, plane);
        row[first] = Merged(head[plane], bits, first_mask);
        FillRowBytes(row + first + 1, last - first - 1, bits);
        row[last] = Merged(tail[plane], bits, last_mask);
    }
#endif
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
    Adapter& a = g_adapter;
    const size_t offset = static_cast<size_t>(y0) * kBytesPerRow;
    const size_t bytes = static_cast<size_t>(y1 - y0 + 1) * kBytesPerRow;
    for (int plane = 0; plane < kPlaneCount; ++plane) {
        std::memset(a.planes[plane] + offset, PlaneBits(slot, plane), bytes);
    }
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

// Lines of screen size have operands below this, whose products fit 64 bits; far-off
// lines need 128, which costs a library call per division.
constexpr int64_t kNarrow = int64_t{1} << 30;
inline bool Narrow(int64_t v) { return v > -kNarrow && v < kNarrow; }

// A walk of `length` steps along a line's major axis that rises `rise` steps along the
// minor one (0 <= rise <= length). At step t the minor offset from the start is
// floor((2 t rise + length) / (2 length)): the nearest, ties rounded up. The walk begins
// at step `first`, computed directly, so a clipped line starts where it enters the screen
// with exactly the offsets it would have had.
class MinorWalk {
public:
    MinorWalk(int64_t length, int64_t rise, int64_t first) : step2_(2 * rise), period2_(2 * length) {
        if (length == 0) return;
        if (Narrow(length) && Narrow(rise) && Narrow(first)) {
            Start<int64_t>(length, rise, first);
        } else {
            Start<__int128>(length, rise, first);
        }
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
    template <typename Wide>
    void Start(int64_t length, int64_t rise, int64_t first) {
        const Wide numerator = Wide{2} * first * rise + length;
        offset_ = static_cast<int64_t>(numerator / period2_);
        remainder_ = static_cast<int64_t>(numerator % period2_);
    }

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
        divisor_ = 2 * rise;
        if (Narrow(length) && Narrow(rise) && Narrow(first)) {
            Start<int64_t>(length, rise, first);
        } else {
            Start<__int128>(length, rise, first);
        }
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
    template <typename Wide>
    void Start(int64_t length, int64_t rise, int64_t first) {
        offset_ = static_cast<int64_t>((Wide{2} * first * rise + length) / (2 * length));
        const Wide numerator = Wide{2 * offset_ + 1} * length;  // for T(offset + 1)
        const Wide next = (numerator + divisor_ - 1) / divisor_;
        run_end_ = static_cast<int64_t>(next) - 1;
        excess_ = static_cast<int64_t>(next * divisor_ - numerator);
    }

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
    int32_t x0, x1;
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

    // Rows from y on, at least one and at most up to `last`, with each row's intervals
    // [x_left, x_right) in order to sink.Inside(y, x_left, x_right) and then
    // sink.EndRow(y). Returns the row after the last one done. Rows are taken one after
    // the other from first_row() on. Most rows are crossed by exactly two edges; while
    // that stays so (no edge starts or ends) the two are stepped in a tight loop, in
    // local copies that the plane writes cannot be thought to change.
    template <typename Sink>
    int32_t Rows(int32_t y, int32_t last, Sink& sink) {
        while (next_ < edges_.size() && FirstRow(edges_[next_]) <= y) {
            Edge& e = edges_[next_++];
            e.StartAt(y);
            active_.push_back(&e);
        }
        if (active_.size() != 2) {
            SortActiveByCrossing();
            for (size_t k = 0; k + 1 < active_.size(); k += 2) sink.Inside(y, active_[k]->x, active_[k + 1]->x);
            sink.EndRow(y);
            StepActive(y);
            return y + 1;
        }
        int32_t stop = std::min({last, active_[0]->bottom - 1, active_[1]->bottom - 1});
        if (next_ < edges_.size()) stop = std::min(stop, FirstRow(edges_[next_]) - 1);
        Edge a = *active_[0], b = *active_[1];
        for (;; ++y) {
            sink.Inside(y, std::min(a.x, b.x), std::max(a.x, b.x));
            sink.EndRow(y);
            if (y == stop) break;
            a.Advance();
            b.Advance();
        }
        *active_[0] = a;
        *active_[1] = b;
        StepActive(y);
        return y + 1;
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
    out = Interval{x0, x1};
    return true;
}

// The inside of the closed polygon by the even-odd rule, in `slot`.
struct FillWriter {
    uint8_t slot;
    void Inside(int32_t y, int32_t x_left, int32_t x_right) const {
        Interval i;
        if (ClipInterval(x_left, x_right, i)) WriteSpan(y, i.x0, i.x1, slot);
    }
    void EndRow(int32_t /*y*/) const {}
};

void FillPolygon(int count, const int16_t* points, uint8_t slot) {
    if (count < 3 || points == nullptr) return;
    if (!g_scan.Begin(count, points)) return;
    FillWriter writer{slot};
    for (int32_t y = g_scan.first_row(); y <= g_scan.last_row();) y = g_scan.Rows(y, g_scan.last_row(), writer);
}

// T(j) = ceil((2 j - 1) length / (2 rise)) for consecutive j, up or down: the first step
// of an x-major line whose minor offset reaches j (see RunWalk), without a division per
// step. Kept as the ceiling and its excess over the exact quotient, times the divisor.
class RunStarts {
public:
    RunStarts() = default;
    RunStarts(int64_t length, int64_t rise, int64_t j) : divisor_(2 * rise) {
        if (Narrow(length) && Narrow(j)) {
            Start<int64_t>(length, j);
        } else {
            Start<__int128>(length, j);
        }
        step_ = (2 * length) / divisor_;
        step_excess_ = (2 * length) % divisor_;
    }
    int64_t value() const { return value_; }
    // Whether a step carries follows the slope's digits, a pattern no branch predictor
    // learns, so the carry is a mask (all ones or 0) rather than a branch.
    void Up() {  // j + 1
        excess_ -= step_excess_;
        const int64_t borrow = -static_cast<int64_t>(excess_ < 0);
        excess_ += borrow & divisor_;
        value_ += step_ - borrow;
    }
    void Down() {  // j - 1
        excess_ += step_excess_;
        const int64_t carry = -static_cast<int64_t>(excess_ >= divisor_);
        excess_ -= carry & divisor_;
        value_ += carry - step_;
    }

private:
    template <typename Wide>
    void Start(int64_t length, int64_t j) {
        const Wide numerator = Wide{2 * j - 1} * length;
        const Wide q = CeilDiv<Wide>(numerator, divisor_);
        value_ = static_cast<int64_t>(q);
        excess_ = static_cast<int64_t>(q * divisor_ - numerator);
    }

    int64_t divisor_ = 1, value_ = 0, excess_ = 0, step_ = 0, step_excess_ = 0;
};

// A line's pixels a row at a time, top to bottom, as LineRuns draws them: one interval of
// columns per row, as a line's pixels on one row are always contiguous. A y-major line
// covers its pixel and `half` columns either side. An x-major line covers on row y the
// steps whose row lies within `half` of y: the row y1 + sign j is within half of y for
// j_low <= j < j_low + 2 half + 1, so the steps from T(j_low) to T(j_low + 2 half + 1) - 1,
// T clamped to the line's 0..length + 1. Both ends move by one j a row; for a one-pixel
// line one end's new value is the other's old one, so each row steps T once.
class LineRows {
public:
    // False when the line has no pixel on the screen.
    bool Start(int64_t xa, int64_t ya, int64_t xb, int64_t yb, int half) {
        const int64_t dx = xb > xa ? xb - xa : xa - xb;
        const int64_t dy = yb > ya ? yb - ya : ya - yb;
        x_major_ = dx >= dy;
        if (x_major_ ? xa > xb : ya > yb) {
            std::swap(xa, xb);
            std::swap(ya, yb);
        }
        x1_ = xa;
        const int64_t top = std::min(ya, yb) - (x_major_ ? half : 0);
        const int64_t bottom = std::max(ya, yb) + (x_major_ ? half : 0);
        if (bottom < 0 || top > kLastRow) return false;
        first_row_ = static_cast<int32_t>(std::max<int64_t>(top, 0));
        last_row_ = static_cast<int32_t>(std::min<int64_t>(bottom, kLastRow));
        if (!x_major_) {
            if (std::max(xa, xb) + half < 0 || std::min(xa, xb) - half > kLastColumn) return false;
            sign_ = xb >= xa ? 1 : -1;
            half_ = half;
            walk_ = MinorWalk(dy, dx, first_row_ - ya);
            return true;
        }
        if (xb < 0 || xa > kLastColumn) return false;
        length_ = dx;
        rise_ = dy;
        sign_ = yb >= ya ? 1 : -1;
        width_ = 2 * half + 1;
        j_low_ = (first_row_ - ya) * sign_ - half;
        if (rise_ > 0) StartWindow();
        return true;
    }
    int32_t first_row() const { return first_row_; }
    int32_t last_row() const { return last_row_; }

    // visit(y, x0, x1) for every row from first_row() to last_row(), the columns not yet
    // clipped to the screen. The usual lines get loops of their own, without the tests
    // of which kind of line this is on every row.
    template <typename Visit>
    void ForEachRow(Visit&& visit) const {
        if (!x_major_) {
            MinorWalk walk = walk_;
            for (int32_t y = first_row_;; ++y) {
                const int64_t x = x1_ + sign_ * walk.offset();
                visit(y, x - half_, x + half_);
                if (y == last_row_) return;
                walk.Advance();
            }
        }
        if (rise_ == 0 || width_ != 1) {  // horizontal or thick: rare enough for the general steps
            LineRows line = *this;
            for (int32_t y = first_row_;; ++y) {
                int64_t x0, x1;
                line.Columns(x0, x1);
                visit(y, x0, x1);
                if (y == last_row_) return;
                line.Advance();
            }
        }
        // A one-pixel x-major line: one end of a row's run is the other end of the next's.
        RunStarts lead = lead_;
        int64_t t_low = t_low_, t_end = t_end_;
        const int64_t limit = length_ + 1;
        for (int32_t y = first_row_;; ++y) {
            visit(y, x1_ + std::clamp<int64_t>(t_low, 0, limit), x1_ + std::clamp<int64_t>(t_end, 0, limit) - 1);
            if (y == last_row_) return;
            if (sign_ > 0) {
                lead.Up();
                t_low = t_end;
                t_end = lead.value();
            } else {
                lead.Down();
                t_end = t_low;
                t_low = lead.value();
            }
        }
    }

    // The current row's columns, not yet clipped to the screen.
    void Columns(int64_t& x0, int64_t& x1) const {
        if (!x_major_) {
            const int64_t x = x1_ + sign_ * walk_.offset();
            x0 = x - half_;
            x1 = x + half_;
        } else if (rise_ == 0) {  // a horizontal line: T(j) is 0 up to j = 0, then past the end
            x0 = x1_ + (j_low_ <= 0 ? 0 : length_ + 1);
            x1 = x1_ + (j_low_ + width_ <= 0 ? 0 : length_ + 1) - 1;
        } else {
            x0 = x1_ + std::clamp<int64_t>(t_low_, 0, length_ + 1);
            x1 = x1_ + std::clamp<int64_t>(t_end_, 0, length_ + 1) - 1;
        }
    }

    // To the next row down.
    void Advance() {
        if (!x_major_) {
            walk_.Advance();
            return;
        }
        j_low_ += sign_;
        if (rise_ == 0) return;
        if (sign_ > 0) {  // both ends go up in j; the end leads
            lead_.Up();
            if (width_ == 1) {
                t_low_ = t_end_;
            } else {
                trail_.Up();
                t_low_ = trail_.value();
            }
            t_end_ = lead_.value();
        } else {  // both go down; the low end leads
            lead_.Down();
            if (width_ == 1) {
                t_end_ = t_low_;
            } else {
                trail_.Down();
                t_end_ = trail_.value();
            }
            t_low_ = lead_.value();
        }
    }

private:
    void StartWindow() {
        const RunStarts at_low(length_, rise_, j_low_), at_end(length_, rise_, j_low_ + width_);
        t_low_ = at_low.value();
        t_end_ = at_end.value();
        lead_ = sign_ > 0 ? at_end : at_low;
        trail_ = sign_ > 0 ? at_low : at_end;
    }

    bool x_major_ = true;
    int64_t x1_ = 0, sign_ = 1;
    int32_t first_row_ = 0, last_row_ = -1;
    // x-major
    int64_t length_ = 0, rise_ = 0, j_low_ = 0;
    int width_ = 1;                // 2 half + 1
    int64_t t_low_ = 0, t_end_ = 0;  // T(j_low), T(j_low + width)
    RunStarts lead_, trail_;
    // y-major
    int64_t half_ = 0;
    MinorWalk walk_{0, 0, 0};
};

inline bool IsEmpty(Interval i) { return i.x0 > i.x1; }

// Whether two intervals overlap or touch, so that their union is one interval.
inline bool Joins(Interval a, Interval b) { return a.x0 <= b.x1 + 1 && b.x0 <= a.x1 + 1; }

inline Interval Union(Interval a, Interval b) { return Interval{std::min(a.x0, b.x0), std::max(a.x1, b.x1)}; }

// A polygon's closed outline in one slot, gathered by row before the fill is written:
// each line is walked on its own, its state in locals, and its run on each row is joined
// onto one of the row's two intervals (a convex shape has a run at each side), or, when
// it touches neither and both are taken, written at once. Spans of one slot may be
// written in any order: only the union counts.
class OutlineRows {
public:
    OutlineRows() { std::fill(std::begin(rows_), std::end(rows_), Pair{kEmpty, kEmpty}); }

    // False when no line has a pixel on screen.
    bool Gather(int count, const int16_t* points, int half, uint8_t slot) {
        first_row_ = kScreenRows;
        last_row_ = -1;
        for (int i = 0; i < count; ++i) {
            const int j = i + 1 == count ? 0 : i + 1;
            LineRows walk;
            if (!walk.Start(points[2 * i], points[2 * i + 1], points[2 * j], points[2 * j + 1], half)) continue;
            first_row_ = std::min(first_row_, walk.first_row());
            last_row_ = std::max(last_row_, walk.last_row());
            Walk(walk, slot);
        }
        return first_row_ <= last_row_;
    }
    int32_t first_row() const { return first_row_; }
    int32_t last_row() const { return last_row_; }

    // Row y's two intervals, either of them empty; reading them empties the row.
    void Take(int32_t y, Interval& a, Interval& b) {
        a = rows_[y].a;
        b = rows_[y].b;
        rows_[y] = Pair{kEmpty, kEmpty};
    }

private:
    static constexpr Interval kEmpty{kScreenColumns, -1};
    struct Pair {
        Interval a, b;
    };

    void Walk(const LineRows& line, uint8_t slot) {
        line.ForEachRow([&](int32_t y, int64_t x0, int64_t x1) {
            const Interval run{static_cast<int32_t>(std::max<int64_t>(x0, 0)),
                               static_cast<int32_t>(std::min<int64_t>(x1, kLastColumn))};
            if (!IsEmpty(run)) Add(y, run, slot);
        });
    }

    void Add(int32_t y, Interval run, uint8_t slot) {
        Pair& row = rows_[y];
        if (IsEmpty(row.a) || Joins(row.a, run)) {
            row.a = IsEmpty(row.a) ? run : Union(row.a, run);
        } else if (IsEmpty(row.b) || Joins(row.b, run)) {
            row.b = IsEmpty(row.b) ? run : Union(row.b, run);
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

    void Inside(int32_t y, int32_t x_left, int32_t x_right) {
        Interval i;
        if (!ClipInterval(x_left, x_right, i)) return;
        if (has_fill_) WriteSpan(y, fill_.x0, fill_.x1, slot_);  // all but a row's last as they come
        fill_ = i;
        has_fill_ = true;
    }
    void EndRow(int32_t y) {
        Interval a, b;
        g_outline.Take(y, a, b);
        if (has_fill_) {
            // Twice: once one is joined on, the fill may reach the other.
            for (int pass = 0; pass < 2; ++pass) {
                if (!IsEmpty(a) && Joins(fill_, a)) fill_ = Union(fill_, a), a = kNone;
                if (!IsEmpty(b) && Joins(fill_, b)) fill_ = Union(fill_, b), b = kNone;
            }
            WriteSpan(y, fill_.x0, fill_.x1, slot_);
            has_fill_ = false;
        }
        if (!IsEmpty(a)) WriteSpan(y, a.x0, a.x1, slot_);
        if (!IsEmpty(b)) WriteSpan(y, b.x0, b.x1, slot_);
    }

private:
    static constexpr Interval kNone{kScreenColumns, -1};
    uint8_t slot_;
    bool has_fill_ = false;
    Interval fill_{0, 0};
};

void FillPolygonWithOutline(int count, const int16_t* points, int half, uint8_t slot) {
    const bool outlined = g_outline.Gather(count, points, half, slot);
    const bool filled = count >= 3 && g_scan.Begin(count, points);
    if (!filled && !outlined) return;
    int32_t first = kScreenRows, last = -1;
    if (outlined) first = g_outline.first_row(), last = g_outline.last_row();
    if (filled) first = std::min(first, g_scan.first_row()), last = std::max(last, g_scan.last_row());

    // Every row from first to last once, so that every gathered row is taken (and left
    // empty for the next polygon).
    FillAndOutlineWriter writer(slot);
    for (int32_t y = first; y <= last;) {
        if (filled && y >= g_scan.first_row() && y <= g_scan.last_row()) {
            y = g_scan.Rows(y, g_scan.last_row(), writer);
        } else {
            writer.EndRow(y++);
        }
    }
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
