// Frame decoders: RVF6 intra and inter 512 x 408 frames per second on one
// core (goal: 1,000 or more; 1,600-2,400 measured), each beside
// libjpeg-turbo decoding a baseline JPEG (4:4:4, to RGB565) of the key
// frame's picture at the quality whose PSNR comes nearest the key frame's
// (goal: as fast or faster).  UBB2 frames per second at each of its widths
// (goal: 5,000 or more; 24,000-78,000 measured, where a demo plays 12.5).
// Each run's label gives the frame's bytes and its PSNR.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <jpeglib.h>

#include <cmath>
#include <vector>

#include "ratio.h"
#include "rvfenc/rvfenc.h"
#include "vorn/gl_codecs.h"

namespace {

// kW and kH fix every picture and buffer at the RVF6 frame size; kQuality goes only to the RVF6
// encoder, since the JPEG quality is chosen in clip().
constexpr int kW = RVF6_WIDTH, kH = RVF6_HEIGHT, kQuality = 75;

// Draws a synthetic frame that moves with t: the columns shift through sx = x + 5t, and a disc of
// radius 40 (1600 = 40 squared) is centred at (120 + 11t, 150 + 3t); the same offsets reappear in
// the vectors that clip() passes to enc.inter.
rvfenc::Picture scene(int t) {
  rvfenc::Picture p(kW * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const int sx = x + 5 * t;
      rvfenc::Rgb c{static_cast<uint8_t>(60 + y / 3), static_cast<uint8_t>(100 + 60 * std::sin(sx * 0.03)),
                    static_cast<uint8_t>(220 - y / 3)};
      // Each later test overwrites the colour, so the disc and the block pattern in the top 120
      // rows lie over the band below the sine boundary.
      if (y > 250 + 30 * std::sin(sx * 0.02)) c = {static_cast<uint8_t>(50 + (sx * 7 + y * 3) % 40), 140, 60};
      const int cx = 120 + 11 * t, cy = 150 + 3 * t;
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < 1600) c = {220, 200, 40};
      if ((x / 24 + y / 24) % 9 == 0 && y < 120) c = {240, 240, 240};
      p[y * kW + x] = c;
    }
  return p;
}

// PSNR of an RGB565 picture against the original, on 8-bit channels.
double psnr(const std::vector<uint16_t>& px, const rvfenc::Picture& original) {
  double err = 0;
  for (size_t i = 0; i < px.size(); ++i) {
    // Widens the 5/6/5-bit channels to 8 bits by repeating their top bits, so full scale stays
    // full scale: r = 31 gives 248 | 7 = 255, and g = 63 gives 252 | 3 = 255.
    const uint32_t p = px[i], r = p >> 11, g = (p >> 5) & 63, b = p & 31;
    const double d[3] = {double((r << 3) | (r >> 2)) - original[i].r, double((g << 2) | (g >> 4)) - original[i].g,
                         double((b << 3) | (b >> 2)) - original[i].b};
    err += d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  }
  // The mean squared error runs over all three channels of every pixel; identical pictures make it
  // 0 and the result infinite.
  return 10 * std::log10(255.0 * 255.0 / (err / (3.0 * double(px.size()))));
}

std::vector<uint8_t> encode_jpeg(const rvfenc::Picture& picture, int quality) {
  jpeg_compress_struct ci;
  jpeg_error_mgr err;
  ci.err = jpeg_std_error(&err);
  jpeg_create_compress(&ci);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&ci, &out, &size);
  ci.image_width = kW;
  ci.image_height = kH;
  ci.input_components = 3;
  ci.in_color_space = JCS_RGB;
  jpeg_set_defaults(&ci);
  // Passing TRUE keeps the quantisation tables within baseline limits.
  jpeg_set_quality(&ci, quality, TRUE);
  // Setting every sampling factor to 1 gives 4:4:4 with no chroma subsampling; this must follow
  // jpeg_set_defaults, which would otherwise reset the factors.
  for (int i = 0; i < 3; ++i) ci.comp_info[i].h_samp_factor = ci.comp_info[i].v_samp_factor = 1;
  jpeg_start_compress(&ci, TRUE);
  std::vector<uint8_t> row(kW * 3);
  while (ci.next_scanline < ci.image_height) {
    for (int x = 0; x < kW; ++x) {
      const auto& px = picture[ci.next_scanline * kW + x];
      row[3 * x] = px.r, row[3 * x + 1] = px.g, row[3 * x + 2] = px.b;
    }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&ci, &r, 1);
  }
  jpeg_finish_compress(&ci);
  // The buffer that jpeg_mem_dest allocated is copied into the vector and then freed.
  std::vector<uint8_t> jpeg(out, out + size);
  jpeg_destroy_compress(&ci);
  std::free(out);
  return jpeg;
}

// out must hold kW * kH pixels; each RGB565 scanline is written straight into its row, two bytes
// per pixel, with the fast integer IDCT.
void decode_jpeg(const std::vector<uint8_t>& jpeg, std::vector<uint16_t>& out) {
  jpeg_decompress_struct di;
  jpeg_error_mgr err;
  di.err = jpeg_std_error(&err);
  jpeg_create_decompress(&di);
  jpeg_mem_src(&di, jpeg.data(), jpeg.size());
  jpeg_read_header(&di, TRUE);
  di.out_color_space = JCS_RGB565;
  di.dither_mode = JDITHER_NONE;  // RVF6 does not dither either
  di.dct_method = JDCT_IFAST;
  jpeg_start_decompress(&di);
  while (di.output_scanline < di.output_height) {
    JSAMPROW r = reinterpret_cast<JSAMPROW>(out.data() + di.output_scanline * kW);
    jpeg_read_scanlines(&di, &r, 1);
  }
  jpeg_finish_decompress(&di);
  jpeg_destroy_decompress(&di);
}

struct Clip {
  std::vector<uint8_t> intra, inter;
  std::vector<uint16_t> ref;  // the picture the inter frame refers to
  double psnr = 0;            // of the key frame
  std::vector<uint8_t> jpeg;  // the same picture at the quality of the nearest PSNR
  int jpeg_quality = 0;
  double jpeg_psnr = 0;
};

const Clip& clip() {
  // The static initialiser runs once, on first use, so the 100 JPEG encodes stay outside every
  // timed loop.
  static Clip c = [] {
    Clip c;
    rvfenc::Rvf6Encoder enc(kQuality);
    const auto first = scene(0);
    c.intra = enc.intra(first);
    // The inter frame's reference is the encoder's own reconstruction, the picture a decoder holds
    // after the key frame.
    c.ref = enc.decoded();
    c.inter = enc.inter(scene(1), {{5, 0}, {-11, -3}});
    RVF6_Init_All_16();
    std::vector<uint16_t> px(kW * kH), zero(kW * kH);
    // The key frame is decoded against an all-zero reference only to measure its PSNR.
    RVF6_Decompression(c.intra.data(), static_cast<uint32_t>(c.intra.size()), zero.data(), px.data(), nullptr);
    c.psnr = psnr(px, first);
    // Tries every quality and keeps the one whose PSNR is nearest the key frame's; the first
    // quality is always taken, and on a tie the lower quality stays because the comparison is
    // strict.
    for (int q = 1; q <= 100; ++q) {
      auto jpeg = encode_jpeg(first, q);
      decode_jpeg(jpeg, px);
      const double p = psnr(px, first);
      if (c.jpeg.empty() || std::fabs(p - c.psnr) < std::fabs(c.jpeg_psnr - c.psnr)) {
        c.jpeg = std::move(jpeg);
        c.jpeg_quality = q;
        c.jpeg_psnr = p;
      }
    }
    return c;
  }();
  return c;
}

std::string Label(size_t bytes, double psnr) {
  char s[64];
  std::snprintf(s, sizeof s, "%zu bytes, PSNR %.1f dB", bytes, psnr);
  return s;
}

// Both RVF6 runs decode against c.ref into the same dst; DoNotOptimize keeps the writes.
void run_rvf6(benchmark::State& state, const std::vector<uint8_t>& frame) {
  RVF6_Init_All_16();
  const Clip& c = clip();
  std::vector<uint16_t> dst(kW * kH);
  for (auto _ : state) {
    RVF6_Decompression(frame.data(), static_cast<uint32_t>(frame.size()), c.ref.data(), dst.data(), nullptr);
    benchmark::DoNotOptimize(dst.data());
  }
  // The items rate is what the ratio against BM_LibjpegPeer compares, and the fps counter
  // (iterations per second, via kIsRate) is what KV_GOAL checks.
  state.SetItemsProcessed(state.iterations());
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetLabel(Label(frame.size(), c.psnr));
}

void BM_Rvf6Intra(benchmark::State& state) { run_rvf6(state, clip().intra); }
void BM_Rvf6Inter(benchmark::State& state) { run_rvf6(state, clip().inter); }
BENCHMARK(BM_Rvf6Intra)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Rvf6Inter)->Unit(benchmark::kMicrosecond);

void BM_LibjpegPeer(benchmark::State& state) {
  const Clip& c = clip();
  std::vector<uint16_t> out(kW * kH);
  for (auto _ : state) decode_jpeg(c.jpeg, out);
  // The same items rate as the RVF6 runs, so the ratio compares frames per second.
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(Label(c.jpeg.size(), c.jpeg_psnr) + ", quality " + std::to_string(c.jpeg_quality));
}
BENCHMARK(BM_LibjpegPeer)->Unit(benchmark::kMicrosecond);

void BM_Ubb2(benchmark::State& state) {
  // h is three quarters of w: 320 gives 240, 500 gives 375 and 640 gives 480.
  const int w = static_cast<int>(state.range(0)), h = w * 3 / 4;
  std::vector<uint8_t> a(static_cast<size_t>(w) * h), b(a.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      a[y * w + x] = static_cast<uint8_t>(((x / 16) + (y / 12)) % 7 + 16 + (x * y) % 3);
      // b is a, shifted three columns with wrap-around; below, a rectangle covering rows h/3 to
      // h/2 and columns w/4 to w/2 is filled with x ^ y.
      b[y * w + x] = a[y * w + ((x + 3) % w)];
    }
  for (int y = h / 3; y < h / 2; ++y)
    for (int x = w / 4; x < w / 2; ++x) b[y * w + x] = static_cast<uint8_t>(x ^ y);
  const auto payload = rvfenc::encode_ubb2(a.data(), b.data(), w, h);
  // Both buffers have h + 4 rows, and the decoder is given pointers one row in, which leaves one
  // spare row above the picture and three below it.
  std::vector<uint8_t> ref(static_cast<size_t>(w) * (h + 4)), dst(ref.size());
  std::copy(a.begin(), a.end(), ref.begin() + w);
  for (auto _ : state) {
    dcpt_ubb_frame(payload.data(), static_cast<uint32_t>(payload.size()), ref.data() + w, dst.data() + w, w, h);
    benchmark::DoNotOptimize(dst.data());
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetLabel(std::to_string(payload.size()) + " bytes");
}
BENCHMARK(BM_Ubb2)->Arg(320)->Arg(500)->Arg(640)->Unit(benchmark::kMicrosecond);

}  // namespace

// The ratio goals need RVF6 at least as fast as the libjpeg decode; the fps goals set absolute
// floors.
KV_RATIO("BM_Rvf6Intra", "BM_LibjpegPeer", kv::bench::Faster, 1.0);
KV_RATIO("BM_Rvf6Inter", "BM_LibjpegPeer", kv::bench::Faster, 1.0);
KV_GOAL("BM_Rvf6Intra", "fps", kv::bench::Faster, 1000);
KV_GOAL("BM_Rvf6Inter", "fps", kv::bench::Faster, 1000);
KV_GOAL("BM_Ubb2/320", "fps", kv::bench::Faster, 5000);
KV_GOAL("BM_Ubb2/500", "fps", kv::bench::Faster, 5000);
KV_GOAL("BM_Ubb2/640", "fps", kv::bench::Faster, 5000);
