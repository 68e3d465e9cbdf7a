// Mixer cost: 16 looping DirectSound buffers of different rates and formats
// mixed for 10 ms of output (441 frames at 44100 Hz) per iteration, beside
// the least mixing does: 16 stereo 16-bit sources at the output's rate
// scaled, summed and clamped.  Rates, formats and pans cost at most 2.5 x
// that (1.4-2.5 measured), and mixing runs at least 200 x faster than real
// time (390-840 measured; a player needs 20 x, 5 % of a core), in
// processor time: the device waits on the mixer only when the processor is
// short.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <compat/detail/audio.h>
#include <compat/dsound.h>

#include "ratio.h"

namespace {

// No sound card: the bench drives the mixer itself.
const bool g_null = [] { return setenv("COMPAT_AUDIO", "null", 1) == 0; }();

void BM_Mix16Buffers10ms(benchmark::State& state) {
  IDirectSound* ds = nullptr;
  DirectSoundCreate(nullptr, &ds, nullptr);
  ds->SetCooperativeLevel(nullptr, DSSCL_EXCLUSIVE);
  std::vector<IDirectSoundBuffer*> buffers;
  for (int i = 0; i < 16; ++i) {
    WORD channels = static_cast<WORD>(1 + i % 2);
    WORD bits = i % 4 == 3 ? 8 : 16;
    DWORD rate = i % 3 == 0 ? 22050 : i % 3 == 1 ? 11025 : 44100;
    WAVEFORMATEX f{WAVE_FORMAT_PCM, channels, rate, rate * channels * bits / 8,
                   static_cast<WORD>(channels * bits / 8), bits, 0};
    DSBUFFERDESC d{20, 0xE0, rate * f.nBlockAlign, 0, &f};  // one second
    IDirectSoundBuffer* b = nullptr;
    ds->CreateSoundBuffer(&d, &b, nullptr);
    void *p1, *p2;
    DWORD n1, n2;
    b->Lock(0, d.dwBufferBytes, &p1, &n1, &p2, &n2, 0);
    for (DWORD k = 0; k < n1; ++k) static_cast<uint8_t*>(p1)[k] = static_cast<uint8_t>(k * 13);
    b->Unlock(p1, n1, p2, n2);
    b->SetVolume(-300 * (i % 5));
    b->SetPan(-2000 + 250 * i);
    b->Play(0, 0, DSBPLAY_LOOPING);
    buffers.push_back(b);
  }
  std::vector<int16_t> out(441 * 2);
  for (auto _ : state) {
    compat::testing::audio_mix(out.data(), 441);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 441);
  state.counters["x_real_time"] = kv::bench::TimesRealTime(0.010);
  for (auto* b : buffers) b->Release();
  ds->Release();
  benchmark::DoNotOptimize(g_null);
}
BENCHMARK(BM_Mix16Buffers10ms);

void BM_PlainMix16Sources10ms(benchmark::State& state) {
  constexpr int kFrames = 441, kSources = 16;
  std::vector<int16_t> sources(kSources * 44100 * 2);
  for (size_t k = 0; k < sources.size(); ++k) sources[k] = static_cast<int16_t>(k * 13);
  int volumes[kSources];
  for (int i = 0; i < kSources; ++i) volumes[i] = 256 - 16 * i;
  std::vector<int32_t> sum(kFrames * 2);
  std::vector<int16_t> out(kFrames * 2);
  size_t at = 0;
  for (auto _ : state) {
    std::fill(sum.begin(), sum.end(), 0);
    for (int i = 0; i < kSources; ++i) {
      const int16_t* s = &sources[(static_cast<size_t>(i) * 44100 + at) * 2];
      for (int k = 0; k < kFrames * 2; ++k) sum[k] += (s[k] * volumes[i]) >> 8;
    }
    for (int k = 0; k < kFrames * 2; ++k) out[k] = static_cast<int16_t>(std::clamp(sum[k], -32768, 32767));
    benchmark::DoNotOptimize(out.data());
    at = (at + kFrames) % (44100 - kFrames);
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_PlainMix16Sources10ms);

}  // namespace

KV_RATIO("BM_Mix16Buffers10ms", "BM_PlainMix16Sources10ms", kv::bench::Slower, 2.5);
KV_GOAL("BM_Mix16Buffers10ms", "x_real_time", kv::bench::Faster, 200);
