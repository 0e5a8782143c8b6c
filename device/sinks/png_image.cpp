// PNG output of the adapter's screen (and of any indexed picture), and PNG input for
// the tests, with libpng.
//
// Output: IHDR colour type 3 (palette), bit depth 8, no interlace; PLTE with the given
// colours; the rows enlarged by repeating each pixel and each row `scale` times. The
// file is first written to PATH.XXXXXX (mkstemp, same folder, so rename is atomic), given
// the permissions a newly created file gets under the umask, and renamed to PATH.
//
// libpng reports errors by longjmp: the function that calls setjmp holds only plain
// pointers, and every buffer it uses is owned by its caller.
#include "device/sinks/png_image.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "device/adapter.h"

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = kVisibleRows;
constexpr int kPaletteLimit = 256;
constexpr int kBitDepth = 8;  // one byte an index, whatever the palette's size
constexpr mode_t kNewFileMode = 0666;

struct PngFailure {
    char message[200];
};

[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
    auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
    std::snprintf(failure->message, sizeof failure->message, "%s", message);
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp /*png*/, png_const_charp /*message*/) {}

struct IndexedPicture {
    int width, height;
    const uint8_t* indices;
    const png_color* palette;
    int palette_size;
    int scale;
    uint8_t* row;  // width * scale bytes
};

// Writes the picture to `file`; false with `failure` filled in when libpng gives up.
bool WritePngStream(std::FILE* file, const IndexedPicture& picture, PngFailure* failure) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, failure, OnPngError, OnPngWarning);
    if (png == nullptr) {
        std::snprintf(failure->message, sizeof failure->message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    const int out_width = picture.width * picture.scale;
    const int out_height = picture.height * picture.scale;
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(out_width), static_cast<png_uint_32>(out_height), kBitDepth,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, picture.palette, picture.palette_size);
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y) {
        const uint8_t* source = picture.indices + static_cast<size_t>(y) * picture.width;
        for (int x = 0; x < out_width; ++x) picture.row[x] = source[x / picture.scale];
        for (int repeat = 0; repeat < picture.scale; ++repeat) png_write_row(png, picture.row);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

PngStatus Failed(std::string reason) { return PngStatus{false, std::move(reason)}; }

PngStatus FailedWithErrno() { return Failed(std::strerror(errno)); }

mode_t CreatedFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return kNewFileMode & ~mask;
}

}  // namespace

PngStatus WriteIndexedPng(const std::string& path, int width, int height, const uint8_t* indices,
                          const uint32_t* palette, int palette_size, int scale) {
    if (width <= 0 || height <= 0 || indices == nullptr || palette == nullptr || palette_size < 1 ||
        palette_size > kPaletteLimit || scale < kMinimumPngScale || scale > kMaximumPngScale) {
        return Failed("invalid picture");
    }
    png_color colours[kPaletteLimit];
    for (int i = 0; i < palette_size; ++i) {
        colours[i] = png_color{static_cast<png_byte>(palette[i] >> 16), static_cast<png_byte>(palette[i] >> 8),
                               static_cast<png_byte>(palette[i])};
    }
    std::vector<uint8_t> row(static_cast<size_t>(width) * scale);
    const IndexedPicture picture{width, height, indices, colours, palette_size, scale, row.data()};

    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return FailedWithErrno();
    std::FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
        const PngStatus status = FailedWithErrno();
        close(fd);
        unlink(temporary.c_str());
        return status;
    }

    PngFailure failure{};
    errno = 0;
    const bool written = WritePngStream(file, picture, &failure);
    const int write_errno = errno;
    PngStatus status;
    if (!written) {
        status = Failed(write_errno != 0 ? std::strerror(write_errno) : failure.message);
    }
    if (fchmod(fd, CreatedFileMode()) != 0 && status.ok) status = FailedWithErrno();
    if (std::fclose(file) != 0 && status.ok) status = FailedWithErrno();
    if (status.ok && std::rename(temporary.c_str(), path.c_str()) != 0) status = FailedWithErrno();
    if (!status.ok) unlink(temporary.c_str());
    return status;
}

std::vector<uint8_t> ScreenSlots() {
    std::vector<uint8_t> slots(static_cast<size_t>(kScreenWidth) * kScreenHeight);
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) slots[static_cast<size_t>(y) * kScreenWidth + x] = PixelSlot(x, y);
    }
    return slots;
}

PngStatus WriteScreenPng(const std::string& path, int scale) {
    uint32_t palette[kSlotCount];
    for (int slot = 0; slot < kSlotCount; ++slot) palette[slot] = SlotColour(slot);
    const std::vector<uint8_t> slots = ScreenSlots();
    return WriteIndexedPng(path, kScreenWidth, kScreenHeight, slots.data(), palette, kSlotCount, scale);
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
