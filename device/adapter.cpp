// The emulated 16-colour adapter: its video memory, its sequencer ports, its attribute
// palette and DAC, and the picture a person sees.
//
// Sequencer (the VGA's, as the program reaches it):
//   port 0x3C4  index: selects a sequencer register; reads back the index.
//   port 0x3C5  data: reads or writes the selected register.
//   register 2  map mask: bits 0-3 enable processor writes to planes 0-3; bits 4-7 are
//               not implemented by the hardware and read back as 0. 0x0F after mode set-up.
// The other sequencer registers (reset, clocking, character map, memory mode) have no
// effect on this emulation: writes to them are ignored and they read as 0. Ports the
// adapter does not decode read as 0xFF, as an open bus does.
//
// Video memory: four planes of 64 KiB behind one window at segment 0xA000. A write goes
// unchanged into every plane the map mask enables: write mode 0, no set/reset, bit mask
// 0xFF, replace. This is the state the drawing operations leave the adapter in.
//
// Colour: pixel -> slot (four plane bits) -> attribute palette -> DAC register -> 6-bit
// red, green, blue -> 8-bit by (v << 2) | (v >> 4), so 63 becomes 255 and 0 stays 0.
// The whole picture is converted with AVX2 where the processor has it (chosen once at
// run time), else with a portable table-driven loop; both give the same pixels.
#include "device/adapter.h"

#include <array>
#include <bit>
#include <cstring>

#include "device/bgi.h"
#include "device/bgi_internal.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace {

constexpr int kPixelsPerByte = 8;
constexpr int kSequencerRegisterMask = 0x07;  // the sequencer looks at 3 bits of the index
constexpr uint8_t kOpenBus = 0xFF;

// Attribute palette after mode set-up: the EGA's sixteen colours.
constexpr uint8_t kDefaultAttributes[kSlotCount] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

// The EGA-compatible 64-colour layout the BIOS loads into DAC registers 0..63 for the
// 16-colour modes: a register's bits 0 to 5 are b g r B G R, the lower-case bits worth 42 (2/3
// intensity) and the upper-case ones 21 (1/3). So 20 = r + G is brown (42, 21, 0), 56-62
// are the bright colours and 63 is white. Registers 64..255 are left black.
constexpr int kEgaColours = 64;
constexpr uint8_t kPrimaryLevel = 42;
constexpr uint8_t kSecondaryLevel = 21;

constexpr Rgb666 EgaColour(int reg) {
    auto level = [reg](int primary_bit, int secondary_bit) {
        return static_cast<uint8_t>(((reg >> primary_bit) & 1) * kPrimaryLevel +
                                    ((reg >> secondary_bit) & 1) * kSecondaryLevel);
    };
    return Rgb666{level(2, 5), level(1, 4), level(0, 3)};
}

// The one 6-bit -> 8-bit conversion: the top two bits fill the low end, so the range
// 0..63 maps onto the full 0..255.
constexpr std::array<uint8_t, 64> kExpand6To8 = [] {
    std::array<uint8_t, 64> table{};
    for (int v = 0; v < 64; ++v) table[v] = static_cast<uint8_t>((v << 2) | (v >> 4));
    return table;
}();

constexpr uint32_t Xrgb8888(const Rgb666& c) {
    return static_cast<uint32_t>(kExpand6To8[c.r & 63]) << 16 |
           static_cast<uint32_t>(kExpand6To8[c.g & 63]) << 8 | kExpand6To8[c.b & 63];
}

// For one plane byte, its eight pixel bits spread out as four bytes, one per pair of
// pixels: byte j holds pixel 2j at bit 4 and pixel 2j + 1 at bit 0. Or-ing the four
// planes' spreads, shifted by their plane number, gives in byte j the slot pair
// (slot(2j) << 4) | slot(2j + 1).
constexpr std::array<uint32_t, 256> kSpreadPairs = [] {
    std::array<uint32_t, 256> table{};
    for (int b = 0; b < 256; ++b) {
        uint32_t spread = 0;
        for (int pixel = 0; pixel < kPixelsPerByte; ++pixel) {
            if (!((b >> (7 - pixel)) & 1)) continue;
            const int pair = pixel / 2;
            const int bit = (pixel % 2 == 0) ? 4 : 0;
            spread |= 1u << (pair * 8 + bit);
        }
        table[b] = spread;
    }
    return table;
}();

Adapter g_adapter;

}  // namespace

Adapter& adapter() { return g_adapter; }

void ResetAdapter() {
    Adapter& a = g_adapter;
    std::memset(a.planes, 0, sizeof a.planes);
    a.sequencer_index = kMapMaskRegister;
    a.map_mask = kAllPlanes;
    std::memcpy(a.attribute, kDefaultAttributes, sizeof a.attribute);
    for (int reg = 0; reg < kDacRegisters; ++reg) {
        a.dac[reg] = reg < kEgaColours ? EgaColour(reg) : Rgb666{0, 0, 0};
    }
}

int PixelSlot(int x, int y) {
    const uint32_t offset = static_cast<uint32_t>(y) * kBytesPerRow + static_cast<uint32_t>(x) / kPixelsPerByte;
    const int shift = 7 - x % kPixelsPerByte;
    int slot = 0;
    for (int plane = 0; plane < kPlaneCount; ++plane) {
        slot |= ((g_adapter.planes[plane][offset] >> shift) & 1) << plane;
    }
    return slot;
}

uint32_t SlotColour(int slot) { return Xrgb8888(g_adapter.dac[g_adapter.attribute[slot & 15]]); }

// The portable conversion: two pixels per table lookup, the colours of every slot pair
// built once per picture.
void PresentXRGBPortable(uint32_t* pixels) {
    static_assert(std::endian::native == std::endian::little);
    uint64_t pair_colours[256];
    uint32_t slot_colours[kSlotCount];
    for (int slot = 0; slot < kSlotCount; ++slot) slot_colours[slot] = SlotColour(slot);
    for (int pair = 0; pair < 256; ++pair) {
        // The left pixel is the lower word: first in memory on a little-endian machine.
        pair_colours[pair] = static_cast<uint64_t>(slot_colours[pair & 15]) << 32 | slot_colours[pair >> 4];
    }

    const uint8_t* p0 = g_adapter.planes[0];
    const uint8_t* p1 = g_adapter.planes[1];
    const uint8_t* p2 = g_adapter.planes[2];
    const uint8_t* p3 = g_adapter.planes[3];
    for (uint32_t i = 0; i < kVisiblePlaneBytes; ++i) {
        const uint32_t pairs = kSpreadPairs[p0[i]] | kSpreadPairs[p1[i]] << 1 | kSpreadPairs[p2[i]] << 2 |
                               kSpreadPairs[p3[i]] << 3;
        uint64_t out[4] = {pair_colours[pairs & 0xFF], pair_colours[(pairs >> 8) & 0xFF],
                           pair_colours[(pairs >> 16) & 0xFF], pair_colours[pairs >> 24]};
        std::memcpy(pixels + i * kPixelsPerByte, out, sizeof out);
    }
}

namespace {

#if defined(__x86_64__) && defined(__GNUC__)
// The same with AVX2, 32 pixels (4 bytes of each plane) a step:
//  1. each plane's 4 bytes are spread to one byte per pixel (vpshufb repeats byte n over
//     pixels 8n..8n+7, an AND with 0x80, 0x40, .. 0x01 and a compare pick its bit), and
//     the four planes or-ed together give the 32 slots, in pixel order;
//  2. three vpshufb lookups in 16-entry tables give each pixel's blue, green and red;
//  3. byte and word interleaves make B, G, R, 0 pixels; vpshufb and the unpacks work
//     within 128-bit halves, so a final vperm2i128 puts the four groups of 8 in order.
// Four bytes of one plane as 32 bytes, one per pixel: `value` where the pixel's bit is set.
__attribute__((target("avx2"), always_inline)) inline __m256i SpreadPlaneBits(const uint8_t* bytes, int value,
                                                                              __m256i repeat, __m256i bit) {
    uint32_t four;
    std::memcpy(&four, bytes, sizeof four);
    const __m256i repeated = _mm256_shuffle_epi8(_mm256_set1_epi32(static_cast<int>(four)), repeat);
    const __m256i set = _mm256_cmpeq_epi8(_mm256_and_si256(repeated, bit), bit);
    return _mm256_and_si256(set, _mm256_set1_epi8(static_cast<char>(value)));
}

__attribute__((target("avx2"))) void PresentXRGBAvx2(uint32_t* pixels) {
    alignas(32) uint8_t blue[32], green[32], red[32];
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const uint32_t c = SlotColour(slot);
        blue[slot] = blue[slot + 16] = static_cast<uint8_t>(c);
        green[slot] = green[slot + 16] = static_cast<uint8_t>(c >> 8);
        red[slot] = red[slot + 16] = static_cast<uint8_t>(c >> 16);
    }
    const __m256i blue_table = _mm256_load_si256(reinterpret_cast<const __m256i*>(blue));
    const __m256i green_table = _mm256_load_si256(reinterpret_cast<const __m256i*>(green));
    const __m256i red_table = _mm256_load_si256(reinterpret_cast<const __m256i*>(red));
    // Lower half: bytes 0 and 1 of the four, upper half: bytes 2 and 3.
    const __m256i repeat = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1,  //
                                            2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3);
    const __m256i bit = _mm256_set1_epi64x(static_cast<long long>(0x0102040810204080ULL));
    const __m256i zero = _mm256_setzero_si256();

    for (uint32_t i = 0; i < kVisiblePlaneBytes; i += 4) {
        const __m256i slots = _mm256_or_si256(
            _mm256_or_si256(SpreadPlaneBits(g_adapter.planes[0] + i, 1, repeat, bit),
                            SpreadPlaneBits(g_adapter.planes[1] + i, 2, repeat, bit)),
            _mm256_or_si256(SpreadPlaneBits(g_adapter.planes[2] + i, 4, repeat, bit),
                            SpreadPlaneBits(g_adapter.planes[3] + i, 8, repeat, bit)));
        const __m256i b = _mm256_shuffle_epi8(blue_table, slots);
        const __m256i g = _mm256_shuffle_epi8(green_table, slots);
        const __m256i r = _mm256_shuffle_epi8(red_table, slots);
        const __m256i bg_low = _mm256_unpacklo_epi8(b, g), bg_high = _mm256_unpackhi_epi8(b, g);
        const __m256i r0_low = _mm256_unpacklo_epi8(r, zero), r0_high = _mm256_unpackhi_epi8(r, zero);
        // Each half of these holds 4 pixels: (0-3 | 16-19), (4-7 | 20-23), (8-11 | 24-27), (12-15 | 28-31).
        const __m256i q0 = _mm256_unpacklo_epi16(bg_low, r0_low), q1 = _mm256_unpackhi_epi16(bg_low, r0_low);
        const __m256i q2 = _mm256_unpacklo_epi16(bg_high, r0_high), q3 = _mm256_unpackhi_epi16(bg_high, r0_high);
        __m256i* out = reinterpret_cast<__m256i*>(pixels + i * kPixelsPerByte);
        _mm256_storeu_si256(out + 0, _mm256_permute2x128_si256(q0, q1, 0x20));
        _mm256_storeu_si256(out + 1, _mm256_permute2x128_si256(q2, q3, 0x20));
        _mm256_storeu_si256(out + 2, _mm256_permute2x128_si256(q0, q1, 0x31));
        _mm256_storeu_si256(out + 3, _mm256_permute2x128_si256(q2, q3, 0x31));
    }
    static_assert(kVisiblePlaneBytes % 4 == 0);
}

using Presenter = void (*)(uint32_t*);
Presenter ChoosePresenter() { return __builtin_cpu_supports("avx2") ? PresentXRGBAvx2 : PresentXRGBPortable; }
#else
using Presenter = void (*)(uint32_t*);
Presenter ChoosePresenter() { return PresentXRGBPortable; }
#endif

}  // namespace

void PresentXRGB(uint32_t* pixels) {
    static const Presenter present = ChoosePresenter();
    static_assert(kVisiblePlaneBytes * kPixelsPerByte == kScreenColumns * kVisibleRows);
    present(pixels);
}

void outportb(uint16_t port, uint8_t value) {
    Adapter& a = g_adapter;
    if (port == kSequencerIndexPort) {
        a.sequencer_index = value;
    } else if (port == kSequencerDataPort && (a.sequencer_index & kSequencerRegisterMask) == kMapMaskRegister) {
        a.map_mask = value & kAllPlanes;
    }
}

uint8_t inportb(uint16_t port) {
    const Adapter& a = g_adapter;
    if (port == kSequencerIndexPort) return a.sequencer_index;
    if (port == kSequencerDataPort) {
        return (a.sequencer_index & kSequencerRegisterMask) == kMapMaskRegister ? a.map_mask : 0;
    }
    return kOpenBus;
}

void video_memory_write(uint32_t offset, const void* source, uint32_t count) {
    // What falls beyond the 64 KiB window does not reach the planes.
    if (offset >= kPlaneWindowBytes) return;
    if (count > kPlaneWindowBytes - offset) count = kPlaneWindowBytes - offset;
    for (int plane = 0; plane < kPlaneCount; ++plane) {
        if (g_adapter.map_mask & (1u << plane)) std::memcpy(g_adapter.planes[plane] + offset, source, count);
    }
}
