// PNG files of the adapter's screen (and of any indexed picture), and PNG input for the
// tests, with libpng.
//
// Output goes through the PNG encoder into PATH.XXXXXX (mkstemp, same folder, so that
// rename is atomic), which is given the permissions a newly created file gets under the
// umask and renamed to PATH once it is complete and closed.
#include "device/sinks/png_image.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "device/adapter.h"

namespace {

constexpr mode_t kNewFileMode = 0666;

PngStatus Failed(std::string reason) { return PngStatus{false, std::move(reason)}; }

PngStatus FailedWithErrno() { return Failed(std::strerror(errno)); }

mode_t CreatedFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return kNewFileMode & ~mask;
}

bool WriteToFile(void* context, const uint8_t* data, size_t size) {
    return std::fwrite(data, 1, size, static_cast<std::FILE*>(context)) == size;
}

// Encodes into the open temporary file; a failed write gives its errno's reason.
PngStatus EncodeIntoFile(std::FILE* file, const IndexedPicture& picture, int scale) {
    errno = 0;
    PngStatus status = EncodePng(picture, scale, WriteToFile, file);
    const int write_errno = errno;
    if (!status.ok && write_errno != 0) status.error = std::strerror(write_errno);
    return status;
}

}  // namespace

PngStatus WritePngFile(const std::string& path, const IndexedPicture& picture, int scale) {
    PngStatus status = CheckPngInput(picture, scale);
    if (!status.ok) return status;

    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return FailedWithErrno();
    std::FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
        status = FailedWithErrno();
        close(fd);
        unlink(temporary.c_str());
        return status;
    }

    status = EncodeIntoFile(file, picture, scale);
    if (fchmod(fd, CreatedFileMode()) != 0 && status.ok) status = FailedWithErrno();
    if (std::fclose(file) != 0 && status.ok) status = FailedWithErrno();
    if (status.ok && std::rename(temporary.c_str(), path.c_str()) != 0) status = FailedWithErrno();
    if (!status.ok) unlink(temporary.c_str());
    return status;
}

PngStatus WriteIndexedPng(const std::string& path, int width, int height, const uint8_t* indices,
                          const uint32_t* palette, int palette_size, int scale) {
    IndexedPicture picture{width, height, {}, {}};
    if (width > 0 && height > 0 && indices != nullptr) {
        picture.indices.assign(indices, indices + static_cast<size_t>(width) * height);
    }
    if (palette != nullptr && palette_size > 0 && palette_size <= kPngPaletteLimit) {
        picture.palette.assign(palette, palette + palette_size);
    }
    return WritePngFile(path, picture, scale);
}

IndexedPicture ScreenPicture() {
    IndexedPicture picture{kScreenColumns, kScreenRows, {}, {}};
    picture.indices.resize(kScreenPixels);
    for (int y = 0; y < kScreenRows; ++y) {
        for (int x = 0; x < kScreenColumns; ++x) {
            picture.indices[static_cast<size_t>(y) * kScreenColumns + x] = PixelSlot(x, y);
        }
    }
    for (int slot = 0; slot < kSlotCount; ++slot) picture.palette.push_back(SlotColour(slot));
    return picture;
}

PngStatus WriteScreenPng(const std::string& path, int scale) { return WritePngFile(path, ScreenPicture(), scale); }

IndexedPicture CentreSquare(const IndexedPicture& picture, int size) {
    const int side = std::min(picture.width, picture.height);
    const int left = (picture.width - side) / 2, top = (picture.height - side) / 2;
    IndexedPicture square{size, size, {}, picture.palette};
    square.indices.resize(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y) {
        // The source pixel under the centre of each icon pixel.
        const int source_y = top + (2 * y + 1) * side / (2 * size);
        for (int x = 0; x < size; ++x) {
            const int source_x = left + (2 * x + 1) * side / (2 * size);
            square.indices[static_cast<size_t>(y) * size + x] =
                picture.indices[static_cast<size_t>(source_y) * picture.width + source_x];
        }
    }
    return square;
}

PngStatus WriteScreenIconPng(const std::string& path, int size) {
    return WritePngFile(path, CentreSquare(ScreenPicture(), size), kMinimumPngScale);
}

PngStatus ReadPng(const std::string& path, PngPicture* picture) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    errno = 0;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        PngStatus status = Failed(errno != 0 ? std::strerror(errno) : image.message);
        png_image_free(&image);
        return status;
    }
    static_assert(std::endian::native == std::endian::little);
    // B, G, R, A in memory is 0xAARRGGBB as a little-endian word; alpha is then cleared.
    image.format = PNG_FORMAT_BGRA;
    picture->width = static_cast<int>(image.width);
    picture->height = static_cast<int>(image.height);
    picture->pixels.assign(static_cast<size_t>(image.width) * image.height, 0);
    if (!png_image_finish_read(&image, nullptr, picture->pixels.data(), 0, nullptr)) {
        PngStatus status = Failed(image.message);
        png_image_free(&image);
        return status;
    }
    for (uint32_t& pixel : picture->pixels) pixel &= 0x00FFFFFF;
    return PngStatus{};
}
