// LZ4_Decompress: expands one stored picture plane, an LZ4 legacy frame holding one block.
//
// Frame (LZ4 frame format description, "Legacy frame"): 4-byte magic 0x184C2102 little-endian,
// not examined; 32-bit little-endian compressed size of the first block; the block. Only the
// first block is decoded, and only when its size is below 65,536.
//
// Block (LZ4 block format description): sequences of a token (high nibble literal length,
// low nibble match length - 4, a nibble of 15 continued by bytes added until one is not 255),
// the literals, a 16-bit little-endian offset back into the output, the match length
// extension. The last sequence has literals only, so the end of the input is tested only
// right after a non-empty literal run. An offset of 0, which the format does not allow, is
// taken as 1 (repeat the last byte).
//
// The stored planes are trusted data, but the decoder is bounded all the same: it reads
// nothing past the block its size field gives, writes nothing outside [out, out +
// out_capacity) and never reads before `out`. A sequence that would break one of these
// bounds (an offset reaching before the output, a length running past the block or the
// buffer, a block that ends inside a sequence) stops it, and it returns what it has written.
//
// The literal length is taken from each token through SHR4TABLE (entry i holds i >> 4). The
// result is the number of bytes written, modulo 65,536.
//
// Speed: most sequences of a plane are "fast": a literal run under 15 bytes, far from the ends
// of both buffers. Their literals move as one 16-byte unit and a short match as 8 + 8 + 2
// bytes, whatever the real lengths, with no test but the offset's. Longer matches move in
// 16-byte units, or as a stored pattern for offsets under 16. Bytes stored past a copy's end
// stay inside the capacity and are rewritten by the next sequence, as the spare byte of a
// pattern fill is; the last sequence is literals, copied exactly. Near the ends of the
// buffers, and for long literal runs, every length is checked and copied exactly.
#include "engine/lz4_8088.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

namespace {

constexpr std::size_t kFrameHeaderBytes = 8;  // magic, block size
constexpr std::size_t kMinMatch = 4;          // a match length nibble counts from 4
constexpr unsigned kLengthContinues = 15;     // a nibble of 15 is followed by extension bytes
constexpr unsigned kExtensionContinues = 255; // an extension byte of 255 is followed by another
constexpr std::size_t kWideCopy = 16;         // the unit of the fast copies
constexpr std::size_t kShortMatchUnit = 8;    // a match of up to 18 bytes moves as 8 + 8 + 2
// Room a fast sequence needs: in the block, its token, a 16-byte literal move and the offset;
// in the output, the literal move's 14 bytes at most and a short match's 18.
constexpr std::ptrdiff_t kFastInputMargin = 1 + kWideCopy + 2;
constexpr std::ptrdiff_t kFastOutputMargin = 2 * kWideCopy;
// Room past a match's end that its wide copy may store into: a far match moves two units at a
// time; a near one writes one unit from its start, then whole units.
constexpr std::size_t kFarMatchSlack = 2 * kWideCopy;
constexpr std::size_t kNearMatchSlack = kWideCopy;

// Entry i is i >> 4: the literal length nibble of token i.
constexpr std::array<uint8_t, 256> MakeShr4Table() {
    std::array<uint8_t, 256> table{};
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<uint8_t>(i >> 4);
    return table;
}
constexpr std::array<uint8_t, 256> SHR4TABLE = MakeShr4Table();

uint32_t ReadLe32(const unsigned char* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

uint16_t ReadLe16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Adds the extension bytes of a length whose nibble was 15. False when the block ends first.
bool AddLengthExtension(const unsigned char*& ip, const unsigned char* iend, std::size_t& length) {
    unsigned byte;
    do {
        if (ip == iend) return false;
        byte = *ip++;
        length += byte;
    } while (byte == kExtensionContinues);
    return true;
}

// Copies a match of offset 16 or more in units of two 16-byte moves; the caller has checked
// that the output has room for the last unit's overshoot. Each move's source lies wholly
// behind its destination, so the moves never overlap and a repeating match comes out right.
void CopyFarMatch(unsigned char* op, std::size_t offset, std::size_t length) {
    const unsigned char* from = op - offset;
    std::memcpy(op, from, kWideCopy);  // most matches end within these two units
    std::memcpy(op + kWideCopy, from + kWideCopy, kWideCopy);
    for (std::size_t done = 2 * kWideCopy; done < length; done += 2 * kWideCopy) {
        std::memcpy(op + done, from + done, kWideCopy);
        std::memcpy(op + done + kWideCopy, from + done + kWideCopy, kWideCopy);
    }
}

// Copies a match of offset 2 to 15. The pattern behind the output is first doubled in place,
// a whole number of periods at a time, until one 16-byte unit of it stands at `op`; that unit
// is then stored over and over, each time a whole number of periods further on, so the long
// runs of a plane need no loads.
void CopyNearMatch(unsigned char* op, std::size_t offset, std::size_t length) {
    unsigned char* const end = op + length;
    const unsigned char* const pattern = op - offset;
    unsigned char* const unit_end = op + kWideCopy;
    for (unsigned char* filled = op; filled < unit_end;) {
        const std::size_t grown = static_cast<std::size_t>(filled - pattern);  // a multiple of offset
        const std::size_t step = std::min(grown, static_cast<std::size_t>(unit_end - filled));
        std::memcpy(filled, pattern, step);
        filled += step;
    }
    unsigned char unit[kWideCopy];
    std::memcpy(unit, op, kWideCopy);
    const std::size_t stride = kWideCopy / offset * offset;
    for (unsigned char* q = op + stride; q < end; q += stride) std::memcpy(q, unit, kWideCopy);
}

// Copies a match exactly, byte after byte: the path near the end of the output buffer.
void CopyMatchExactly(unsigned char* op, std::size_t offset, std::size_t length) {
    const unsigned char* const from = op - offset;
    for (std::size_t i = 0; i < length; ++i) op[i] = from[i];
}

// Copies a match whose source and length the caller has checked against the output. Both
// kinds of sequence call it; kept inline, since a call per match costs a tenth of the time.
[[gnu::always_inline]] inline void CopyMatch(unsigned char* op, std::size_t offset, std::size_t length, const unsigned char* oend) {
    const std::size_t room = static_cast<std::size_t>(oend - op);
    if (offset >= kWideCopy && room >= length + kFarMatchSlack) [[likely]] {
        CopyFarMatch(op, offset, length);
    } else if (offset == 1) {
        std::memset(op, op[-1], length);  // a run of the last byte
    } else if (offset < kWideCopy && room >= length + kNearMatchSlack) {
        CopyNearMatch(op, offset, length);
    } else {
        CopyMatchExactly(op, offset, length);
    }
}

// The two ends the decoder must stay within, and the start of the output it must not read
// before.
struct Bounds {
    const unsigned char* iend;
    unsigned char* out;
    unsigned char* oend;
};

// True when a sequence whose literal run is `literals` long can be decoded by FastSequence: a
// run shorter than 15 and room in both buffers for its 16-byte move, its offset and a short
// match's 18 bytes.
bool FitsFastSequence(std::size_t literals, const unsigned char* ip, const unsigned char* op, const Bounds& b) {
    return literals < kLengthContinues && b.iend - ip >= kFastInputMargin && b.oend - op >= kFastOutputMargin;
}

// Decodes one sequence that FitsFastSequence: the literal run is moved as one 16-byte unit
// whatever its length, and it cannot be the last sequence (it ends well before the block
// does), so the end test is left out. False when the match breaks a bound.
bool FastSequence(unsigned token, std::size_t literals, const unsigned char*& ip, unsigned char*& op,
                  const Bounds& b) {
    ++ip;
    std::memcpy(op, ip, kWideCopy);
    op += literals;
    ip += literals;

    std::size_t offset = ReadLe16(ip);
    ip += 2;
    if (offset == 0) offset = 1;
    if (offset > static_cast<std::size_t>(op - b.out)) [[unlikely]] return false;
    std::size_t match = token & 0x0F;
    if (match < kLengthContinues && offset >= kShortMatchUnit) [[likely]] {
        // A match of at most 18 bytes, moved in 8-byte units whose sources lie behind them.
        const unsigned char* const from = op - offset;
        std::memcpy(op, from, kShortMatchUnit);
        std::memcpy(op + kShortMatchUnit, from + kShortMatchUnit, kShortMatchUnit);
        std::memcpy(op + 2 * kShortMatchUnit, from + 2 * kShortMatchUnit, 2);
        op += match + kMinMatch;
        return true;
    }
    if (match == kLengthContinues && !AddLengthExtension(ip, b.iend, match)) return false;
    match += kMinMatch;
    if (match > static_cast<std::size_t>(b.oend - op)) return false;
    CopyMatch(op, offset, match, b.oend);
    op += match;
    return true;
}

// Decodes one sequence with every length checked against both buffers: the path for long
// literal runs and near the ends. False when decoding stops, at the end of the block or at
// a bound.
bool CarefulSequence(const unsigned char*& ip, unsigned char*& op, const Bounds& b) {
    const unsigned token = *ip++;
    std::size_t literals = SHR4TABLE[token];
    if (literals == kLengthContinues && !AddLengthExtension(ip, b.iend, literals)) return false;
    if (literals > static_cast<std::size_t>(b.iend - ip) || literals > static_cast<std::size_t>(b.oend - op))
        return false;
    std::memcpy(op, ip, literals);
    op += literals;
    ip += literals;
    if (literals != 0 && ip == b.iend) return false;  // the last sequence: literals only

    if (b.iend - ip < 2) return false;
    std::size_t offset = ReadLe16(ip);
    ip += 2;
    if (offset == 0) offset = 1;
    std::size_t match = token & 0x0F;
    if (match == kLengthContinues && !AddLengthExtension(ip, b.iend, match)) return false;
    match += kMinMatch;
    if (offset > static_cast<std::size_t>(op - b.out) || match > static_cast<std::size_t>(b.oend - op)) return false;
    CopyMatch(op, offset, match, b.oend);
    op += match;
    return true;
}

}  // namespace

uint16_t LZ4_Decompress(const unsigned char* in, unsigned char* out, uint32_t out_capacity) {
    const uint32_t block_size = ReadLe32(in + 4);
    if (block_size >> 16 != 0) return 0;

    const unsigned char* ip = in + kFrameHeaderBytes;
    unsigned char* op = out;
    const Bounds bounds{ip + block_size, out, out + out_capacity};
    while (ip < bounds.iend) {
        const unsigned token = *ip;
        const std::size_t literals = SHR4TABLE[token];
        if (FitsFastSequence(literals, ip, op, bounds)) [[likely]] {
            if (!FastSequence(token, literals, ip, op, bounds)) break;
        } else if (!CarefulSequence(ip, op, bounds)) {
            break;
        }
    }
    return static_cast<uint16_t>(op - out);
}
