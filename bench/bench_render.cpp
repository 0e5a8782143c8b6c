// Benchmarks of the renderer and the picture path.
//
// Two floors to measure the real work against:
//   BM_ScreenFillBound  writing all four planes of a full screen once per flag of the
//                       catalogue (61 x 4 memsets of 38,400 bytes): no renderer of the
//                       catalogue can write less;
//   BM_CopyBoundRGBA    one memcpy of a 640 x 480 picture of 32-bit pixels: no
//                       conversion to a person's picture can move less.
// BM_PresentRGBA is that conversion (planes -> slots -> DAC colours, PresentXRGB); it
// is meant to stay within twice BM_CopyBoundRGBA.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "device/adapter.h"
#include "device/bgi.h"
#include "device/sink_offscreen.h"
#include "engine/display.h"
#include "flags/flags.h"

namespace {

constexpr size_t kScreenPixels = 640 * 480;

void FillPlanesAtRandom() {
    std::mt19937 random(42);
    for (int plane = 0; plane < kPlaneCount; ++plane) {
        for (uint32_t i = 0; i < kVisiblePlaneBytes; ++i) adapter().planes[plane][i] = static_cast<uint8_t>(random());
    }
}

void BM_ScreenFillBound(benchmark::State& state) {
    ResetAdapter();
    for (auto _ : state) {
        for (int flag = 0; flag < kFlagCount; ++flag) {
            for (int plane = 0; plane < kPlaneCount; ++plane) {
                std::memset(adapter().planes[plane], flag & (1 << plane) ? 0xFF : 0x00, kVisiblePlaneBytes);
            }
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(state.iterations() * kFlagCount * kPlaneCount * kVisiblePlaneBytes);
}
BENCHMARK(BM_ScreenFillBound);

void BM_PresentRGBA(benchmark::State& state) {
    ResetAdapter();
    FillPlanesAtRandom();
    std::vector<uint32_t> picture(kScreenPixels);
    for (auto _ : state) {
        PresentXRGB(picture.data());
        benchmark::DoNotOptimize(picture.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kScreenPixels * sizeof(uint32_t));
}
BENCHMARK(BM_PresentRGBA);

void BM_CopyBoundRGBA(benchmark::State& state) {
    std::vector<uint32_t> source(kScreenPixels, 0x00AA5500), picture(kScreenPixels);
    for (auto _ : state) {
        std::memcpy(picture.data(), source.data(), kScreenPixels * sizeof(uint32_t));
        benchmark::DoNotOptimize(picture.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kScreenPixels * sizeof(uint32_t));
}
BENCHMARK(BM_CopyBoundRGBA);

// --- The renderer over the catalogue --------------------------------------------------

// Every flag of the catalogue painted once with DisplayFlag, picture flags included, in
// graphics mode on the off-screen sink: the same work as BM_ScreenFillBound, done for real.
void BM_RenderCatalogue(benchmark::State& state) {
    UseSink(OffscreenSink());
    registerbgidriver(&EGAVGA_driver);
    int driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "");
    if (graphresult() != grOk) state.SkipWithError("graphics mode did not start");
    for (auto _ : state) {
        for (int i = 0; PRIDE_FLAGS[i] != nullptr; ++i) DisplayFlag(PRIDE_FLAGS[i]);
        benchmark::ClobberMemory();
    }
    closegraph();
    UseSink(nullptr);
}
BENCHMARK(BM_RenderCatalogue);

}  // namespace
