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
// The literal length is the token's high nibble, taken by a shift, token >> 4. On the 8088 the
// fast way was a lookup in SHR4TABLE (entry i holds i >> 4); on today's processors the shift
// measures at least as fast, so it takes the table's place. The result is the
// number of bytes written, modulo 65,536.
//
// Speed: most sequences of a plane are "fast": a literal run under 15 bytes, far from the ends
// of both buffers. Their literals move as one 16-byte unit and a short match as 8 + 8 + 2
// bytes, whatever the real lengths, with no test but the offset's. Longer matches of offset 16
// or more (a plane's rows repeat at 80 and beyond) move in 32-byte units within the same loop;
// offsets under 16 and lengths of more than one extension byte leave it for a function of their
// own, as a stored pattern for offsets under 16. Bytes stored past a copy's end stay inside
// the capacity and are rewritten by the next sequence, as the spare byte of a pattern fill is;
// the last sequence is literals, copied exactly. Near the ends of the buffers, and for long
// literal runs, every length is checked and copied exactly. The loop is bound by the chain
// from one token to the next (token, its literal length, the next token's place), so that
// chain is kept to a load, a shift and one addition.
#include "engine/lz4_8088.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

constexpr std::size_t kFrameHeaderBytes = 8;  // magic, block size
constexpr std::size_t kMinMatch = 4;          // a match length nibble counts from 4
constexpr unsigned kLengthContinues = 15;     // a nibble of 15 is followed by extension bytes
constexpr unsigned kExtensionContinues = 255; // an extension byte of 255 is followed by another
constexpr std::size_t kWideCopy = 16;         // the unit of the fast copies: one SSE2 register
constexpr std::size_t kMatchUnit = 2 * kWideCopy;  // a far match moves 32 bytes at a time
constexpr std::size_t kShortMatchUnit = 8;    // a short match moves 8 bytes at a time
constexpr std::size_t kShortMatchMost = 2 * kShortMatchUnit + 2;  // the longest match without extension, 18
constexpr std::size_t kLongestFastLiterals = kLengthContinues - 1;
// A match whose nibble is 15 and whose one extension byte is 255: more extension bytes follow.
constexpr std::size_t kMatchNeedsMoreBytes = kLengthContinues + kExtensionContinues + kMinMatch;
// Room a fast sequence needs. In the block: the 16-byte literal move after the token, and the
// token, 14 literals, the offset and one extension byte. In the output: the literal move, and
// 14 literals followed by the first unit of the match.
constexpr std::ptrdiff_t kFastInputMargin = std::max(1 + kWideCopy, 1 + kLongestFastLiterals + 2 + 1);
constexpr std::ptrdiff_t kFastOutputMargin = std::max(kWideCopy, kLongestFastLiterals + kMatchUnit);
// Room past a match's end that its wide copy may store into: a far match moves whole 32-byte
// units; a near one writes one 16-byte unit from its start, then whole units.
constexpr std::size_t kFarMatchSlack = kMatchUnit;
constexpr std::size_t kNearMatchSlack = kWideCopy;

constexpr unsigned kLiteralLengthShift = 4;  // a token's high nibble is its literal length

// The literal length nibble of a token (what SHR4TABLE held for it).
std::size_t LiteralLength(unsigned token) { return token >> kLiteralLengthShift; }

uint32_t ReadLe32(const unsigned char* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

uint16_t ReadLe16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// The match offset at `ip`; the offset 0, which the format does not allow, is taken as 1.
std::size_t ReadOffset(const unsigned char* ip) {
    const std::size_t offset = ReadLe16(ip);
    return offset == 0 ? 1 : offset;
}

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

// Moves one 32-byte unit of a match of offset 16 or more, as two 16-byte moves in order: each
// move's source lies wholly behind its destination, so a match longer than its offset repeats
// what the first move stored.
void MoveMatchUnit(unsigned char* to, const unsigned char* from) {
    std::memcpy(to, from, kWideCopy);
    std::memcpy(to + kWideCopy, from + kWideCopy, kWideCopy);
}

// Copies a match of offset 16 or more in 32-byte units; the caller has checked that the output
// has room for the last unit's overshoot.
void CopyFarMatch(unsigned char* op, std::size_t offset, std::size_t length) {
    const unsigned char* const from = op - offset;
    for (std::size_t done = 0; done < length; done += kMatchUnit) MoveMatchUnit(op + done, from + done);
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

// Copies a match of offset 8 to 15 in 8-byte moves, each of whose sources lies behind it; the
// caller has checked the room for the last move's overshoot.
void CopyShortNearMatch(unsigned char* op, std::size_t offset, std::size_t length) {
    const unsigned char* const from = op - offset;
    for (std::size_t done = 0; done < length; done += kShortMatchUnit)
        std::memcpy(op + done, from + done, kShortMatchUnit);
}

// Copies a match exactly, byte after byte: the path near the end of the output buffer.
void CopyMatchExactly(unsigned char* op, std::size_t offset, std::size_t length) {
    const unsigned char* const from = op - offset;
    for (std::size_t i = 0; i < length; ++i) op[i] = from[i];
}

// Copies a match whose source and length the caller has checked against the output, choosing
// the widest moves that the offset and the room left allow.
void CopyMatch(unsigned char* op, std::size_t offset, std::size_t length, const unsigned char* oend) {
    const std::size_t room = static_cast<std::size_t>(oend - op);
    if (offset >= kWideCopy && room >= length + kFarMatchSlack) {
        CopyFarMatch(op, offset, length);
    } else if (offset == 1) {
        std::memset(op, op[-1], length);  // a run of the last byte
    } else if (offset >= kShortMatchUnit && length <= kMatchUnit && room >= length + kShortMatchUnit) {
        CopyShortNearMatch(op, offset, length);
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

// True when the next sequence lies far enough from the ends of both buffers for the fast loop.
bool HasFastMargins(const unsigned char* ip, const unsigned char* op, const Bounds& b) {
    return b.iend - ip >= kFastInputMargin && b.oend - op >= kFastOutputMargin;
}

// The match of a fast sequence when it is not a far one, or its length has more extension
// bytes: rare in a plane, so kept out of line for the fast loop to stay small. `ip` is just
// past the first extension byte, if any; returns the place after the last, or nullptr when the
// match breaks a bound. (The position is passed and returned by value, not by reference, so
// that the fast loop keeps it in a register.)
[[gnu::noinline]] const unsigned char* CopyUncommonMatch(const unsigned char* ip, unsigned char* op,
                                                         std::size_t offset, std::size_t& match, const Bounds& b) {
    if (match == kMatchNeedsMoreBytes && !AddLengthExtension(ip, b.iend, match)) return nullptr;
    if (match > static_cast<std::size_t>(b.oend - op)) return nullptr;
    CopyMatch(op, offset, match, b.oend);
    return ip;
}

// Copies a far match (offset 16 or more, length under 274) whose first unit the margins
// cover. False when it runs past the output.
[[gnu::always_inline]] inline bool CopyFastFarMatch(unsigned char* op, std::size_t offset, std::size_t match,
                                                    const Bounds& b) {
    const unsigned char* const from = op - offset;
    if (match <= kShortMatchMost) [[likely]] {
        std::memcpy(op, from, kShortMatchUnit);
        std::memcpy(op + kShortMatchUnit, from + kShortMatchUnit, kShortMatchUnit);
        std::memcpy(op + 2 * kShortMatchUnit, from + 2 * kShortMatchUnit, 2);
        return true;
    }
    MoveMatchUnit(op, from);
    if (match <= kMatchUnit) [[likely]] return true;
    const std::size_t room = static_cast<std::size_t>(b.oend - op);
    if (room >= match + kFarMatchSlack) [[likely]] {
        for (std::size_t done = kMatchUnit; done < match; done += kMatchUnit) MoveMatchUnit(op + done, from + done);
        return true;
    }
    if (match > room) return false;
    CopyMatchExactly(op + kMatchUnit, offset, match - kMatchUnit);
    return true;
}

// Hides the value of `p` from the optimiser, so that it is computed where it stands and not
// folded into a later sum. (An empty GNU asm statement: no instruction is emitted.)
template <class Byte>
Byte* Materialized(Byte* p) {
    asm("" : "+r"(p));
    return p;
}

// Decodes sequences for as long as they lie within the fast margins and have a literal run
// under 15. The literal run moves as one 16-byte unit whatever its length; it ends well before
// the block does, so it is not the last sequence and the end test is left out. A match length's
// first extension byte lies within the margin and is read here; only a second one leaves the
// loop. Returns false when a match breaks a bound, true when the next sequence needs the
// careful path.
bool FastSequences(const unsigned char*& ip_ref, unsigned char*& op_ref, const Bounds& b) {
    const unsigned char* ip = ip_ref;
    unsigned char* op = op_ref;
    bool within_bounds = true;
    while (HasFastMargins(ip, op, b)) {
        const unsigned token = *ip;
        const std::size_t literals = LiteralLength(token);
        if (literals == kLengthContinues) [[unlikely]] break;
        // The next token's place is the token, the offset and the extension byte, known from
        // the token alone, plus the literal length, added last: the compiler would otherwise
        // add the entry first and put a three-term sum (two cycles) on the chain of tokens.
        const bool extended = (token & 0x0F) == kLengthContinues;
        const unsigned char* const literal_start = ip + 1;
        const unsigned char* const header_end = Materialized(ip + 3 + extended);
        std::memcpy(op, literal_start, kWideCopy);
        op += literals;

        const std::size_t offset = ReadOffset(literal_start + literals);
        if (offset > static_cast<std::size_t>(op - b.out)) [[unlikely]] {
            ip = literal_start + literals + 2;
            within_bounds = false;
            break;
        }
        std::size_t match = (token & 0x0F) + (extended ? literal_start[literals + 2] : 0) + kMinMatch;
        ip = header_end + literals;

        if (offset >= kWideCopy && match != kMatchNeedsMoreBytes) [[likely]] {
            if (!CopyFastFarMatch(op, offset, match, b)) [[unlikely]] {
                within_bounds = false;
                break;
            }
        } else {
            std::size_t length = match;  // a copy, so that `match` need not live in memory
            const unsigned char* const after = CopyUncommonMatch(ip, op, offset, length, b);
            if (after == nullptr) {
                within_bounds = false;
                break;
            }
            ip = after;
            match = length;
        }
        op += match;
    }
    ip_ref = ip;
    op_ref = op;
    return within_bounds;
}

// Decodes one sequence with every length checked against both buffers: the path for long
// literal runs and near the ends. False when decoding stops, at the end of the block or at
// a bound.
bool CarefulSequence(const unsigned char*& ip, unsigned char*& op, const Bounds& b) {
    const unsigned token = *ip++;
    std::size_t literals = LiteralLength(token);
    if (literals == kLengthContinues && !AddLengthExtension(ip, b.iend, literals)) return false;
    if (literals > static_cast<std::size_t>(b.iend - ip) || literals > static_cast<std::size_t>(b.oend - op))
        return false;
    std::memcpy(op, ip, literals);
    op += literals;
    ip += literals;
    if (literals != 0 && ip == b.iend) return false;  // the last sequence: literals only

    if (b.iend - ip < 2) return false;
    const std::size_t offset = ReadOffset(ip);
    ip += 2;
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
    while (FastSequences(ip, op, bounds) && ip < bounds.iend && CarefulSequence(ip, op, bounds)) {
    }
    return static_cast<uint16_t>(op - out);
}
