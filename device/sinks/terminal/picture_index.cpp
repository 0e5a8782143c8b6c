// Indexing the picture: neighbouring pixels mostly share a colour, so the last index
// found is tried before the palette is searched.
#include "device/sinks/terminal/picture_index.h"

#include "device/facts.h"

namespace {

constexpr int kNoIndex = -1;
constexpr uint32_t kColourBits = 0x00FFFFFF;

int PaletteIndex(std::vector<uint32_t>& palette, uint32_t colour) {
    for (size_t i = 0; i < palette.size(); ++i) {
        if (palette[i] == colour) return static_cast<int>(i);
    }
    if (palette.size() == kPngPaletteLimit) return kNoIndex;
    palette.push_back(colour);
    return static_cast<int>(palette.size() - 1);
}

}  // namespace

bool IndexPicture(const std::vector<uint32_t>& pixels, IndexedPicture* indexed) {
    indexed->width = kScreenColumns;
    indexed->height = kScreenRows;
    indexed->palette.clear();
    indexed->indices.resize(pixels.size());
    int index = kNoIndex;
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint32_t colour = pixels[i] & kColourBits;
        if (index == kNoIndex || indexed->palette[index] != colour) {
            index = PaletteIndex(indexed->palette, colour);
            if (index == kNoIndex) return false;
        }
        indexed->indices[i] = static_cast<uint8_t>(index);
    }
    return true;
}
