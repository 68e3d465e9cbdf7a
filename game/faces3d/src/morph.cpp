// Morphing: the magnet files, placing the magnets on the loaded head, and
// moving them step by step.
#include "faces3d/morph.h"

#include <compat/win32.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "faces3d/datafiles.h"
#include "faces3d/engine.h"

namespace faces3d {

// Loads a table of magnets from a text file, fits it to the head object currently in the engine,
// and moves the head's vertices gradually toward targets chosen per magnet. InitDataMorph must run
// first: it binds the head's vertex array, keeps a float copy in pact, reads the magnet file into
// morph and converts each magnet's coordinates from its four-vertex frame into head space.
// InitMorph then sets one magnet's per-step increment, and each Morphing call advances every
// running magnet one step, writing truncated positions back into the engine vertices.
// CloseDataMorph frees the float copies and stops further morphing.
Magnet morph[kMagnets];

namespace {

Vertex* tv = nullptr;  // the head's vertices in the engine
// Vertex count of tv; it stays 0 while no head is bound, so every index check below fails.
int32_t ntv = 0;
MorphCoord* pact = nullptr;  // their positions as floats
// Handed to the caller by InitDataMorph and owned here; CloseDataMorph or the next InitDataMorph
// frees it.
MorphCoord* coord_original = nullptr;
bool ready = false;          // the magnets are placed on this head
bool active[kMagnets] = {};  // the magnet's vertices exist on this head
// Returned when coord_original cannot be allocated, so the caller still gets a list that ends at
// once.
MorphCoord empty_list[2] = {{0, 0, 0}, {kMorphEndMark, 0, 0}};

const char kHead[] = ".Point-magnet";
const char kFrame[] = "   .rep\xE8re:";
const char kRest[] = "     normales  =";
const char kLow[] = "     minimales =";
const char kHigh[] = "     maximales =";
const char kPoint[] = "   .point n\xB0";
constexpr size_t kInfluenceLine = 29;  // "   .point n°%3d, influence %1d\n"

void Error(const char* text) { MessageBoxA(nullptr, text, "RB Error !!", MB_OK); }

// Searching only before limit keeps a field that is missing from one block from being taken from
// the next block.
const char* FindBefore(const char* from, const char* marker, const char* limit) {
  const char* p = std::strstr(from, marker);
  return p && p < limit ? p : nullptr;
}

bool Triple(const char* at, const char* format, MorphCoord* c) {
  return std::sscanf(at, format, &c->x, &c->y, &c->z) == 3;
}

// Truncates toward zero, then clamps into the int16 range, so 40000.7 gives 32767 and -3.9 gives
// -3.
int16_t ToShort(float v) { return int16_t(std::clamp(std::trunc(v), -32768.0f, 32767.0f)); }

void Store(int32_t vertex) {
  const MorphCoord& p = pact[vertex];
  tv[vertex].x = ToShort(p.x), tv[vertex].y = ToShort(p.y), tv[vertex].z = ToShort(p.z);
}

}  // namespace

// Each block has a header, a frame line, three coordinate lines and one fixed-width line per
// influenced vertex, and ends with an empty line, which is the layout ParseMagnetFile expects.
std::string FormatMagnetFile(const MagnetText (&magnets)[kMagnets]) {
  std::string out;
  char line[160];
  for (const MagnetText& m : magnets) {
    std::snprintf(line, sizeof line, ".Point-magnet n\xB0%3d\n", m.point);
    out += line;
    std::snprintf(line, sizeof line, "   .rep\xE8re:   A=%3d, B=%3d, C=%3d, D=%3d\n", m.frame[0], m.frame[1],
                  m.frame[2], m.frame[3]);
    out += line;
    const MorphCoord* triples[3] = {&m.rest, &m.minimum, &m.maximum};
    const char* formats[3] = {"     normales  = (%10f,%10f,%10f)\n", "     minimales = (%10f,%10f,%10f)\n",
                              "     maximales = (%10f,%10f,%10f)\n"};
    for (int k = 0; k < 3; ++k) {
      std::snprintf(line, sizeof line, formats[k], double(triples[k]->x), double(triples[k]->y),
                    double(triples[k]->z));
      out += line;
    }
    for (const auto& [vertex, digit] : m.influenced) {
      std::snprintf(line, sizeof line, "   .point n\xB0%3d, influence %1d\n", vertex, digit);
      out += line;
    }
    out += "\n";
  }
  return out;
}

// All kMagnets blocks are parsed into a local table that is copied into morph only when every
// block succeeded, so on false morph keeps its previous contents.
bool ParseMagnetFile(const char* data, size_t size) {
  // Read as text: CR LF is one line end.
  std::string text;
  text.reserve(size);
  for (size_t i = 0; i < size; ++i)
    if (!(data[i] == '\r' && i + 1 < size && data[i + 1] == '\n')) text += data[i] ? data[i] : ' ';
  const char* s = text.c_str();
  const char* end = s + text.size();
  Magnet read[kMagnets] = {};
  const char* pos = std::strstr(s, kHead);
  if (!pos) return false;
  for (Magnet& m : read) {
    // After the first block, each header must start right after the previous block's empty line.
    if (std::strncmp(pos, kHead, sizeof kHead - 1) != 0) return false;
    const char* next = std::strstr(pos + 1, kHead);
    const char* limit = next ? next : end;
    int point, a, b, c, d;
    if (std::sscanf(pos, ".Point-magnet n\xB0%3d", &point) != 1) return false;
    const char* p = FindBefore(pos, kFrame, limit);
    if (!p || std::sscanf(p, "   .rep\xE8re:   A=%3d, B=%3d, C=%3d, D=%3d", &a, &b, &c, &d) != 4)
      return false;
    m.point = int16_t(point);
    m.frame[0] = int16_t(a), m.frame[1] = int16_t(b), m.frame[2] = int16_t(c), m.frame[3] = int16_t(d);
    if (!(p = FindBefore(p, kRest, limit)) || !Triple(p, "     normales  = (%10f,%10f,%10f)", &m.rest))
      return false;
    if (!(p = FindBefore(p, kLow, limit)) || !Triple(p, "     minimales = (%10f,%10f,%10f)", &m.minimum))
      return false;
    if (!(p = FindBefore(p, kHigh, limit)) || !Triple(p, "     maximales = (%10f,%10f,%10f)", &m.maximum))
      return false;
    const char* q = std::strchr(p, '\n');
    if (!q) return false;
    ++q;
    // The influenced vertices, one line of fixed length each, up to the empty line.
    while (*q != '\n' && *q != 0) {
      int vertex, digit;
      const char* eol = std::strchr(q, '\n');
      // Every influence line must be exactly kInfluenceLine characters including its newline; any
      // other length fails the parse.
      if (!eol || size_t(eol - q) != kInfluenceLine - 1) return false;
      if (std::strncmp(q, kPoint, sizeof kPoint - 1) != 0 ||
          std::sscanf(q, "   .point n\xB0%3d, influence %1d", &vertex, &digit) != 2 || digit < 0)
        return false;
      if (m.count < kMaxMagnetInfluence) {  // further lines are left out
        m.influenced[m.count] = {int16_t(vertex), float(digit) * 0.2f};
        // A line naming the magnet's own point is written into the free slot but not counted, so
        // the next line overwrites it; digit d gives weight d*0.2, so 5 gives 1.0.
        if (vertex != point) ++m.count;
      }
      q += kInfluenceLine;
    }
    // Steps past the empty line; at the end of the text pos stays on the terminator, and if more
    // magnets are expected their header check fails.
    pos = *q ? q + 1 : q;
  }
  std::copy(std::begin(read), std::end(read), std::begin(morph));
  return true;
}

// Unbinds the head without freeing pact or coord_original; Morphing and DirectMorph do nothing
// until InitDataMorph binds a head again.
void MorphForgetHead() {
  tv = nullptr;
  ntv = 0;
  ready = false;
}

}  // namespace faces3d

using namespace faces3d;

int32_t ReadFichMorph(const char* name) {
  std::vector<uint8_t> file;
  if (!ReadDataFile(name, &file)) return 0;
  return ParseMagnetFile(reinterpret_cast<const char*>(file.data()), file.size()) ? 1 : 0;
}

// Sex 0 selects the male magnet file and any other value the female one; earlier arrays are freed
// first.
MorphCoord* InitDataMorph(uint8_t sex) {
  CloseDataMorph();
  MorphForgetHead();
  // The head is the first object of group 1 (handle 0 is never a group).
  Object* head = _handler_to_objet(0);
  if (!head) head = _handler_to_objet(1);
  // Without a usable head, ntv stays 0, pact is still allocated and ready stays false.
  if (head && head->mob >= 0 && EngineReady()) {
    tv = &_vr[_mob[head->mob].vrt];
    ntv = _mob[head->mob].nvrt;
  }
  pact = new (std::nothrow) MorphCoord[size_t(ntv) + 50];
  if (!pact) {
    Error("Alloc de pact (InitDataMorph)");
  } else {
    for (int32_t i = 0; i < ntv; ++i) pact[i] = {float(tv[i].x), float(tv[i].y), float(tv[i].z)};
    const bool man = sex == 0;
    if (!ReadFichMorph(man ? "homme2.2ml" : "femme0.2ml")) {
      Error(man ? "ReadFichMorph homme !" : "ReadFichMorph femme !");
    } else {
      auto inside = [](int32_t v) { return v >= 0 && v < ntv; };
      for (int i = 0; i < kMagnets; ++i) {
        Magnet& m = morph[i];
        // A magnet is active only if its point and all four frame vertices index this head;
        // influenced vertices outside the head are then dropped.
        active[i] = inside(m.point) && std::all_of(m.frame, m.frame + 4, inside);
        m.steps = m.done = 0;
        if (!active[i]) continue;
        uint8_t kept = 0;
        for (uint8_t k = 0; k < m.count; ++k)
          if (inside(m.influenced[k].vertex)) m.influenced[kept++] = m.influenced[k];
        m.count = kept;
        const MorphCoord& p0 = pact[m.frame[0]];
        const float d[3] = {pact[m.frame[1]].x - p0.x, pact[m.frame[2]].y - p0.y, pact[m.frame[3]].z - p0.z};
        const float o[3] = {p0.x, p0.y, p0.z};
        const MorphCoord& self = pact[m.point];
        const float at[3] = {self.x, self.y, self.z};
        float* rest[3] = {&m.rest.x, &m.rest.y, &m.rest.z};
        float* lo[3] = {&m.minimum.x, &m.minimum.y, &m.minimum.z};
        float* hi[3] = {&m.maximum.x, &m.maximum.y, &m.maximum.z};
        // File values are fractions of the frame: each maps to o + value*d, then all three values
        // shift by e so that rest lands on the point's current position. Example: d=10, o=5, rest
        // 0.5, point at 12: rest maps to 10, e=2, rest becomes 12, and a minimum of 0.2 becomes 9.
        for (int k = 0; k < 3; ++k) {
          *rest[k] = *rest[k] * d[k] + o[k];
          const float e = at[k] - *rest[k];
          *rest[k] += e;
          *lo[k] = *lo[k] * d[k] + o[k] + e;
          *hi[k] = *hi[k] * d[k] + o[k] + e;
        }
      }
      ready = tv != nullptr;
    }
  }
  coord_original = new (std::nothrow) MorphCoord[size_t(ntv) + 50];
  if (!coord_original) {
    Error("Alloc de coord dans InitDataMorph !");
    return empty_list;
  }
  coord_original[0] = {0, 0, 0};
  // Slot 0 is zero, slots 1 to ntv copy pact and the last 49 slots hold the end mark; without
  // pact, every slot after 0 is an end mark.
  for (int32_t i = 0; i < ntv + 49; ++i)
    coord_original[i + 1] = i < ntv && pact ? pact[i] : MorphCoord{kMorphEndMark, 0, 0};
  return coord_original;
}

// Positive f moves toward the maximum and negative f toward the minimum, in proportion to |f|, and
// the distance from the point's current position is split into n equal steps. Example: rest 12,
// maximum 15, f 0.5, point at 12, steps 3: target 13.5, increment 0.5.
void InitMorph(uint8_t m, float fx, float fy, float fz, int16_t steps) {
  if (!ready || !pact || m >= kMagnets || !active[m]) return;
  Magnet& g = morph[m];
  // A step count below 1 is treated as 1, so the whole move happens in one Morphing call.
  const int16_t n = steps < 1 ? 1 : steps;
  const float f[3] = {fx, fy, fz};
  const float rest[3] = {g.rest.x, g.rest.y, g.rest.z}, lo[3] = {g.minimum.x, g.minimum.y, g.minimum.z},
              hi[3] = {g.maximum.x, g.maximum.y, g.maximum.z};
  const MorphCoord& now = pact[g.point];
  const float at[3] = {now.x, now.y, now.z};
  float inc[3];
  for (int k = 0; k < 3; ++k) {
    const float target = f[k] >= 0 ? (hi[k] - rest[k]) * f[k] : (lo[k] - rest[k]) * -f[k];
    inc[k] = (rest[k] + target - at[k]) / n;
  }
  g.increment = {inc[0], inc[1], inc[2]};
  g.steps = n;
  g.done = 0;
}

void Morphing() {
  if (!ready || !tv || !pact) return;
  for (int i = 0; i < kMagnets; ++i) {
    Magnet& m = morph[i];
    if (!active[i] || m.steps == 0) continue;
    ++m.done;
    MorphCoord& p = pact[m.point];
    // The point moves by the full increment and each influenced vertex by the increment times its
    // weight; pact keeps the exact floats and tv gets truncated copies.
    p.x += m.increment.x, p.y += m.increment.y, p.z += m.increment.z;
    Store(m.point);
    for (uint8_t k = 0; k < m.count; ++k) {
      const MagnetInfluence& in = m.influenced[k];
      MorphCoord& q = pact[in.vertex];
      q.x += m.increment.x * in.weight, q.y += m.increment.y * in.weight, q.z += m.increment.z * in.weight;
      Store(in.vertex);
    }
    // The magnet stops after its steps-th call and waits for the next InitMorph.
    if (m.done == m.steps) m.steps = m.done = 0;
  }
}

// Only the engine vertex is written and pact is left unchanged, so a later Morphing step on this
// vertex continues from its pact value.
void DirectMorph(int32_t vertex, int16_t x, int16_t y, int16_t z) {
  if (!tv || vertex < 0 || vertex >= ntv) return;
  tv[vertex].x = x, tv[vertex].y = y, tv[vertex].z = z;
}

// Frees both float arrays, including the list InitDataMorph returned; tv stays bound but ready
// blocks Morphing.
void CloseDataMorph() {
  delete[] coord_original;
  delete[] pact;
  coord_original = nullptr;
  pact = nullptr;
  ready = false;
}
