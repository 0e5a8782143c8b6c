// libFuzzer target: arbitrary frames through the bounded LZ4 decoder (see lz4_check.h for
// how the bytes become a frame and a capacity). Address and undefined-behaviour sanitizers
// catch any read or write outside the buffers; a disagreement with liblz4 aborts.
// Built and run by run-fuzz.sh.
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/lz4_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string failure = lz4check::CheckFrame(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "lz4_fuzz: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
