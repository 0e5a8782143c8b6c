// Decoder for one stored picture plane: an LZ4 legacy frame holding one block.
#pragma once

#include <cstdint>

// Decodes the first block of the legacy frame at `in` into `out` and returns the number
// of bytes written, modulo 65,536. A block size field of 65,536 or more writes nothing and
// returns 0. Bounded: it reads nothing past the block its size field gives, and writes
// nothing outside out[0, out_capacity); on malformed data it stops early and returns what
// it wrote.
uint16_t LZ4_Decompress(const unsigned char* in, unsigned char* out, uint32_t out_capacity);
