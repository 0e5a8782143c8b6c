// One frame through LZ4_Decompress, checked: the output buffer is exactly as large as the
// capacity given plus a guard zone that must stay untouched, and wherever liblz4's safe
// decoder accepts the block, both decoders must produce the same bytes and the same length.
// Each block liblz4 accepts is decoded again into buffers just as large as its output or a
// little larger. Shared by the libFuzzer target and by the gtest that replays its regression
// inputs.
//
// Input layout: the bytes are the frame itself (legacy magic, 32-bit little-endian block
// size, block). The decoder never examines the magic, so its first two bytes choose the
// output capacity unless they are the real magic, in which case the capacity is the plane
// buffer's 38,656 bytes. A block size larger than the bytes that follow is cut down to them
// (the caller's promise that the block lies in the input), except that a size of 65,536 or
// more is kept, since it must write nothing.
#pragma once

#include <lz4.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/lz4_8088.h"

namespace lz4check {

inline constexpr std::size_t kHeaderBytes = 8;
inline constexpr uint32_t kPlaneBufferBytes = 38656;
inline constexpr std::size_t kGuardBytes = 64;
inline constexpr unsigned char kGuardByte = 0xA5;
inline constexpr unsigned char kLegacyMagic[4] = {0x02, 0x21, 0x4C, 0x18};

inline uint32_t ReadLe32(const unsigned char* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// True when walking the block's sequences meets a match offset of 0 before the block ends:
// the format forbids it and this decoder repeats the last byte, while liblz4 may accept it
// with another meaning, so such blocks are not compared.
inline bool HasZeroOffset(const unsigned char* block, std::size_t size) {
    std::size_t i = 0;
    auto extend = [&](std::size_t& length) {
        unsigned byte;
        do {
            if (i >= size) return false;
            byte = block[i++];
            length += byte;
        } while (byte == 255);
        return true;
    };
    while (i < size) {
        const unsigned token = block[i++];
        std::size_t literals = token >> 4;
        if (literals == 15 && !extend(literals)) return false;
        if (literals > size - i) return false;
        i += literals;
        if (i == size || size - i < 2) return false;
        if ((block[i] | block[i + 1]) == 0) return true;
        i += 2;
        std::size_t match = token & 15;
        if (match == 15 && !extend(match)) return false;
    }
    return false;
}

// Room beyond a block's decoded length to try it with: none, and around the slack that the
// decoder's wide copies may store into, where a bound that is off by a little would show.
inline constexpr uint32_t kExtraRoom[] = {0, 1, 7, 8, 15, 16, 17, 31, 32, 33, 47, 48};

// Decodes a frame that liblz4 decoded to `length` bytes again, into buffers just that large
// or a little larger: each time the same bytes must come out and the guard must stay intact.
inline std::string CheckTightCapacities(const std::vector<unsigned char>& frame, const std::vector<char>& reference,
                                        uint32_t length) {
    for (uint32_t extra : kExtraRoom) {
        const uint32_t capacity = length + extra;
        std::vector<unsigned char> output(capacity + kGuardBytes, kGuardByte);
        const uint16_t written = LZ4_Decompress(frame.data(), output.data(), capacity);
        for (std::size_t i = capacity; i < output.size(); ++i)
            if (output[i] != kGuardByte)
                return "wrote past a capacity of " + std::to_string(capacity) + " at " + std::to_string(i);
        if (written != length || std::memcmp(output.data(), reference.data(), length) != 0)
            return "decodes otherwise into a capacity of " + std::to_string(capacity);
    }
    return {};
}

// Empty when the frame decodes within its bounds and agrees with liblz4; else what went wrong.
inline std::string CheckFrame(const unsigned char* data, std::size_t size) {
    if (size < kHeaderBytes) return {};
    std::vector<unsigned char> frame(data, data + size);  // exactly as long as the input
    uint32_t block_size = ReadLe32(frame.data() + 4);
    const std::size_t available = size - kHeaderBytes;
    if (block_size >> 16 == 0 && block_size > available) {
        block_size = static_cast<uint32_t>(available);
        for (int i = 0; i < 4; ++i) frame[4 + i] = static_cast<unsigned char>(block_size >> (8 * i));
    }
    const uint32_t capacity = std::memcmp(frame.data(), kLegacyMagic, 2) == 0
                                  ? kPlaneBufferBytes
                                  : (frame[0] | frame[1] << 8) % (kPlaneBufferBytes + 1);

    std::vector<unsigned char> output(capacity + kGuardBytes, kGuardByte);
    const uint16_t written = LZ4_Decompress(frame.data(), output.data(), capacity);
    for (std::size_t i = capacity; i < output.size(); ++i)
        if (output[i] != kGuardByte) return "wrote past the output capacity at " + std::to_string(i);
    if (written > capacity) return "result " + std::to_string(written) + " exceeds the capacity";
    if (block_size >> 16 != 0) {
        if (written != 0) return "decoded a block whose size field is 65,536 or more";
        for (std::size_t i = 0; i < capacity; ++i)
            if (output[i] != kGuardByte) return "wrote output for a block whose size field is 65,536 or more";
        return {};
    }

    const unsigned char* block = frame.data() + kHeaderBytes;
    if (block_size == 0 || HasZeroOffset(block, block_size)) return {};
    std::vector<char> reference(capacity + 1);
    const int expected = LZ4_decompress_safe(reinterpret_cast<const char*>(block), reference.data(),
                                             static_cast<int>(block_size), static_cast<int>(capacity));
    if (expected < 0) return {};
    if (written != expected)
        return "decoded " + std::to_string(written) + " bytes, liblz4 " + std::to_string(expected);
    if (std::memcmp(output.data(), reference.data(), static_cast<std::size_t>(expected)) != 0)
        return "decoded bytes differ from liblz4's";
    return CheckTightCapacities(frame, reference, static_cast<uint32_t>(expected));
}

}  // namespace lz4check
