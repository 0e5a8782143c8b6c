// hoistmar-planegen: turns the three picture sources in catalogue/art/ into the twelve stored
// planes in catalogue/planes/, byte for byte reproducibly.
//
//   hoistmar-planegen ART_DIR PLANE_DIR [--preview DIR] [--check]
//
// For each picture: the SVG is rendered with librsvg and cairo at 640 x 480; every pixel is
// mapped to one of the flag's 16 palette slots (the palette is read from the flag's own
// command list, so crabs.h stays the one source of truth); the slots are split into four bit
// planes in the adapter's layout (480 rows of 80 bytes, the leftmost pixel in the most
// significant bit, plane k holding bit k of the slot); each plane is compressed with liblz4's
// high-compression mode at its top level and written as an LZ4 legacy frame (magic 0x184C2102
// little-endian, block size little-endian, one block) to PLANE_DIR/<array name>.lz4.
//
// Pixel mapping: a pixel that is a palette colour gets that slot. Any other colour (only a
// gradient in the art makes one) is dithered between its two nearest palette colours with an
// 8 x 8 ordered (Bayer) matrix, which keeps flat areas flat and compresses well.
//
// --preview DIR also writes DIR/<picture>.png, the picture as the screen shows it.
// --check writes nothing to PLANE_DIR: it compares the planes it makes with the files there
// and exits with status 1, naming each plane that differs.
#include <cairo.h>
#include <librsvg/rsvg.h>
#include <lz4.h>
#include <lz4hc.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "catalogue/crabs.h"

namespace {

constexpr int kWidth = kScreenColumns;
constexpr int kHeight = kScreenRows;
constexpr int kRowBytes = kWidth / 8;
constexpr int kPlaneBytes = kRowBytes * kHeight;  // 38,400
constexpr uint32_t kLegacyFrameMagic = 0x184C2102;

struct Picture {
    const char* name;          // source <name>.svg and preview <name>.png
    const char* plane_prefix;  // planes <prefix>0 .. <prefix>3
    const GraphicsCommand* commands;
    bool slot0_usable;  // the autistic picture keeps slot 0 (0, 1, 0) out of the picture
};

constexpr Picture kPictures[] = {
    {"crab-pride", "crab_plane", crab_pride_flag_commands.data(), true},
    {"trans-crab", "transcrab_plane", trans_crab_flag_commands.data(), true},
    {"autistic", "autistic_plane", autistic_pride_flag_commands.data(), false},
};

using SlotColors = std::array<RGBCOLOR, kSlotCount>;
using SlotImage = std::vector<uint8_t>;  // one slot number per pixel, row by row
using Plane = std::vector<unsigned char>;

// 8 x 8 Bayer matrix: thresholds 0 to 63 in the order that spreads them most evenly.
constexpr uint8_t kBayer8[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21},
};

SlotColors PaletteOf(const GraphicsCommand* commands) {
    SlotColors palette{};
    for (const GraphicsCommand* c = commands; c->shape != EndCommandList; ++c) {
        if (c->shape == Palette) palette[c->points[0].x & (kSlotCount - 1)] = c->color;
    }
    return palette;
}

struct Rgb {
    int r, g, b;
};

int DistanceSquared(Rgb a, Rgb b) {
    return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
}

Rgb ToRgb(RGBCOLOR c) { return {c.r, c.g, c.b}; }

// The slot for one pixel at (x, y): the nearest palette colour, or, for a colour between
// two palette colours, one of the two as the Bayer threshold at (x, y) decides.
uint8_t SlotFor(Rgb pixel, int x, int y, const SlotColors& palette, bool slot0_usable) {
    int nearest = -1, second = -1;
    for (int slot = slot0_usable ? 0 : 1; slot < kSlotCount; ++slot) {
        const int d = DistanceSquared(pixel, ToRgb(palette[slot]));
        if (nearest < 0 || d < DistanceSquared(pixel, ToRgb(palette[nearest]))) {
            second = nearest;
            nearest = slot;
        } else if (second < 0 || d < DistanceSquared(pixel, ToRgb(palette[second]))) {
            second = slot;
        }
    }
    const Rgb a = ToRgb(palette[nearest]);
    const Rgb b = ToRgb(palette[second]);
    if (DistanceSquared(pixel, a) == 0) return static_cast<uint8_t>(nearest);
    // Position of the pixel along a -> b, as t = along / span in [0, 1]; b wins where
    // t exceeds the threshold (level + 0.5) / 64.
    const long along = long{pixel.r - a.r} * (b.r - a.r) + long{pixel.g - a.g} * (b.g - a.g) +
                       long{pixel.b - a.b} * (b.b - a.b);
    const long span = DistanceSquared(a, b);
    const long level = kBayer8[y & 7][x & 7];
    return static_cast<uint8_t>(128 * along > (2 * level + 1) * span ? second : nearest);
}

// Renders the SVG at 640 x 480 over opaque black. Empty on failure, with the reason printed.
std::vector<uint32_t> RenderSvg(const std::string& path) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &error);
    if (handle == nullptr) {
        std::fprintf(stderr, "hoistmar-planegen: cannot read %s: %s\n", path.c_str(), error->message);
        g_error_free(error);
        return {};
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    const RsvgRectangle viewport{0, 0, double(kWidth), double(kHeight)};
    const bool rendered = rsvg_handle_render_document(handle, cr, &viewport, &error);
    std::vector<uint32_t> pixels;
    if (!rendered) {
        std::fprintf(stderr, "hoistmar-planegen: cannot render %s: %s\n", path.c_str(), error->message);
        g_error_free(error);
    } else {
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        pixels.resize(std::size_t{kWidth} * kHeight);
        for (int y = 0; y < kHeight; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(data + std::ptrdiff_t{y} * stride);
            std::copy(row, row + kWidth, pixels.begin() + std::ptrdiff_t{y} * kWidth);
        }
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return pixels;
}

// Cairo's ARGB32 is 0xAARRGGBB in a native 32-bit word; the picture is opaque throughout.
SlotImage ToSlots(const std::vector<uint32_t>& pixels, const SlotColors& palette, bool slot0_usable) {
    SlotImage slots(pixels.size());
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t p = pixels[std::size_t(y) * kWidth + x];
            const Rgb rgb{int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)};
            slots[std::size_t(y) * kWidth + x] = SlotFor(rgb, x, y, palette, slot0_usable);
        }
    }
    return slots;
}

Plane PlaneOf(const SlotImage& slots, int plane) {
    Plane bits(kPlaneBytes, 0);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i] >> plane & 1) bits[i / 8] |= static_cast<unsigned char>(0x80 >> (i % 8));
    }
    return bits;
}

void PutLe32(std::vector<unsigned char>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

std::vector<unsigned char> LegacyFrame(const Plane& plane) {
    std::vector<char> block(LZ4_compressBound(kPlaneBytes));
    const int size = LZ4_compress_HC(reinterpret_cast<const char*>(plane.data()), block.data(), kPlaneBytes,
                                     int(block.size()), LZ4HC_CLEVEL_MAX);
    std::vector<unsigned char> frame;
    if (size <= 0) return frame;
    PutLe32(frame, kLegacyFrameMagic);
    PutLe32(frame, uint32_t(size));
    frame.insert(frame.end(), block.begin(), block.begin() + size);
    return frame;
}

bool WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!file) std::fprintf(stderr, "hoistmar-planegen: cannot write %s\n", path.c_str());
    return bool(file);
}

std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool WritePreview(const std::string& path, const SlotImage& slots, const SlotColors& palette) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + std::ptrdiff_t{y} * stride);
        for (int x = 0; x < kWidth; ++x) {
            const RGBCOLOR c = palette[slots[std::size_t(y) * kWidth + x]];
            row[x] = uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b;
        }
    }
    cairo_surface_mark_dirty(surface);
    const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!ok) std::fprintf(stderr, "hoistmar-planegen: cannot write %s\n", path.c_str());
    return ok;
}

struct Options {
    std::string art_dir, plane_dir, preview_dir;
    bool check = false;
};

// Makes one picture's four planes and writes (or checks) them. False on any failure.
bool MakePicture(const Picture& picture, const Options& options) {
    const std::vector<uint32_t> pixels = RenderSvg(options.art_dir + "/" + picture.name + ".svg");
    if (pixels.empty()) return false;
    const SlotColors palette = PaletteOf(picture.commands);
    const SlotImage slots = ToSlots(pixels, palette, picture.slot0_usable);
    bool ok = true;
    if (!options.preview_dir.empty())
        ok = WritePreview(options.preview_dir + "/" + picture.name + ".png", slots, palette) && ok;
    for (int k = 0; k < kPlaneCount; ++k) {
        const std::string path = options.plane_dir + "/" + picture.plane_prefix + std::to_string(k) + ".lz4";
        const std::vector<unsigned char> frame = LegacyFrame(PlaneOf(slots, k));
        if (frame.empty()) {
            std::fprintf(stderr, "hoistmar-planegen: cannot compress %s\n", path.c_str());
            ok = false;
        } else if (options.check) {
            if (ReadFile(path) != frame) {
                std::fprintf(stderr, "hoistmar-planegen: %s differs from its source %s.svg\n", path.c_str(),
                             picture.name);
                ok = false;
            }
        } else {
            ok = WriteFile(path, frame) && ok;
        }
    }
    return ok;
}

bool ParseOptions(int argc, char** argv, Options& options) {
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--check") {
            options.check = true;
        } else if (arg == "--preview" && i + 1 < argc) {
            options.preview_dir = argv[++i];
        } else if (arg.starts_with("--")) {
            return false;
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2) return false;
    options.art_dir = positional[0];
    options.plane_dir = positional[1];
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: hoistmar-planegen ART_DIR PLANE_DIR [--preview DIR] [--check]\n");
        return 2;
    }
    bool ok = true;
    for (const Picture& picture : kPictures) ok = MakePicture(picture, options) && ok;
    return ok ? 0 : 1;
}
