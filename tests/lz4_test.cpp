// Tests of LZ4_Decompress: the block format cases (literal runs and their extension bytes,
// the offset 1, 2 and 3 matches, offset 0, the block size limit), its bounds on malformed
// frames (capacity, offsets before the output, truncated blocks), a differential test against
// liblz4 on data compressed by liblz4 itself, the stored planes of the picture flags, and the
// replay of the inputs the fuzzer has kept.
//
// Every frame is handed over in a buffer exactly as long as it is and every output in a buffer
// exactly as long as its capacity plus a guard zone, so AddressSanitizer sees any read past the
// frame or before the output, and the guard bytes show any write past the capacity.
#include <gtest/gtest.h>
#include <lz4.h>
#include <lz4hc.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "catalogue/crabs.h"
#include "engine/lz4_8088.h"
#include "tests/fuzz/lz4_check.h"

namespace {

using Bytes = std::vector<unsigned char>;

constexpr std::size_t kPlaneBytes = 38400;
constexpr uint32_t kPlaneBuffer = 38656;
constexpr std::size_t kGuard = 64;
constexpr unsigned char kGuardByte = 0xA5;

Bytes Le32(uint32_t v) {
    return {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v >> 16),
            static_cast<unsigned char>(v >> 24)};
}

// A legacy frame: magic 0x184C2102 little-endian, the block size field, the block.
Bytes Frame(const Bytes& block, uint32_t size_field) {
    Bytes frame = {0x02, 0x21, 0x4C, 0x18};
    const Bytes size = Le32(size_field);
    frame.insert(frame.end(), size.begin(), size.end());
    frame.insert(frame.end(), block.begin(), block.end());
    return frame;
}
Bytes Frame(const Bytes& block) { return Frame(block, static_cast<uint32_t>(block.size())); }

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The result of one decode into a guarded buffer of `capacity` bytes.
struct Decoded {
    uint16_t result;
    Bytes output;  // the first `result` bytes of the buffer
    Bytes buffer;  // the whole buffer, guard zone included
    bool guard_intact;
};

Decoded Decode(const Bytes& frame, uint32_t capacity) {
    Bytes input(frame);  // exactly as long as the frame
    Decoded d;
    d.buffer.assign(capacity + kGuard, kGuardByte);
    d.result = LZ4_Decompress(input.data(), d.buffer.data(), capacity);
    d.output.assign(d.buffer.begin(), d.buffer.begin() + std::min<std::size_t>(d.result, capacity));
    d.guard_intact = std::all_of(d.buffer.begin() + capacity, d.buffer.end(), [](unsigned char b) { return b == kGuardByte; });
    return d;
}

// liblz4's own decoder on the block of a frame, or nothing when it rejects it.
std::optional<Bytes> ReferenceDecode(const Bytes& frame, uint32_t capacity) {
    const uint32_t size = lz4check::ReadLe32(frame.data() + 4);
    Bytes out(capacity);
    const int n = LZ4_decompress_safe(reinterpret_cast<const char*>(frame.data() + 8), reinterpret_cast<char*>(out.data()),
                                      static_cast<int>(size), static_cast<int>(capacity));
    if (n < 0) return std::nullopt;
    out.resize(static_cast<std::size_t>(n));
    return out;
}

// ---- The block format, case by case ----

struct FormatCase {
    const char* name;
    Bytes block;
    Bytes expected;
    bool in_the_format = true;  // false: outside the block format, liblz4 may read it otherwise
};

Bytes Repeat(unsigned char b, std::size_t n) { return Bytes(n, b); }

Bytes Counting(std::size_t n) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<unsigned char>('a' + i % 26);
    return b;
}

// A last sequence of 13 literals. liblz4's decoder wants the literals of every earlier
// sequence to end at least 8 bytes before the block does (its fast-path margin), so the
// cases end with this to be comparable with it.
const std::string kTailText = "...and a tail";
Bytes Tail() { return Concat({{0xD0}, Text(kTailText)}); }

const FormatCase kFormatCases[] = {
    {"LiteralsOnly", Concat({{0x50}, Text("HELLO")}), Text("HELLO")},
    // A literal length of 15 is the nibble 15 and one extension byte 0.
    {"FifteenLiterals", Concat({{0xF0, 0x00}, Counting(15)}), Counting(15)},
    // 270 = 15 + 255 + 0.
    {"TwoHundredSeventyLiterals", Concat({{0xF0, 0xFF, 0x00}, Counting(270)}), Counting(270)},
    // Offset 1, length 5 after 0x41: five more 0x41; the final literals land right after them.
    {"OffsetOneFill", Concat({{0x11, 0x41, 0x01, 0x00}, Tail()}), Concat({Repeat(0x41, 6), Text(kTailText)})},
    // Offset 2, length 7 after 0x41 0x42: A B A B A B A, and the position ends 7 bytes on
    // (the fill stores 8), where the final literals begin.
    {"OffsetTwoFill", Concat({{0x23, 0x41, 0x42, 0x02, 0x00}, Tail()}), Text("ABABABABA" + kTailText)},
    // Offset 3, length 8 after 61 62 63.
    {"OffsetThreeCopy", Concat({{0x34}, Text("abc"), {0x03, 0x00}, Tail()}), Text("abcabcabcab" + kTailText)},
    // Offset 0 is taken as 1: the last byte repeated.
    {"OffsetZeroRepeatsLastByte", Concat({{0x11, 0x41, 0x00, 0x00}, Tail()}), Concat({Repeat(0x41, 6), Text(kTailText)}),
     false},
    // A token with no literals goes straight on to its match without testing the end.
    {"ZeroLiteralSequence", Concat({{0x11, 0x41, 0x01, 0x00}, {0x01, 0x01, 0x00}, Tail()}),
     Concat({Repeat(0x41, 11), Text(kTailText)})},
    // A match length with extension bytes: 15 + 255 + 5 + 4 = 279.
    {"ExtendedMatchLength", Concat({{0x1F, 0x41, 0x01, 0x00, 0xFF, 0x05}, Tail()}),
     Concat({Repeat(0x41, 280), Text(kTailText)})},
    // A far match (offset 20) longer than its offset, 15 + 11 + 4 = 30, repeats what it copies.
    {"OverlappingFarMatch", Concat({{0xFF, 0x05}, Counting(20), {0x14, 0x00, 0x0B}, Tail()}),
     Concat({Counting(20), Counting(20), Counting(10), Text(kTailText)})},
};

class FormatTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatTest, DecodesAsTheBlockFormatSays) {
    const FormatCase& c = GetParam();
    // Exactly the capacity needed (the slow paths) and the plane buffer (the wide ones).
    for (uint32_t capacity : {static_cast<uint32_t>(c.expected.size()), kPlaneBuffer}) {
        const Decoded d = Decode(Frame(c.block), capacity);
        EXPECT_EQ(d.result, c.expected.size()) << "capacity " << capacity;
        EXPECT_EQ(d.output, c.expected) << "capacity " << capacity;
        EXPECT_TRUE(d.guard_intact) << "capacity " << capacity;
    }
}

INSTANTIATE_TEST_SUITE_P(Lz4, FormatTest, testing::ValuesIn(kFormatCases),
                         [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// The expected bytes of the table, checked against liblz4's own decoder for every case that
// lies within the block format.
TEST(Lz4Format, TableAgreesWithLiblz4) {
    for (const FormatCase& c : kFormatCases) {
        if (!c.in_the_format) continue;
        // liblz4 wants the last 5 bytes of its output to be literals: give it room to spare.
        const std::optional<Bytes> reference = ReferenceDecode(Frame(c.block), kPlaneBuffer);
        ASSERT_TRUE(reference.has_value()) << c.name;
        EXPECT_EQ(*reference, c.expected) << c.name;
    }
}

TEST(Lz4Frame, BlockSizeOf65536OrMoreWritesNothing) {
    const Bytes block = Concat({{0x50}, Text("HELLO")});
    for (uint32_t size_field : {0x00010000u, 0x00010005u, 0xFFFF0005u, 0xFFFFFFFFu}) {
        Bytes frame = Frame(block, size_field);
        const Decoded d = Decode(frame, 64);
        EXPECT_EQ(d.result, 0) << std::hex << size_field;
        EXPECT_TRUE(std::all_of(d.buffer.begin(), d.buffer.end(), [](unsigned char b) { return b == kGuardByte; }))
            << std::hex << size_field;
    }
}

TEST(Lz4Frame, OnlyTheFirstBlockIsDecoded) {
    Bytes frame = Frame(Concat({{0x30}, Text("one")}));
    const Bytes second = Frame(Concat({{0x30}, Text("two")}));
    frame.insert(frame.end(), second.begin() + 4, second.end());  // a second block of the legacy frame
    const Decoded d = Decode(frame, 64);
    EXPECT_EQ(d.output, Text("one"));
}

// ---- Bounds on malformed frames ----

struct BoundsCase {
    const char* name;
    Bytes block;
    uint32_t capacity;
    Bytes expected;  // what is written before the decoder stops
};

const BoundsCase kBoundsCases[] = {
    {"LiteralsPastCapacity", Concat({{0x50}, Text("HELLO")}), 4, {}},
    {"MatchPastCapacity", Concat({{0x1F, 0x41, 0x01, 0x00, 0x20}, {0x10}, Text("Z")}), 30, {0x41}},
    {"FinalLiteralsPastCapacity", Concat({{0x11, 0x41, 0x01, 0x00}, {0x20}, Text("YZ")}), 7, Repeat(0x41, 6)},
    {"OffsetBeforeTheOutput", Concat({{0x11, 0x41, 0x02, 0x00}, {0x10}, Text("Z")}), 64, {0x41}},
    {"FarOffsetBeforeTheOutput", Concat({{0x31}, Text("abc"), {0x00, 0x01}, {0x10}, Text("Z")}), kPlaneBuffer, Text("abc")},
    {"FirstSequenceWithoutLiterals", {0x04, 0x01, 0x00, 0x10, 0x41}, 64, {}},
    {"LiteralsPastTheBlock", Concat({{0x80}, Text("SHORT")}), 64, {}},
    {"LiteralExtensionPastTheBlock", {0xF0, 0xFF, 0xFF}, 64, {}},
    {"OffsetCutByTheBlockEnd", {0x11, 0x41, 0x01}, 64, {0x41}},
    {"MatchExtensionPastTheBlock", {0x1F, 0x41, 0x01, 0x00, 0xFF}, 64, {0x41}},
    // The block format ends a block with literals; one that ends with a match stops after it.
    {"EndsWithAMatch", {0x11, 0x41, 0x01, 0x00}, 64, Repeat(0x41, 6)},
    {"EmptyBlock", {}, 64, {}},
    // A short match of offset 15 with just the room its wide fill may use: the pattern grown
    // in place must not spill past the capacity.
    {"NearMatchFillStaysInCapacity", Concat({{0xF0, 0x00}, Counting(15), {0x0F, 0x00}}), 15 + 4 + 32,
     Concat({Counting(15), Counting(4)})},
};

class BoundsTest : public testing::TestWithParam<BoundsCase> {};

TEST_P(BoundsTest, StopsWithinTheBuffersAndReturnsWhatItWrote) {
    const BoundsCase& c = GetParam();
    const Decoded d = Decode(Frame(c.block), c.capacity);
    EXPECT_TRUE(d.guard_intact);
    EXPECT_EQ(d.result, c.expected.size());
    EXPECT_EQ(d.output, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Lz4, BoundsTest, testing::ValuesIn(kBoundsCases),
                         [](const testing::TestParamInfo<BoundsCase>& info) { return std::string(info.param.name); });

// ---- Differential: data compressed by liblz4, decoded by both ----

enum class Shape { Runs, Pattern, Text, Random, SparsePlane };

Bytes MakeData(Shape shape, std::size_t size, std::mt19937& rng) {
    Bytes data(size);
    std::uniform_int_distribution<int> byte(0, 255);
    switch (shape) {
    case Shape::Runs:
        for (std::size_t i = 0; i < size;) {
            const std::size_t run = std::uniform_int_distribution<std::size_t>(1, 400)(rng);
            const unsigned char b = static_cast<unsigned char>(byte(rng) & 0x83);
            for (std::size_t k = 0; k < run && i < size; ++k) data[i++] = b;
        }
        break;
    case Shape::Pattern: {
        const std::size_t period = std::uniform_int_distribution<std::size_t>(1, 24)(rng);
        Bytes unit(period);
        for (auto& b : unit) b = static_cast<unsigned char>(byte(rng));
        for (std::size_t i = 0; i < size; ++i) data[i] = unit[i % period] ^ (byte(rng) < 4 ? 0x10 : 0);
        break;
    }
    case Shape::Text: {
        static const char* const kWords[] = {"flag ", "pride ", "crab ", "stripe ", "the ", "a ", "rainbow ",
                                             "plane ", "of ", "and ", "colour ", "\n"};
        std::uniform_int_distribution<std::size_t> word(0, std::size(kWords) - 1);
        for (std::size_t i = 0; i < size;) {
            for (const char* w = kWords[word(rng)]; *w && i < size; ++w) data[i++] = static_cast<unsigned char>(*w);
        }
        break;
    }
    case Shape::Random:
        for (auto& b : data) b = static_cast<unsigned char>(byte(rng));
        break;
    case Shape::SparsePlane:
        // Rows of 80 bytes, mostly 0x00 and 0xFF, with edges where shapes begin and end and
        // rows that repeat the one above: what a bit plane of a picture looks like.
        for (std::size_t i = 0; i < size; ++i) {
            if (i >= 80 && byte(rng) < 230) {
                data[i] = data[i - 80];
            } else {
                const int r = byte(rng);
                data[i] = r < 120 ? 0x00 : r < 240 ? 0xFF : static_cast<unsigned char>(0xFF << (r & 7));
            }
        }
        break;
    }
    return data;
}

struct Compressor {
    const char* name;
    int level;  // 0: LZ4_compress_default
};

constexpr Compressor kCompressors[] = {{"default", 0}, {"hc3", 3}, {"hc9", 9}, {"hc12", LZ4HC_CLEVEL_MAX}};

Bytes Compress(const Bytes& data, const Compressor& c) {
    Bytes block(static_cast<std::size_t>(LZ4_compressBound(static_cast<int>(data.size()))));
    const char* src = reinterpret_cast<const char*>(data.data());
    char* dst = reinterpret_cast<char*>(block.data());
    const int n = c.level == 0 ? LZ4_compress_default(src, dst, static_cast<int>(data.size()), static_cast<int>(block.size()))
                               : LZ4_compress_HC(src, dst, static_cast<int>(data.size()), static_cast<int>(block.size()), c.level);
    block.resize(static_cast<std::size_t>(std::max(n, 0)));
    return block;
}

TEST(Lz4Differential, DecodesWhatLiblz4CompressedExactlyAsLiblz4Does) {
    std::mt19937 rng(20221);
    const Shape shapes[] = {Shape::Runs, Shape::Pattern, Shape::Text, Shape::Random, Shape::SparsePlane};
    const std::size_t sizes[] = {1, 13, 200, 4096, 38400};
    int compared = 0;
    for (Shape shape : shapes) {
        for (std::size_t size : sizes) {
            for (int variant = 0; variant < 3; ++variant) {
                const std::size_t n = variant == 0 ? size : std::uniform_int_distribution<std::size_t>(1, size)(rng);
                const Bytes data = MakeData(shape, n, rng);
                for (const Compressor& c : kCompressors) {
                    const Bytes frame = Frame(Compress(data, c));
                    SCOPED_TRACE(testing::Message() << "shape " << int(shape) << " size " << n << " " << c.name);
                    const std::optional<Bytes> reference = ReferenceDecode(frame, static_cast<uint32_t>(n));
                    ASSERT_TRUE(reference.has_value());
                    ASSERT_EQ(*reference, data);
                    // Exactly the room needed, and the plane buffer's room to spare.
                    for (uint32_t capacity : {static_cast<uint32_t>(n), kPlaneBuffer}) {
                        const Decoded d = Decode(frame, capacity);
                        ASSERT_TRUE(d.guard_intact);
                        ASSERT_EQ(d.result, n);
                        ASSERT_EQ(d.output, *reference);
                    }
                    ++compared;
                }
            }
        }
    }
    EXPECT_EQ(compared, 5 * 5 * 3 * 4);
}

TEST(Lz4Differential, TruncatedBlocksStopWithinTheFrameAndKeepACorrectPrefix) {
    std::mt19937 rng(7);
    const Bytes data = MakeData(Shape::SparsePlane, kPlaneBytes, rng);
    const Bytes block = Compress(data, kCompressors[3]);
    for (std::size_t cut = 0; cut < block.size(); cut += 1 + cut / 7) {
        // The frame ends where the block is cut: any read past it is an ASan report.
        const Bytes frame = Frame(Bytes(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(cut)));
        const Decoded d = Decode(frame, kPlaneBuffer);
        ASSERT_TRUE(d.guard_intact) << "cut at " << cut;
        ASSERT_LE(d.result, data.size()) << "cut at " << cut;
        ASSERT_TRUE(std::equal(d.output.begin(), d.output.end(), data.begin())) << "cut at " << cut;
    }
}

TEST(Lz4Differential, TooSmallACapacityKeepsACorrectPrefix) {
    std::mt19937 rng(11);
    const Bytes data = MakeData(Shape::SparsePlane, kPlaneBytes, rng);
    const Bytes frame = Frame(Compress(data, kCompressors[3]));
    for (uint32_t capacity : {0u, 1u, 17u, 1000u, 38399u}) {
        const Decoded d = Decode(frame, capacity);
        ASSERT_TRUE(d.guard_intact) << "capacity " << capacity;
        ASSERT_LE(d.result, capacity);
        ASSERT_TRUE(std::equal(d.output.begin(), d.output.end(), data.begin())) << "capacity " << capacity;
    }
}

// ---- The stored planes of the picture flags ----

struct StoredPlane {
    const char* name;
    const unsigned char* frame;
};

const StoredPlane kStoredPlanes[] = {
    {"crab_plane0", crab_plane0},           {"crab_plane1", crab_plane1},
    {"crab_plane2", crab_plane2},           {"crab_plane3", crab_plane3},
    {"transcrab_plane0", transcrab_plane0}, {"transcrab_plane1", transcrab_plane1},
    {"transcrab_plane2", transcrab_plane2}, {"transcrab_plane3", transcrab_plane3},
    {"autistic_plane0", autistic_plane0},   {"autistic_plane1", autistic_plane1},
    {"autistic_plane2", autistic_plane2},   {"autistic_plane3", autistic_plane3},
};

Bytes StoredFrame(const StoredPlane& plane) {
    const uint32_t block = lz4check::ReadLe32(plane.frame + 4);
    return Bytes(plane.frame, plane.frame + 8 + block);
}

class StoredPlaneTest : public testing::TestWithParam<StoredPlane> {};

TEST_P(StoredPlaneTest, IsOneLegacyFrameMatchingItsFile) {
    const Bytes frame = StoredFrame(GetParam());
    EXPECT_TRUE(std::equal(frame.begin(), frame.begin() + 4, lz4check::kLegacyMagic));
    std::ifstream file(std::string(HOISTMAR_PLANE_DIR) + "/" + GetParam().name + ".lz4", std::ios::binary);
    const Bytes on_disk{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_EQ(frame, on_disk) << "the embedded array is the whole file, one block and nothing after it";
}

TEST_P(StoredPlaneTest, DecodesTo38400BytesAsLiblz4Does) {
    const Bytes frame = StoredFrame(GetParam());
    const Decoded ours = Decode(frame, kPlaneBuffer);
    const std::optional<Bytes> reference = ReferenceDecode(frame, kPlaneBuffer);
    ASSERT_TRUE(reference.has_value());
    EXPECT_EQ(reference->size(), kPlaneBytes);
    EXPECT_EQ(ours.result, kPlaneBytes);
    EXPECT_EQ(ours.output, *reference);
    EXPECT_TRUE(ours.guard_intact);
}

INSTANTIATE_TEST_SUITE_P(Pictures, StoredPlaneTest, testing::ValuesIn(kStoredPlanes),
                         [](const testing::TestParamInfo<StoredPlane>& info) { return std::string(info.param.name); });

// The slot of every pixel of a picture, from its four decoded planes.
std::vector<int> PictureSlots(const StoredPlane* planes) {
    std::vector<int> slots(kPlaneBytes * 8, 0);
    for (int k = 0; k < 4; ++k) {
        const Decoded d = Decode(StoredFrame(planes[k]), kPlaneBuffer);
        for (std::size_t i = 0; i < slots.size(); ++i)
            if (d.output[i / 8] & (0x80 >> (i % 8))) slots[i] |= 1 << k;
    }
    return slots;
}

TEST(StoredPictures, AutisticUsesNoPixelOfSlotZero) {
    const std::vector<int> slots = PictureSlots(&kStoredPlanes[8]);
    EXPECT_EQ(std::count(slots.begin(), slots.end(), 0), 0);
}

TEST(StoredPictures, StripesRunFullWidthBehindTheCrab) {
    // The leftmost and rightmost columns show only the field: the six rainbow stripes of
    // 80 rows (slots 6, 8, 10, 1, 7, 4) and the five trans stripes of 96 rows (10, 11, 14, 11, 10).
    const std::vector<int> pride = PictureSlots(&kStoredPlanes[0]);
    const std::vector<int> trans = PictureSlots(&kStoredPlanes[4]);
    const int pride_stripes[] = {6, 8, 10, 1, 7, 4};
    const int trans_stripes[] = {10, 11, 14, 11, 10};
    for (int y = 0; y < 480; ++y) {
        for (int x : {0, 639}) {
            ASSERT_EQ(pride[std::size_t(y) * 640 + x], pride_stripes[y / 80]) << "crab-pride at " << x << "," << y;
            ASSERT_EQ(trans[std::size_t(y) * 640 + x], trans_stripes[y / 96]) << "trans-crab at " << x << "," << y;
        }
    }
}

// ---- Inputs kept by the fuzzer ----

TEST(Lz4FuzzRegressions, KeptInputsDecodeWithinBoundsAndAgreeWithLiblz4) {
    const std::filesystem::path dir(HOISTMAR_FUZZ_REGRESSIONS);
    int replayed = 0;
    if (std::filesystem::is_directory(dir)) {
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (!entry.is_regular_file() || entry.path().filename().string().starts_with(".")) continue;
            std::ifstream file(entry.path(), std::ios::binary);
            const Bytes input{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
            EXPECT_EQ(lz4check::CheckFrame(input.data(), input.size()), "") << entry.path();
            ++replayed;
        }
    }
    if (replayed == 0) GTEST_SKIP() << "no kept fuzzer inputs in " << dir;
}

}  // namespace
