// The 3D engine on one core, at the dialogue window's face size (224 x 221,
// RGB555), in processor time: a sample face, frame by frame and with its
// mouth moving, in frames per second: at least 2,000 (3,900-6,600
// measured; the dialogue needs 500); a textured sphere of 3200 triangles,
// at least 250 (680); and the affine span filler on a view-wide map, in
// bytes per second beside a memcpy of the same bytes: at least 0.005 x
// (0.017).
#include <benchmark/benchmark.h>
#include <compat/bytes.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "faces3d/datafiles.h"
#include "faces3d/engine.h"
#include "faces3d/generator.h"
#include "faces3d/morph.h"
#include "faces3d/visage.h"
#include "mkdata/faces.h"
#include "ratio.h"

using namespace faces3d;
using faces3d::kFaceCodeSize;

namespace {

// Every scene and face here draws into a view of this size; the span filler's bytes are counted
// over (kW - 1) x (kH - 1) pixels of two bytes, 223 x 220 x 2 = 98,120 a frame.
constexpr int kW = 224, kH = 221;

// A sphere of `rings` x `segments` quads split in triangles, wound to face
// outward-looking viewers, textured with map 0.
std::string Sphere(const char* name, int rings, int segments, int radius) {
  std::string t = std::string(">") + name + "\n";
  auto vertex = [&](int r, int s) {
    // Ring 0 sits at the top pole (y = radius) and ring `rings` at the bottom (y = -radius);
    // coordinates are truncated to int.
    const double th = M_PI * r / rings, ph = 2 * M_PI * s / segments;
    return std::to_string(int(radius * std::sin(th) * std::cos(ph))) + " " +
           std::to_string(int(radius * std::cos(th))) + " " +
           std::to_string(int(radius * std::sin(th) * std::sin(ph))) + " 0\n";
  };
  // Each ring has segments + 1 vertices: the last repeats the first's position but carries u =
  // 255, so the texture does not jump back to 0 across the seam; 40 x 40 gives 41 x 41 = 1,681
  // vertices.
  t += std::to_string((rings + 1) * (segments + 1)) + "\n";
  for (int r = 0; r <= rings; ++r)
    for (int s = 0; s <= segments; ++s) t += vertex(r, s);
  // Two triangles per quad: 2 x 40 x 40 = 3,200 for the sphere benchmarked, the count its label
  // shows.
  t += std::to_string(2 * rings * segments) + "\n";
  auto id = [&](int r, int s) { return r * (segments + 1) + s; };
  auto uv = [&](int r, int s) {
    // Texture coordinates span 0-255 by integer division: segment 20 of 40 gives u = 20 x 255 / 40
    // = 127.
    return std::to_string(s * 255 / segments) + " " + std::to_string(r * 255 / rings);
  };
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      // Corners a and d are on ring r, b and c on ring r + 1; the triangles a-c-b and a-d-c share
      // the diagonal a-c and keep one winding.
      const int a = id(r, s), b = id(r + 1, s), c = id(r + 1, s + 1), d = id(r, s + 1);
      t += "4 0 " + std::to_string(a) + " " + uv(r, s) + " " + std::to_string(c) + " " + uv(r + 1, s + 1) +
           " " + std::to_string(b) + " " + uv(r + 1, s) + "\n";
      t += "4 0 " + std::to_string(a) + " " + uv(r, s) + " " + std::to_string(d) + " " + uv(r, s + 1) + " " +
           std::to_string(c) + " " + uv(r + 1, s + 1) + "\n";
    }
  return t + "$x_peau\n>\n";
}

// Writes over map 0 after _checkmap in Scene: 65,536 one-byte texels, then 2,048 little-endian
// 16-bit values in the 4,096 bytes after them.
void FillTexture() {
  uint8_t* p = _mapp[0].pixels;
  for (int i = 0; i < 65536; ++i) p[i] = uint8_t((i >> 3) ^ (i >> 11));
  for (int i = 0; i < 8 * 256; ++i) compat::store_le16(p + 65536 + 2 * i, uint16_t(i * 97));
}

struct Scene {
  std::vector<uint8_t> pixels = std::vector<uint8_t>(size_t(kW) * kH * 2);
  Observer obs{};
  // The steps run in this order: the engine, the mesh, one object of it at depth z << 14 (260
  // gives 4,259,840), the maps, the texture, then the observer centred at (111, 109) writing rows
  // of 2 x kW = 448 bytes into `pixels`.
  Scene(const std::string& mesh, int32_t z) {
    _ini3d(nullptr, 2);
    _loadmob2("", "", 0, mesh.c_str());
    _addobjet(_mob[0].name, 1, 0, 0, z << 14, 0, 0, 0);
    _checkmap("");
    FillTexture();
    _iniobs(&obs, 0, kW / 2 - 1, kH / 2 - 1, pixels.data(), 2 * kW, 0);
    obs.rot[0] = {0, 0};
  }
  // Each benchmark builds one Scene, and this frees the engine's state when it ends.
  ~Scene() { _desalloc3d(); }
};

// Frames per second of processor time.
void Rate(benchmark::State& state) {
  // kIsRate divides the iteration count by the benchmark's measured time, which Google Benchmark
  // takes as processor time unless told otherwise, giving frames per second.
  state.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_FaceSizeSphere(benchmark::State& state) {
  Scene s(Sphere("boule+", 40, 40, 100), 260);
  for (auto _ : state) {
    _image3d(&s.obs);
    benchmark::ClobberMemory();
  }
  Rate(state);
  state.SetLabel(std::to_string(2 * 40 * 40) + " triangles");
}

// One affine map over the whole view: nearly all the time is spent filling spans.
void BM_AffineFiller(benchmark::State& state) {
  // A square with corners at plus or minus 300, split into two triangles whose texture coordinates
  // reach from 0 to 255, set at depth 100 so that it covers the view.
  Scene s(
      ">mur+\n4\n-300 -300 0 0\n300 -300 0 0\n300 300 0 0\n-300 300 0 0\n2\n"
      "4 0 0 0 255 1 255 255 2 255 0\n4 0 0 0 255 2 255 0 3 0 0\n$x_peau\n>\n",
      100);
  for (auto _ : state) {
    _image3d(&s.obs);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(kW - 1) * (kH - 1) * 2 * state.iterations());
}

// The same bytes copied.
void BM_AffineFiller_memcpy(benchmark::State& state) {
  const size_t bytes = size_t(kW - 1) * (kH - 1) * 2;
  std::vector<uint8_t> a(bytes, 1), b(bytes);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), bytes);
    benchmark::DoNotOptimize(b.data());
  }
  state.SetBytesProcessed(int64_t(bytes) * state.iterations());
}

// The sample data of one face, written once into a temporary folder.
std::string FaceData() {
  // Built on the first call only: later calls in the same process return the same folder without
  // writing again.
  static const std::string dir = [] {
    const std::string d = (std::filesystem::temp_directory_path() / "bench_faces3d").string();
    std::filesystem::create_directories(d);
    auto put = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
      std::ofstream(d + "/" + name, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    };
    using namespace mkdata::faces;
    put(HeadModelName(0), EncodeHeadModel(HeadModelOf(0)));
    faces3d::MagnetText magnets[faces3d::kMagnets];
    MagnetsOf(0, magnets);
    const std::string text = FormatMagnetFile(magnets);
    put("homme2.2ml", std::vector<uint8_t>(text.begin(), text.end()));
    put("arab_h.bmp", images::EncodeBMP(FaceTexture(4, 0)));
    put("chvnoir.bmp", images::EncodeBMP(HairTexture(2)));
    const std::string cfg = "zbrouillard 2048\r\n", scn = ">visage+\r\n0 0 0\r\n0 0\r\n";
    put("arab_h.cfg", std::vector<uint8_t>(cfg.begin(), cfg.end()));
    put("arab_h.scn", std::vector<uint8_t>(scn.begin(), scn.end()));
    return d;
  }();
  return dir;
}

void FaceFrames(benchmark::State& state, bool talking) {
  SetDataFolder(FaceData().c_str());
  std::vector<uint16_t> pixels(size_t(kW) * kH + kW);
  uint8_t colours[1024];
  Cvisage_init(kW, kH, pixels.data(), colours, 1);
  uint8_t code[kFaceCodeSize] = {4, 0, 0, 5};
  int32_t field = 0;
  for (int i = 0; i < 60; ++i) addop(code, 2, &field);
  // A nonzero result means the face could not be built; the benchmark then stops with an error
  // rather than timing empty frames.
  if (Cvisage_GenMob(code, "arab_h.bmp", "chvnoir.bmp") != 0) {
    state.SkipWithError("the face does not build");
    return;
  }
  if (talking) InitDataMorph(0);
  int tick = 0;
  for (auto _ : state) {
    // A new mouth movement starts every third frame, its target alternating: tick 0 becomes 1 and
    // 1 / 3 = 0 gives 0.1; tick 3 becomes 4 and 4 / 3 = 1 gives -0.8; tick 6 becomes 7 and 7 / 3 =
    // 2 gives 0.1 again.
    if (talking && tick++ % 3 == 0) InitMorph(8, 0, (tick / 3) % 2 ? -0.8f : 0.1f, 0, 3);
    if (talking) Morphing();
    Cvisage_NewFrame(0);
    benchmark::ClobberMemory();
  }
  Rate(state);
  // The morph data opened by InitDataMorph is closed only on the talking path, before the face
  // itself is freed.
  if (talking) CloseDataMorph();
  Cvisage_fin();
}

void BM_Face(benchmark::State& state) { FaceFrames(state, false); }
void BM_FaceTalking(benchmark::State& state) { FaceFrames(state, true); }

}  // namespace

BENCHMARK(BM_Face)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FaceTalking)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FaceSizeSphere)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AffineFiller)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AffineFiller_memcpy)->Unit(benchmark::kMicrosecond);
// These goals read the frames_per_second counter, which only Rate sets, so each of these three
// benchmarks must call it.
KV_GOAL("BM_Face", "frames_per_second", kv::bench::Faster, 2000);
KV_GOAL("BM_FaceTalking", "frames_per_second", kv::bench::Faster, 2000);
KV_GOAL("BM_FaceSizeSphere", "frames_per_second", kv::bench::Faster, 250);
KV_RATIO("BM_AffineFiller", "BM_AffineFiller_memcpy", kv::bench::Faster, 0.005);
