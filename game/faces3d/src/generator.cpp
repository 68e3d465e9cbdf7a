// The random face generator: face codes and the mesh text of their heads.
#include "faces3d/generator.h"

#include <compat/bytes.h>
#include <compat/crt.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "faces3d/datafiles.h"

namespace faces3d {

namespace {

// Builds and reads the binary head-model and ethnic-table records, draws a random face code, and
// turns a face code back into mesh text. V_OpGen decodes only the feature part of the head model
// for the given sex and one ethnic group. It draws a weighted alternative per draw and packs 3-bit
// translation and scale choices after a 4-byte header. V_MobGen decodes the same model with one
// vertex set and unpacks those choices through getop. It copies them to mirror features, displaces
// and scales the vertices, and appends mesh text. addop and getop advance a shared field counter,
// so both functions must walk head->coded in the same order.
constexpr size_t kFeatureBytes = 152;
// Size of the features-only prefix: every Feature record followed by the coded list at two bytes
// per entry; DecodeHeadModel needs at least this many bytes when features_only is set.
constexpr size_t kHeaderBytes = kFeatures * kFeatureBytes + 2 * kCodedFeatures;  // 2300
// Bytes per stored vertex in one variation set, matching what EncodeHeadModel writes for each
// HeadVertex.
constexpr size_t kVertexBytes = 14;

// Any nonzero sex maps to 1, so the result can index two-entry tables such as kHeadVertices.
int SexIndex(int sex) { return sex ? 1 : 0; }

// Field order must match WriteFeature exactly; nothing is range-checked here, CheckFeatures does
// that after the whole header is read.
void ReadFeature(compat::ByteReader& r, Feature& f) {
  f.ref = r.i16();
  f.mirror = r.i16();
  // Seven three-axis arrays, read in this fixed order.
  for (int16_t* a : {f.tmin, f.tmax, f.smin, f.smax, f.tchoice, f.schoice, f.pivot})
    for (int k = 0; k < 3; ++k) a[k] = r.i16();
  f.count = r.i16();
  for (int16_t& v : f.vertex) v = r.i16();
  for (int16_t& l : f.level) l = r.i16();
}

void WriteFeature(compat::ByteWriter& w, const Feature& f) {
  w.i16(f.ref);
  w.i16(f.mirror);
  for (const int16_t* a : {f.tmin, f.tmax, f.smin, f.smax, f.tchoice, f.schoice, f.pivot})
    for (int k = 0; k < 3; ++k) w.i16(a[k]);
  w.i16(f.count);
  for (int16_t v : f.vertex) w.i16(v);
  for (int16_t l : f.level) w.i16(l);
}

// Valid feature indices are 0 to kFeatures - 1.
bool FeatureNumber(int32_t n) { return n >= 0 && n < kFeatures; }

// Rejects a mirror that is neither -1 nor a feature index, a count outside 0..kMaxInfluenced, an
// influenced vertex outside 0..vertices-1, or a coded entry that is not a feature index. Passing
// these checks keeps the later features[c] and verts[vertex[i]] lookups in range.
bool CheckFeatures(const HeadModel& m, int vertices) {
  for (const Feature& f : m.features) {
    if (f.mirror != -1 && !FeatureNumber(f.mirror)) return false;
    if (f.count < 0 || f.count > kMaxInfluenced) return false;
    for (int i = 0; i < f.count; ++i)
      if (f.vertex[i] < 0 || f.vertex[i] >= vertices) return false;
  }
  for (int16_t c : m.coded)
    if (!FeatureNumber(c)) return false;
  return true;
}

}  // namespace

const char* HeadModelName(int sex) { return SexIndex(sex) ? "femme.msh" : "homme.msh"; }
const char* EthnicTableName(int sex) { return SexIndex(sex) ? "ethnif.etd" : "ethnih.etd"; }

// Writes features, the coded list, four int16 per polygon, then every vertex of every set; this is
// the layout DecodeHeadModel reads.
std::vector<uint8_t> EncodeHeadModel(const HeadModel& m) {
  compat::ByteWriter w;
  for (const Feature& f : m.features) WriteFeature(w, f);
  for (int16_t c : m.coded) w.i16(c);
  for (const auto& p : m.polygons)
    for (int16_t v : p) w.i16(v);
  for (const auto& set : m.sets)
    for (const HeadVertex& v : set) {
      w.i16(v.x), w.i16(v.y), w.i16(v.z);
      w.u8(v.u), w.u8(v.v);
      for (int16_t x : v.work) w.i16(x);
    }
  return w.take();
}

bool DecodeHeadModel(const uint8_t* data, size_t size, int sex, bool features_only, int variation,
                     HeadModel* out) {
  const int s = SexIndex(sex);
  const int P = kHeadVertices[s], V = kHeadPolygons[s];
  // The full file is header + 8 bytes per polygon + 14 bytes per vertex for each of kVariations
  // sets, even when only one set is kept.
  const size_t whole = kHeaderBytes + 8 * size_t(V) + kVariations * kVertexBytes * size_t(P);
  // Checking the size up front keeps the reader from running short on a valid-looking file; r.ok()
  // is still checked at the end.
  if (size < (features_only ? kHeaderBytes : whole)) return false;
  compat::ByteReader r(data, size);
  for (Feature& f : out->features) ReadFeature(r, f);
  for (int16_t& c : out->coded) c = r.i16();
  if (!CheckFeatures(*out, P)) return false;
  // Cleared so a features-only result carries no mesh from an earlier decode; on a later failure
  // out stays partly filled.
  out->polygons.clear();
  out->sets.clear();
  if (features_only) return r.ok();
  // -1 keeps every set; 0..kVariations-1 keeps only that one.
  if (variation < -1 || variation >= kVariations) return false;
  out->polygons.resize(size_t(V));
  for (auto& p : out->polygons) {
    for (int16_t& v : p) v = r.i16();
    // The first three entries are vertex indices; the fourth must be 0 or 1 and is later printed
    // as the polygon's second field.
    for (int k = 0; k < 3; ++k)
      if (p[k] < 0 || p[k] >= P) return false;
    if (p[3] != 0 && p[3] != 1) return false;
  }
  for (int set = 0; set < kVariations; ++set) {
    // Unwanted sets are skipped byte for byte so the reader stays aligned on the next set.
    if (variation >= 0 && set != variation) {
      r.skip(kVertexBytes * size_t(P));
      continue;
    }
    std::vector<HeadVertex> verts(static_cast<size_t>(P));
    for (HeadVertex& v : verts) {
      v.x = r.i16(), v.y = r.i16(), v.z = r.i16();
      v.u = r.u8(), v.v = r.u8();
      for (int16_t& x : v.work) x = r.i16();
    }
    // Sets are appended in file order, so with variation >= 0 the chosen set is sets[0].
    out->sets.push_back(std::move(verts));
  }
  return r.ok();
}

std::vector<uint8_t> EncodeEthnicTable(const std::vector<EthnicGroup>& groups) {
  compat::ByteWriter w;
  for (const EthnicGroup& g : groups)
    for (const auto& draw : g.draw)
      for (const EthnicAlternative& a : draw) {
        w.i16(a.feature);
        w.i16(a.weight);
        w.bytes(a.trans, 3);
        w.bytes(a.scale, 3);
      }
  return w.take();
}

// Groups are fixed-size records of kEthnicGroupBytes; group 2, for example, needs size >= 3 *
// kEthnicGroupBytes. The reader is bounded to that one record.
bool DecodeEthnicGroup(const uint8_t* data, size_t size, int group, EthnicGroup* out) {
  if (group < 0 || kEthnicGroupBytes * size_t(group + 1) > size) return false;
  compat::ByteReader r(data + kEthnicGroupBytes * size_t(group), kEthnicGroupBytes);
  for (auto& draw : out->draw)
    for (EthnicAlternative& a : draw) {
      a.feature = r.i16();
      a.weight = r.i16();
      r.bytes(a.trans, 3);
      r.bytes(a.scale, 3);
      // Checked because V_OpGen indexes choice[a.feature] directly.
      if (!FeatureNumber(a.feature)) return false;
    }
  return r.ok();
}

}  // namespace faces3d

using namespace faces3d;

// For a 15-bit rt_rand value r this gives floor(r * n / 32768), so 0..n-1; with n = 100 and r =
// 16384 it gives 50. The 64-bit product keeps r * n from overflowing.
int32_t random_z(int32_t n) { return static_cast<int32_t>((int64_t{compat::rt_rand()} * n) >> 15); }

// Field k takes bits 3k..3k+2 of the bitstream that starts at byte 4, low bit first. Value 5 in
// field 3 sets bits 9 and 11, which are bits 1 and 3 of code[5]. Bits are only ORed in, so code
// must start zeroed. Bits past the buffer are dropped.
void addop(uint8_t* code, int32_t value, int32_t* field) {
  const int32_t bit = 3 * *field;
  for (int k = 0; k < 3; ++k) {
    const int32_t b = bit + k;
    if (b < 8 * (kFaceCodeSize - 4) && ((value >> k) & 1)) code[4 + b / 8] |= uint8_t(1 << (b % 8));
  }
  ++*field;
}

// Inverse of addop over the same bit positions; bits past the buffer read as 0.
void getop(const uint8_t* code, int32_t* value, int32_t* field) {
  const int32_t bit = 3 * *field;
  int32_t v = 0;
  for (int k = 0; k < 3; ++k) {
    const int32_t b = bit + k;
    if (b < 8 * (kFaceCodeSize - 4) && ((code[4 + b / 8] >> (b % 8)) & 1)) v |= 1 << k;
  }
  *value = v;
  ++*field;
}

// Returns -2 when a file cannot be read or decoded, -1 when the head cannot be allocated, and 1 on
// success with kFaceCodeSize bytes written to code.
int32_t V_OpGen(int32_t sex, int32_t age_bit, int32_t ethnic_group, int32_t variation, uint8_t* code) {
  std::vector<uint8_t> model, table;
  if (!ReadDataFile(HeadModelName(sex), &model) || !ReadDataFile(EthnicTableName(sex), &table)) return -2;
  HeadModel* head = new (std::nothrow) HeadModel;
  if (!head) return -1;
  EthnicGroup group;
  const bool ok = DecodeHeadModel(model.data(), model.size(), sex, true, 0, head) &&
                  DecodeEthnicGroup(table.data(), table.size(), ethnic_group, &group);
  if (!ok) {
    delete head;
    return -2;
  }
  // -1 marks an axis that no draw set; such axes are encoded as the middle value 2.
  int16_t choice[kFeatures][6];  // translation then scale, per axis
  for (auto& c : choice) std::fill(c, c + 6, int16_t{-1});
  // Each draw rolls 0..99 and walks cumulative weights, taking the first alternative whose range
  // lo..hi-1 holds the roll. With weights 30, 50, 20 and roll 45, the second alternative wins. If
  // the weights sum below 100, high rolls pick nothing.
  for (const auto& draw : group.draw) {
    const int32_t r = random_z(100);
    int32_t lo = 0, hi = 0;
    for (const EthnicAlternative& a : draw) {
      hi += a.weight;
      if (lo <= r && r < hi) {
        for (int m = 0; m < 3; ++m) {
          // An entry of 255 leaves that axis unchosen.
          if (a.trans[m] != 255)
            choice[a.feature][m] = int16_t(std::clamp(a.trans[m] + 1 - random_z(3), 0, 4));
          if (a.scale[m] != 255)
            choice[a.feature][3 + m] = int16_t(std::clamp(a.scale[m] + 1 - random_z(3), 0, 4));
        }
        break;
      }
      lo += a.weight;
    }
  }
  // The first four bytes hold the header; the zero fill is needed because addop only ORs bits.
  uint8_t out[kFaceCodeSize] = {};
  out[0] = uint8_t(ethnic_group), out[1] = uint8_t(sex), out[2] = uint8_t(age_bit),
  out[3] = uint8_t(variation);
  int32_t field = 0;
  // Order is coded feature, then axis, then translation before scale; V_MobGen's getop calls must
  // follow the same order.
  for (int16_t f : head->coded)
    for (int m = 0; m < 3; ++m) {
      addop(out, choice[f][m] < 0 ? 2 : choice[f][m], &field);
      addop(out, choice[f][3 + m] < 0 ? 2 : choice[f][3 + m], &field);
    }
  // code is written only on success, so a failed call leaves it untouched.
  std::memcpy(code, out, kFaceCodeSize);
  delete head;
  return 1;
}

namespace {

// Appends to a text of kMobBufSize bytes, never past its end.
class TextOut {
 public:
  // Appends after the existing NUL-terminated contents, so text must already be a valid string.
  explicit TextOut(char* text) : text_(text), len_(std::strlen(text)) {}
  template <typename... A>
  void Put(const char* format, A... args) {
    // Once the buffer is full, every later Put writes nothing.
    if (len_ + 1 >= kMobBufSize) return;
    const int n = std::snprintf(text_ + len_, kMobBufSize - len_, format, args...);
    // snprintf returns the length it would have written, so len_ is clamped to the last byte after
    // a truncated write.
    if (n > 0) len_ = std::min(len_ + size_t(n), kMobBufSize - 1);
  }

 private:
  char* text_;
  size_t len_;
};

// Clamping first saturates out-of-range floats instead of converting them out of range.
int16_t ToShort(float v) { return int16_t(std::clamp(v, -32768.0f, 32767.0f)); }

}  // namespace

// Returns -2 when the model cannot be read or decoded, including code[3] >= kVariations; returns
// -1 on allocation failure and 1 on success. code[1] selects the model and code[3] the vertex set,
// which lands in sets[0].
int32_t V_MobGen(const uint8_t* code, const char* object, const char* /*scene*/, const char* face_texture,
                 const char* hair_texture, char* text) {
  const int sex = code[1];
  std::vector<uint8_t> file;
  if (!ReadDataFile(HeadModelName(sex), &file)) return -2;
  HeadModel* head = new (std::nothrow) HeadModel;
  if (!head) return -1;
  if (!DecodeHeadModel(file.data(), file.size(), sex, false, code[3], head)) {
    delete head;
    return -2;
  }
  Feature* features = head->features;
  int32_t field = 0;
  // Unpacks in V_OpGen's order. A mirror feature gets the same scale and, on axis 0 only, the
  // flipped translation 4 - a, so 1 becomes 3.
  for (int16_t c : head->coded) {
    Feature& f = features[c];
    for (int m = 0; m < 3; ++m) {
      int32_t a, b;
      getop(code, &a, &field);
      getop(code, &b, &field);
      f.tchoice[m] = int16_t(a), f.schoice[m] = int16_t(b);
      if (f.mirror >= 0) {
        features[f.mirror].tchoice[m] = int16_t(m == 0 ? 4 - a : a);
        features[f.mirror].schoice[m] = int16_t(b);
      }
    }
  }
  std::vector<HeadVertex>& verts = head->sets[0];
  // work accumulates the displacement from every feature, so it starts at zero.
  for (HeadVertex& v : verts) v.work[0] = v.work[1] = v.work[2] = 0;
  for (const Feature& f : head->features) {
    float T[3], S[3];
    for (int m = 0; m < 3; ++m) {
      // A choice of 0..4 steps from min to max in quarters; tmin -20, tmax 20 and choice 3 give
      // -20 + 30 = 10.
      T[m] = float(f.tmin[m] + int32_t((f.tmax[m] - f.tmin[m]) * f.tchoice[m] * 0.25));
      S[m] = float(f.smin[m] + int32_t((f.smax[m] - f.smin[m]) * f.schoice[m] * 0.25));
    }
    for (int i = 0; i < f.count; ++i) {
      HeadVertex& v = verts[size_t(f.vertex[i])];
      // Level 0 divides the effect by 5, level 2 by 3, and level 4 or higher by 1.
      const float fall = std::max(5.0f - float(f.level[i]), 1.0f);
      const int16_t coord[3] = {v.x, v.y, v.z};
      for (int m = 0; m < 3; ++m) {
        // S is in thousandths: S = 100 with fall 5 gives a factor of 1.02.
        const float s = S[m] * 0.001f / fall + 1.0f;
        const float c = float(coord[m]);
        // Scales about the pivot, then translates. Only the difference from the original
        // coordinate is added to work, so features add up instead of compounding.
        const float moved = s * (c - f.pivot[m]) + f.pivot[m] + T[m] / fall;
        v.work[m] = ToShort(std::trunc(float(v.work[m]) + moved - c));
      }
    }
  }
  for (HeadVertex& v : verts) {
    // The summed displacement is applied, then the result is scaled by 0.1 with truncation.
    v.x = ToShort(std::trunc((float(v.x) + v.work[0]) * 0.1f));
    v.y = ToShort(std::trunc((float(v.y) + v.work[1]) * 0.1f));
    v.z = ToShort(std::trunc((float(v.z) + v.work[2]) * 0.1f));
  }
  TextOut out(text);
  out.Put(">%s\n", object ? object : "");
  out.Put("%d\n", int(verts.size()));
  // Coordinates are written in x, z, y order, followed by a 0.
  for (const HeadVertex& v : verts) out.Put(" %d %d %d 0\n", v.x, v.z, v.y);
  out.Put("%d\n", int(head->polygons.size()));
  for (const auto& p : head->polygons) {
    out.Put(" 6 %d", p[3]);
    for (int k = 0; k < 3; ++k) {
      const HeadVertex& v = verts[size_t(p[k])];
      // The v texture coordinate is flipped as 255 - v.
      out.Put("  %d %d %d", p[k], v.u, 255 - v.v);
    }
    out.Put("%s", "\n");
  }
  out.Put("$%s\n", face_texture ? face_texture : "");
  out.Put("$%s\n", hair_texture ? hair_texture : "");
  // Blank line and two '>' lines end the text.
  out.Put("%s", "\n>\n>\n");
  delete head;
  return 1;
}
