// The image sink: pictures as PNG files, for the export tool and the tests.
//
// A picture is written as an 8-bit indexed PNG (colour type 3, bit depth 8) whose
// palette holds the given colours, optionally enlarged by an integer factor with
// nearest-neighbour scaling. A file is written whole or not at all: it is written under
// a temporary name in the same folder and renamed over the target only when complete.
// Failure is a return value carrying the reason ("Permission denied", "No such file or
// directory", or libpng's message), never a message of its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PngStatus {
    bool ok = true;
    std::string error;  // why it failed; empty on success
};

inline constexpr int kMinimumPngScale = 1;
inline constexpr int kMaximumPngScale = 8;

// width x height palette indices, top row first, with `palette_size` colours of
// 0x00RRGGBB (at most 256); every pixel becomes scale x scale pixels.
PngStatus WriteIndexedPng(const std::string& path, int width, int height, const uint8_t* indices,
                          const uint32_t* palette, int palette_size, int scale);

// The adapter's screen: 640 x 480 slots, the palette being the 16 slots' colours.
PngStatus WriteScreenPng(const std::string& path, int scale);

// The adapter's screen as slot numbers, 640 x 480, top row first.
std::vector<uint8_t> ScreenSlots();

// Any PNG read back as 0x00RRGGBB pixels, top row first (for tests).
struct PngPicture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};
PngStatus ReadPng(const std::string& path, PngPicture* picture);
