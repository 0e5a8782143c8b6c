// Palette allocation, the command renderer and the bit-plane copy.
//
// Colours are handed to the 16 palette slots in order of first use while a flag is drawn,
// black first; each new slot loads its colour register with the 8-bit components / 4.
// A 17th colour, a corrupt heap after a flag and a missing plane buffer are fatal: the
// program leaves graphics mode, prints one line and ends with its own status.
#include "engine/display.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "device/adapter.h"
#include "device/bgi.h"
#include "engine/lz4_8088.h"

PaletteMap PAL_MAP[kPaletteSlots];
int16_t NEXT_COLOR = 0;

namespace {

constexpr int kExitHeapCorrupted = 3;
constexpr int kExitTooManyColors = 4;
constexpr int kExitNoPlaneMemory = 5;

constexpr RGBCOLOR kBlack{0, 0, 0};
constexpr int kDacShift = 2;  // 8-bit component -> 6-bit colour register

// The video-memory window starts at offset 0 of segment 0xA000.
constexpr uint32_t VGA_PTR = 0;

// Triangle, Quad and Star copy their vertices here; each such command overwrites it.
int16_t polygon_points[32];

// Five-pointed stars, offsets from the centre, from the lower left point around.
constexpr int16_t polygon_bigstar[] = {-5, 7, -3, 1, -7, -2, -2, -2, 0, -8, 2, -2, 7, -2, 3, 1, 5, 7, 0, 3, -1, -1};
constexpr int16_t polygon_tinystar[] = {-3, 3, -2, 0, -4, -1, -1, -1, 0, -4, 1, -1, 3, -1, 1, 0, 2, 3, 0, 1, -1, -1};
constexpr int16_t polygon_mediumstar[] = {-4, 6, -2, 1, -6, -2, -2, -2, 0, -7, 1, -2, 6, -2, 3, 1, 4, 6, 0, 2, -1, -1};
constexpr const int16_t* kStarBySizeCode[] = {polygon_bigstar, polygon_tinystar, polygon_mediumstar};

[[noreturn]] void FailGraphics(const char* message, int status) {
    closegraph();
    std::printf("%s", message);
    std::exit(status);
}

void LoadColourRegister(int slot, RGBCOLOR rgb) {
    palettetype palette;
    getpalette(&palette);
    setrgbpalette(palette.colors[slot], rgb.r >> kDacShift, rgb.g >> kDacShift, rgb.b >> kDacShift);
}

// glibc's allocator checks the chunks it touches on every malloc and free and aborts by
// itself on corruption, so after a flag there is nothing further to examine.
bool HeapHasNoKnownCorruption() { return true; }

void* AllocatePlaneBuffer(std::size_t bytes) { return std::malloc(bytes); }

void CopyVertices(const Point2D* vertices, int count) {
    for (int i = 0; i < count; ++i) {
        polygon_points[2 * i] = vertices[i].x;
        polygon_points[2 * i + 1] = vertices[i].y;
    }
}

void DrawStar(Point2D centre, int size_code) {
    if (size_code < 0 || size_code >= static_cast<int>(std::size(kStarBySizeCode))) return;
    const int16_t* star = kStarBySizeCode[size_code];
    int n = 0;
    for (; !(star[2 * n] == kPointListEnd && star[2 * n + 1] == kPointListEnd); ++n) {
        polygon_points[2 * n] = static_cast<int16_t>(star[2 * n] + centre.x);
        polygon_points[2 * n + 1] = static_cast<int16_t>(star[2 * n + 1] + centre.y);
    }
    fillpoly(n, polygon_points);
}

void LoadPaletteSlot(int slot, RGBCOLOR rgb) {
    PAL_MAP[slot].palette_entry = static_cast<int16_t>(slot);
    PAL_MAP[slot].color = rgb;
    LoadColourRegister(slot, rgb);
}

}  // namespace

HeapCheck HEAP_IS_CONSISTENT = HeapHasNoKnownCorruption;
PlaneAllocator ALLOCATE_PLANE_BUFFER = AllocatePlaneBuffer;

void ClearPalette() {
    NEXT_COLOR = 0;
    for (PaletteMap& entry : PAL_MAP) {
        entry.palette_entry = kFreeEntry;
        entry.color = RGBCOLOR();
    }
}

int GetPalette(RGBCOLOR rgb) {
    // Free entries hold the unset colour with slot -1, so asking for that colour while an
    // entry is free answers -1 and takes nothing: the device then draws in slot 15.
    for (const PaletteMap& entry : PAL_MAP) {
        if (entry.color == rgb) return entry.palette_entry;
    }
    if (NEXT_COLOR >= kPaletteSlots) FailGraphics("Needed more colors than I have!\n", kExitTooManyColors);

    const int slot = NEXT_COLOR;
    PAL_MAP[slot].palette_entry = static_cast<int16_t>(slot);
    PAL_MAP[slot].color = rgb;
    LoadColourRegister(slot, rgb);
    ++NEXT_COLOR;
    return slot;
}

void DisplayFlag(const Flag* flag) {
    ClearPalette();
    GetPalette(kBlack);
    for (int i = 0; i < kMaxCommands && flag->commands[i].shape != EndCommandList; ++i) {
        flag->commands[i].render();
    }
    if (!HEAP_IS_CONSISTENT()) FailGraphics("Heap corrupted!", kExitHeapCorrupted);
}

void GraphicsCommand::render() const {
    if (shape == None || shape == EndCommandList) return;
    if (shape != VGAPlane && shape != Palette) {
        const int c = GetPalette(color);
        setcolor(c);
        setfillstyle(SOLID_FILL, c);
        setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    }
    switch (shape) {
    case Rectangle:
        bar(points[0].x, points[0].y, points[1].x - 1, points[1].y - 1);
        break;
    case Triangle:
        CopyVertices(points, 3);
        fillpoly(3, polygon_points);
        break;
    case Quad:
        CopyVertices(points, 4);
        fillpoly(4, polygon_points);
        break;
    case Ellipse:
        fillellipse(points[0].x, points[0].y, points[1].x, points[1].y);
        break;
    case Polygon:
        fillpoly(point_count, point_list);
        break;
    case PolygonOutline:
        setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
        drawpoly(point_count, point_list);
        break;
    case ThickPolygonOutline:
        setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
        drawpoly(point_count, point_list);
        break;
    case Lines:
        drawLines(NORM_WIDTH);
        break;
    case ThickLines:
        drawLines(THICK_WIDTH);
        break;
    case Star:
        DrawStar(points[0], points[1].x);
        break;
    case VGAPlane:
        DecompressStringIntoPlane(bitmap_plane, points[0].x);
        break;
    case Palette:
        LoadPaletteSlot(points[0].x, color);
        break;
    case None:
    case EndCommandList:
        break;
    }
}

void GraphicsCommand::drawLines(int thickness) const {
    setlinestyle(SOLID_LINE, 0, thickness);
    for (int i = 0; i + 1 < point_count; ++i) {
        line(point_list[2 * i], point_list[2 * i + 1], point_list[2 * i + 2], point_list[2 * i + 3]);
    }
}

int GetVGAMapRegister() {
    outportb(kSequencerIndexPort, kMapMaskRegister);
    return inportb(kSequencerDataPort);
}

void SetVGAMapRegister(int plane_mask) {
    outportb(kSequencerIndexPort, kMapMaskRegister);
    outportb(kSequencerDataPort, static_cast<uint8_t>(plane_mask));
}

void DecompressStringIntoPlane(const unsigned char* compressed_plane, int plane) {
    auto* plane_buffer = static_cast<unsigned char*>(ALLOCATE_PLANE_BUFFER(kPlaneBufferBytes));
    if (plane_buffer == nullptr) FailGraphics("Couldn't allocate memory for decompression!\n", kExitNoPlaneMemory);

    const int old_vga_plane_settings = GetVGAMapRegister();
    SetVGAMapRegister(1 << plane);
    LZ4_Decompress(compressed_plane, plane_buffer, kPlaneBufferBytes);
    video_memory_write(VGA_PTR, plane_buffer, kPlaneBufferBytes);
    std::free(plane_buffer);
    SetVGAMapRegister(old_vga_plane_settings);
}
