// The terminal's PNG: the picture indexed by its own colours, encoded in memory by the
// one PNG encoder, then base64.
#include "device/sinks/terminal/picture_png.h"

#include "device/facts.h"
#include "device/sinks/png_encoder.h"
#include "device/sinks/terminal/base64.h"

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

// False when the picture has more colours than a palette holds.
bool IndexPicture(const std::vector<uint32_t>& pixels, IndexedPicture* indexed) {
    indexed->width = kScreenColumns;
    indexed->height = kScreenRows;
    indexed->indices.resize(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        const int index = PaletteIndex(indexed->palette, pixels[i] & kColourBits);
        if (index == kNoIndex) return false;
        indexed->indices[i] = static_cast<uint8_t>(index);
    }
    return true;
}

}  // namespace

std::string PictureAsPngBase64(const std::vector<uint32_t>& pixels) {
    IndexedPicture indexed;
    if (!IndexPicture(pixels, &indexed)) return {};
    std::vector<uint8_t> png;
    if (!EncodePngInMemory(indexed, &png).ok) return {};
    return Base64(png.data(), png.size());
}
