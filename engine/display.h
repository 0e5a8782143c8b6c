// Palette allocation, the command renderer and the bit-plane copy.
#pragma once

#include <cstddef>
#include "engine/graphics.h"

inline constexpr int kPaletteSlots = 16;
inline constexpr int16_t kFreeEntry = -1;

struct PaletteMap {
    int16_t palette_entry;  // the slot that shows color; -1 while the entry is free
    RGBCOLOR color;         // (255, 0, 255) while the entry is free
    PaletteMap() : color() {}
};

extern PaletteMap PAL_MAP[kPaletteSlots];
extern int16_t NEXT_COLOR;

void ClearPalette();
int GetPalette(RGBCOLOR rgb);

void DisplayFlag(const Flag* flag);

// The picture planes.
inline constexpr std::size_t kPlaneBufferBytes = 0x9700;  // one plane and 256 spare bytes
int GetVGAMapRegister();
void SetVGAMapRegister(int plane_mask);
void DecompressStringIntoPlane(const unsigned char* compressed_plane, int plane);

// Seams for the two failures that cannot be provoked from outside: the heap test run
// after every flag, and the allocation of a plane buffer. Tests replace them.
using HeapCheck = bool (*)();
using PlaneAllocator = void* (*)(std::size_t);
extern HeapCheck HEAP_IS_CONSISTENT;
extern PlaneAllocator ALLOCATE_PLANE_BUFFER;
