// The head models of the sample faces: a closed mesh of rings around the
// vertical axis (dense on the face, sparse behind) from the crown to the
// shoulders, textured by a frontal projection, with the features the
// generator moves, fifteen variations of the head's shape, the magnets of
// the morphing and the ethnic tables.
//
// Heads are designed in units where the face is about 300 wide (a to the
// viewer's right, b up, c toward the viewer), then scaled and lowered so
// that the camera of the faces frames head, neck and collar.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "mkdata/faces.h"

namespace mkdata::faces {

using faces3d::EthnicAlternative;
using faces3d::EthnicGroup;
using faces3d::Feature;
using faces3d::HeadModel;
using faces3d::HeadVertex;
using faces3d::MagnetText;

const char* const kEthnicPrefix[6] = {"slave_", "noir_", "asia_", "metiss_", "arab_", "indie_"};
const char* const kHairMap[4] = {"chvbnd.bmp", "chvcha.bmp", "chvnoir.bmp", "chvroux.bmp"};

int TexU(double a) { return std::clamp(int(std::lround(128 + a * kTexScaleU)), 0, 255); }
int TexV(double b) { return std::clamp(int(std::lround(kTexTopV - b * kTexScaleV)), 0, 255); }

namespace {

// Design units to the engine's: scale and the height that comes to the view's centre.
constexpr double kScale = 1.5, kShift = 85;

// ---- the shape of a head ---------------------------------------------------------------------

// Half width W, front depth F and back depth K of the head's section at height b.
struct Section {
  double b, W, F, K;
};
const Section kSections[] = {
    {305, 0, 0, 0},
    {285, 80, 64, 84},
    {245, 132, 112, 142},
    {205, 149, 138, 165},
    {kHairline, 150, 146, 170},
    {kForehead, 150, 150, 172},
    {kBrow, 148, 149, 172},
    {kUpperLid, 147, 147, 171},
    {kLowerLid, 146, 146, 168},
    {kCheek, 143, 146, 162},
    {kNoseTip, 138, 146, 152},
    {kUnderNose, 133, 145, 144},
    {kMouthUp, 124, 143, 130},
    {kMouthLow, 122, 143, 128},
    {kLipBottom, 114, 141, 116},
    {kChin, 86, 134, 96},
    {kJaw, 64, 110, 82},
    {-118, 60, 76, 72},
    {-148, 64, 72, 70},
    {-172, 100, 68, 66},
    {-212, 205, 80, 80},
    {-280, 225, 86, 86},
};

Section SectionAt(double b) {
  const int n = int(std::size(kSections));
  if (b >= kSections[0].b) return kSections[0];
  for (int i = 1; i < n; ++i)
    if (b >= kSections[i].b) {
      const Section &hi = kSections[i - 1], &lo = kSections[i];
      const double t = (b - lo.b) / (hi.b - lo.b);
      return {b, lo.W + t * (hi.W - lo.W), lo.F + t * (hi.F - lo.F), lo.K + t * (hi.K - lo.K)};
    }
  return kSections[n - 1];
}

double Sq(double x) { return x * x; }
double Bump(double x, double y, double sx, double sy) { return std::exp(-Sq(x / sx) - Sq(y / sy)); }

// The relief of the face over its base section: nose, eye sockets, brows,
// cheeks, lips and chin.
double Relief(int sex, double a, double b) {
  double r = 0;
  double nose = 0;
  if (b < 100 && b > kUnderNose - 4) {
    if (b > kNoseTip + 6)
      nose = 5 + (100 - b) / (100 - kNoseTip - 6) * 31;
    else if (b > kNoseTip - 6)
      nose = 36 + (kNoseTip + 6 - b) / 12 * 4;
    else
      nose = 40 - (kNoseTip - 6 - b) / (kNoseTip - kUnderNose + 2) * 36;
  }
  const double width = std::clamp(11 + (100 - b) * 0.13, 11.0, 22.0);
  r += nose * (sex ? 0.88 : 1.0) * std::exp(-Sq(a / width));
  for (double side : {-1.0, 1.0}) {
    r -= 10 * Bump(a - side * kEyeX, b - kEye, 30, 16);
    r += 5 * Bump(a - side * 72, b - kCheek + 8, 25, 25);
  }
  r += 5 * std::exp(-Sq((b - kBrow - 2) / 10)) * std::exp(-std::pow(a / 90, 4));
  const double lips = std::exp(-std::pow(a / 40, 4));
  r += (sex ? 8 : 6.5) * lips * (Bump(0, b - (kMouth + 9), 1, 7) + Bump(0, b - (kMouth - 10), 1, 8));
  r -= 3 * std::exp(-std::pow(a / 45, 4)) * Bump(0, b - kMouth, 1, 3);
  r += (sex ? 6 : 9) * Bump(a, b - kChin + 8, 35, 16);
  return r;
}

double WidthScale(int sex, double b) {
  if (!sex || b < -150) return 1.0;
  // A woman's face is a little narrower, with a softer jaw.
  return b > 20 ? 0.95 : 0.95 - (20 - b) / 116 * 0.1;
}

// One vertex place of a ring: a front column (a given) or an angle around
// the head (0 front, 90 the viewer's right side, 180 behind).
struct Slot {
  bool front;
  double value;
};

struct Ring {
  double b;
  std::vector<Slot> slots;
};

std::vector<Slot> FaceSlots() {
  std::vector<Slot> s;
  for (double a : {-100, -75, -50, -25, 0, 25, 50, 75, 100}) s.push_back({true, a});
  for (double t : {-90, 90, -135, 135}) s.push_back({false, t});
  return s;
}
std::vector<Slot> AroundSlots(int n) {
  std::vector<Slot> s;
  for (int i = 0; i < n; ++i) s.push_back({false, -180.0 + 360.0 * (i + 0.5) / n});
  return s;
}

const double kFaceRings[] = {kHairline,  kForehead, kBrow,     kUpperLid,  kLowerLid, kCheek, kNoseTip,
                             kUnderNose, kMouthUp,  kMouthLow, kLipBottom, kChin,     kJaw};
enum FaceRing {
  rHairline,
  rForehead,
  rBrow,
  rUpperLid,
  rLowerLid,
  rCheek,
  rNose,
  rUnderNose,
  rMouthUp,
  rMouthLow,
  rLipBottom,
  rChin,
  rJaw
};
constexpr int kFirstFaceRing = 2;

// The rings, top to bottom (the poles apart): 212 vertices for a man, 207
// for a woman, 214 and 209 with the poles.
std::vector<Ring> RingsOf(int sex) {
  std::vector<Ring> r;
  r.push_back({285, AroundSlots(5)});
  r.push_back({245, AroundSlots(9)});
  for (double b : kFaceRings) r.push_back({b, FaceSlots()});
  if (sex) {
    const std::vector<Slot> neck = {{true, -100}, {true, 0},     {true, 100}, {false, -100},
                                    {false, 100}, {false, -160}, {false, 160}};
    r.push_back({-118, neck});
    r.push_back({-148, neck});
    r.push_back({-212, {{true, -45}, {true, 45}, {false, -80}, {false, 80}, {false, -145}, {false, 145}}});
    r.push_back({-280, AroundSlots(4)});
  } else {
    const std::vector<Slot> neck = {{true, -40}, {true, 0},     {true, 40},  {false, -90},
                                    {false, 90}, {false, -150}, {false, 150}};
    r.push_back({-118, neck});
    r.push_back({-148, neck});
    r.push_back({-172, {{true, 0}, {false, -70}, {false, 70}, {false, -145}, {false, 145}}});
    r.push_back({-212, {{true, 0}, {false, -70}, {false, 70}, {false, -145}, {false, 145}}});
    r.push_back({-280, {{true, 0}, {false, -70}, {false, 70}, {false, -145}, {false, 145}}});
  }
  return r;
}

// The shape of one variation of a head.
struct Variation {
  double width = 1, height = 1, jaw = 1, chin = 0, hair = 1;
};
Variation VariationOf(int k) {
  static const double widths[3] = {1.0, 0.95, 1.05}, jaws[3] = {1.0, 0.92, 1.08}, hairs[3] = {1.0, 0.55, 1.5},
                      chins[3] = {0, -7, 6}, heights[3] = {1.0, 1.03, 0.97};
  Variation v;
  v.width = widths[k % 3];
  v.jaw = jaws[(k / 3) % 3];
  v.hair = hairs[(k + k / 5) % 3];
  v.chin = chins[(k / 2) % 3];
  v.height = heights[(k / 4) % 3];
  return v;
}

struct Point {
  double a, b, c;
  bool hair;  // on the hair
};

double FrontColumn(int sex, double a, double b) {
  const double W = SectionAt(b).W * WidthScale(sex, b);
  return a * std::min(1.0, 0.93 * W / 100);
}

// Where a ring slot lies on the head of a sex, before variations.
Point Place(int sex, const Ring& ring, const Slot& slot) {
  const double b = ring.b;
  const Section s = SectionAt(b);
  const double W = s.W * WidthScale(sex, b);
  Point p{0, b, 0, false};
  if (slot.front) {
    const double a = FrontColumn(sex, slot.value, b);
    const double x = std::min(std::fabs(a) / W, 0.999);
    p.a = a;
    p.c = s.F * std::sqrt(1 - x * x) + Relief(sex, a, b);
    return p;
  }
  const double t = slot.value * M_PI / 180;
  const double side = std::fabs(slot.value);
  double w = W, k = s.K, front = s.F;
  if (sex) {
    // Long hair: wide at the sides and behind, down to the shoulders.
    if (b >= 240) {
      w += 10, k += 12, front += 10;
      p.hair = true;
    } else if (side >= 90 && b > kCollar) {
      w = std::max(W + 20, 172.0 - std::max(0.0, -b - 60) * 0.15);
      k = s.K + 28;
      p.hair = true;
    }
  } else {
    if (side == 90 && b <= kBrow && b >= kCheek - 12) w += 16;  // the ears
    if (b >= 240 || (side == 90 && b > kBrow + 2) || (side == 135 && b > -60)) {
      w += 8, k += 10, front += 6;
      p.hair = true;
    }
  }
  p.a = w * std::sin(t);
  p.c = std::cos(t) >= 0 ? front * std::cos(t) : k * std::cos(t);
  return p;
}

double SlotAngle(int sex, const Ring& ring, const Slot& slot) {
  if (!slot.front) return slot.value;
  const double W = SectionAt(ring.b).W * WidthScale(sex, ring.b);
  return std::asin(std::clamp(FrontColumn(sex, slot.value, ring.b) / W, -0.999, 0.999)) * 180 / M_PI;
}

// ---- the mesh ----------------------------------------------------------------------------------

struct Mesh {
  std::vector<Point> points;  // vertex 0 the top pole, the last the bottom pole
  std::vector<Slot> slot_of;
  std::vector<std::vector<int>> rings;  // vertex numbers of each ring, by angle
  std::vector<std::array<int16_t, 4>> polygons;
};

bool IsHair(int sex, const Mesh& m, int v0, int v1, int v2) {
  const Point* p[3] = {&m.points[size_t(v0)], &m.points[size_t(v1)], &m.points[size_t(v2)]};
  const double a = (p[0]->a + p[1]->a + p[2]->a) / 3, b = (p[0]->b + p[1]->b + p[2]->b) / 3;
  const int hair = p[0]->hair + p[1]->hair + p[2]->hair;
  if (b > kHairline) return true;
  if (hair >= 2) return true;
  // A woman's hair falls beside her cheeks and her neck.
  return sex && hair == 1 && b > kCollar && (std::fabs(a) > 112 || b < kChin);
}

double Dist(const Point& p, const Point& q) {
  return std::sqrt(Sq(p.a - q.a) + Sq(p.b - q.b) + Sq(p.c - q.c));
}

Mesh Build(int sex) {
  Mesh m;
  const std::vector<Ring> rings = RingsOf(sex);
  m.points.push_back({0, 305, 0, true});
  m.slot_of.push_back({false, 0});
  for (const Ring& ring : rings) {
    std::vector<std::pair<double, Slot>> order;
    for (const Slot& s : ring.slots) order.push_back({SlotAngle(sex, ring, s), s});
    std::sort(order.begin(), order.end(), [](auto& x, auto& y) { return x.first < y.first; });
    std::vector<int> ids;
    for (auto& [angle, slot] : order) {
      ids.push_back(int(m.points.size()));
      m.points.push_back(Place(sex, ring, slot));
      m.slot_of.push_back(slot);
    }
    m.rings.push_back(ids);
  }
  m.points.push_back({0, -300, 0, false});
  m.slot_of.push_back({false, 0});
  const int bottom = int(m.points.size()) - 1;
  auto add = [&](int a, int b, int c) {
    m.polygons.push_back({int16_t(a), int16_t(b), int16_t(c), int16_t(IsHair(sex, m, a, b, c) ? 1 : 0)});
  };
  // Fans at the poles and strips between the rings, each triangle clockwise
  // as seen from outside (its normal points into the head).  A strip takes
  // the shorter of the two new edges at each step, which keeps the two
  // halves of the face mirror images.
  const auto& top = m.rings.front();
  for (size_t k = 0; k < top.size(); ++k) add(0, top[(k + 1) % top.size()], top[k]);
  for (size_t r = 0; r + 1 < m.rings.size(); ++r) {
    const auto &U = m.rings[r], &L = m.rings[r + 1];
    const size_t nu = U.size(), nl = L.size();
    auto pt = [&](const std::vector<int>& ring, size_t i) { return m.points[size_t(ring[i % ring.size()])]; };
    size_t u = 0, l = 0;
    while (u < nu || l < nl) {
      bool upper;
      if (u == nu)
        upper = false;
      else if (l == nl)
        upper = true;
      else
        upper = Dist(pt(U, u + 1), pt(L, l)) < Dist(pt(U, u), pt(L, l + 1)) - 1e-9;
      if (upper) {
        add(U[u % nu], U[(u + 1) % nu], L[l % nl]);
        ++u;
      } else {
        add(U[u % nu], L[(l + 1) % nl], L[l % nl]);
        ++l;
      }
    }
  }
  const auto& last = m.rings.back();
  for (size_t k = 0; k < last.size(); ++k) add(last[k], last[(k + 1) % last.size()], bottom);
  return m;
}

// The vertex of a ring at a front column or an angle.
int VertexAt(const Mesh& m, int ring, bool front, double value) {
  for (int v : m.rings[size_t(ring)]) {
    const Slot& s = m.slot_of[size_t(v)];
    if (s.front == front && s.value == value) return v;
  }
  throw std::logic_error("no such vertex");
}
int Front(const Mesh& m, int face_ring, double a) { return VertexAt(m, kFirstFaceRing + face_ring, true, a); }
int Around(const Mesh& m, int face_ring, double t) {
  return VertexAt(m, kFirstFaceRing + face_ring, false, t);
}

// The engine's coordinates of a design point: x = -a, y = b, z = -c, scaled and lowered.
std::array<double, 3> Engine(const Point& p) {
  return {-p.a * kScale, (p.b - kShift) * kScale, -p.c * kScale};
}

// ---- variations ----------------------------------------------------------------------------------

// A vertex of a variation in the file's coordinates (tenths of units): the
// engine's x, then its z (depth), then its y (height).
HeadVertex FileVertex(const Point& base, const Variation& v) {
  Point p = base;
  const double jaw = p.b < 20 && p.b > -160 ? 1 + (v.jaw - 1) * std::min(1.0, (20 - p.b) / 80) : 1.0;
  if (p.b > -160) p.a *= v.width * jaw;
  if (p.hair) {
    // Hair volume: pushed out from the skull's centre.
    const double dx = p.a, dy = p.b - 60, dz = p.c + 10;
    const double len = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (len > 1) {
      const double push = (v.hair - 1) * 12;
      p.a += dx / len * push, p.b += dy / len * push * 0.6, p.c += dz / len * push;
    }
  }
  if (p.b > -160) p.b = 60 + (p.b - 60) * v.height;
  if (base.b < kLipBottom && base.b > -118 && !base.hair)
    p.b += v.chin * std::min(1.0, (kLipBottom - base.b) / 34);
  const auto e = Engine(p);
  HeadVertex h{};
  h.x = int16_t(std::lround(e[0] * 10));
  h.y = int16_t(std::lround(e[2] * 10));
  h.z = int16_t(std::lround(e[1] * 10));
  h.u = uint8_t(TexU(base.a));
  h.v = uint8_t(TexV(base.b == kMouthUp ? kMouthBandUp : base.b == kMouthLow ? kMouthBandLow : base.b));
  return h;
}

// ---- features -------------------------------------------------------------------------------------

struct Influence {
  int vertex, level;
};

// A feature moved around `ref`; t and s are translation and scale ranges
// (low, high per file axis: width, depth, height), translations in tenths
// of design units, scales in thousandths.  Every range is even about 0, so
// that the middle choice (2) leaves the head as it is.
Feature MakeFeature(const Mesh& m, const std::vector<Influence>& inf, int ref, std::array<int16_t, 6> t,
                    std::array<int16_t, 6> s) {
  Feature f{};
  f.ref = int16_t(ref);
  f.mirror = -1;
  for (int k = 0; k < 3; ++k) {
    f.tmin[k] = int16_t(std::lround(t[2 * k] * kScale)),
    f.tmax[k] = int16_t(std::lround(t[2 * k + 1] * kScale));
    f.smin[k] = s[2 * k], f.smax[k] = s[2 * k + 1];
    f.tchoice[k] = f.schoice[k] = 2;
  }
  const HeadVertex pivot = FileVertex(m.points[size_t(ref)], Variation{});
  f.pivot[0] = pivot.x, f.pivot[1] = pivot.y, f.pivot[2] = pivot.z;
  if (inf.size() > size_t(faces3d::kMaxInfluenced)) throw std::logic_error("too many influenced vertices");
  f.count = int16_t(inf.size());
  for (size_t i = 0; i < inf.size(); ++i)
    f.vertex[i] = int16_t(inf[i].vertex), f.level[i] = int16_t(inf[i].level);
  return f;
}

struct Pick {
  int ring;  // face ring
  double a;  // front column
  int level;
};
using Picks = std::vector<Pick>;
// The picks on one side: side +1 the viewer's right (the person's left).
std::vector<Influence> Side(const Mesh& m, const Picks& picks, double side) {
  std::vector<Influence> out;
  for (const Pick& p : picks) out.push_back({Front(m, p.ring, p.a * side), p.level});
  return out;
}

void Features(const Mesh& m, HeadModel& h) {
  Feature* f = h.features;
  // 0 nose: width, projection, height.
  f[0] = MakeFeature(m,
                     Side(m,
                          {{rNose, 0, 4},
                           {rNose, -25, 4},
                           {rNose, 25, 4},
                           {rCheek, 0, 3},
                           {rUnderNose, 0, 3},
                           {rUnderNose, -25, 2},
                           {rUnderNose, 25, 2},
                           {rLowerLid, 0, 2},
                           {rCheek, -25, 2},
                           {rCheek, 25, 2},
                           {rUpperLid, 0, 1},
                           {rBrow, 0, 0}},
                          1),
                     Front(m, rNose, 0), {0, 0, -70, 70, -40, 40}, {-160, 160, -120, 120, -100, 100});
  // 1 and 2 eyes: spacing, height, depth, size.
  const Picks eye = {{rUpperLid, 25, 4}, {rUpperLid, 50, 4}, {rUpperLid, 75, 4}, {rLowerLid, 25, 4},
                     {rLowerLid, 50, 4}, {rLowerLid, 75, 4}, {rBrow, 50, 2},     {rBrow, 25, 1},
                     {rBrow, 75, 1},     {rCheek, 50, 1},    {rCheek, 75, 0},    {rCheek, 25, 0}};
  for (int side : {0, 1}) {
    const double s = side ? -1 : 1;
    f[1 + side] = MakeFeature(m, Side(m, eye, s), Front(m, rUpperLid, 50 * s), {-40, 40, -30, 30, -30, 30},
                              {-120, 120, 0, 0, -180, 180});
  }
  f[1].mirror = 2;
  // 3 and 4 brows.
  const Picks brow = {{rBrow, 25, 4},     {rBrow, 50, 4},     {rBrow, 75, 4},     {rBrow, 100, 3},
                      {rForehead, 25, 2}, {rForehead, 50, 2}, {rForehead, 75, 2}, {rUpperLid, 50, 0}};
  for (int side : {0, 1}) {
    const double s = side ? -1 : 1;
    f[3 + side] = MakeFeature(m, Side(m, brow, s), Front(m, rBrow, 50 * s), {-25, 25, -20, 20, -45, 45},
                              {-120, 120, 0, 0, 0, 0});
  }
  f[3].mirror = 4;
  // 5 mouth: height, width, projection.
  f[5] = MakeFeature(
      m,
      Side(m, {{rMouthUp, 0, 4},     {rMouthUp, 25, 4},    {rMouthUp, -25, 4},   {rMouthUp, 50, 4},
               {rMouthUp, -50, 4},   {rMouthLow, 0, 4},    {rMouthLow, 25, 4},   {rMouthLow, -25, 4},
               {rMouthLow, 50, 4},   {rMouthLow, -50, 4},  {rUnderNose, 25, 1},  {rUnderNose, -25, 1},
               {rUnderNose, 50, 2},  {rUnderNose, -50, 2}, {rLipBottom, 0, 3},   {rLipBottom, 25, 3},
               {rLipBottom, -25, 3}, {rLipBottom, 50, 2},  {rLipBottom, -50, 2}, {rChin, 0, 1}},
           1),
      Front(m, rMouthUp, 0), {0, 0, -30, 30, -30, 30}, {-130, 130, 0, 0, 0, 0});
  // 6 chin: length, projection, width.
  f[6] = MakeFeature(m,
                     Side(m,
                          {{rChin, 0, 4},
                           {rChin, 25, 4},
                           {rChin, -25, 4},
                           {rChin, 50, 3},
                           {rChin, -50, 3},
                           {rJaw, 0, 3},
                           {rJaw, 25, 3},
                           {rJaw, -25, 3},
                           {rJaw, 50, 2},
                           {rJaw, -50, 2},
                           {rLipBottom, 0, 1},
                           {rLipBottom, 25, 1},
                           {rLipBottom, -25, 1}},
                          1),
                     Front(m, rChin, 0), {0, 0, -60, 60, -55, 55}, {-180, 180, 0, 0, 0, 0});
  // 7 and 8 cheeks: width and fullness.
  const Picks cheek = {{rCheek, 75, 4},     {rCheek, 100, 4},    {rNose, 75, 4},       {rNose, 100, 4},
                       {rLowerLid, 100, 2}, {rUnderNose, 75, 2}, {rUnderNose, 100, 2}, {rLowerLid, 75, 1},
                       {rMouthUp, 75, 1},   {rMouthUp, 100, 1}};
  for (int side : {0, 1}) {
    const double s = side ? -1 : 1;
    f[7 + side] = MakeFeature(m, Side(m, cheek, s), Front(m, rCheek, 75 * s), {-40, 40, -50, 50, -20, 20},
                              {0, 0, 0, 0, 0, 0});
  }
  f[7].mirror = 8;
  // 9 and 10 ears (the sides of the head at ear height).
  for (int side : {0, 1}) {
    const double s = side ? -1 : 1;
    std::vector<Influence> inf;
    for (int r : {rBrow, rUpperLid, rLowerLid, rCheek}) inf.push_back({Around(m, r, 90 * s), 4});
    for (int r : {rNose, rForehead}) inf.push_back({Around(m, r, 90 * s), 1});
    f[9 + side] =
        MakeFeature(m, inf, Around(m, rLowerLid, 90 * s), {-60, 60, -30, 30, -30, 30}, {0, 0, 0, 0, 0, 0});
  }
  f[9].mirror = 10;
  // 11 forehead: hairline height and slope.
  f[11] = MakeFeature(m,
                      Side(m,
                           {{rHairline, 0, 4},
                            {rHairline, 25, 4},
                            {rHairline, -25, 4},
                            {rHairline, 50, 4},
                            {rHairline, -50, 4},
                            {rHairline, 75, 4},
                            {rHairline, -75, 4},
                            {rHairline, 100, 3},
                            {rHairline, -100, 3},
                            {rForehead, 0, 2},
                            {rForehead, 25, 2},
                            {rForehead, -25, 2},
                            {rForehead, 50, 2},
                            {rForehead, -50, 2}},
                           1),
                      Front(m, rHairline, 0), {0, 0, -30, 30, -50, 50}, {0, 0, 0, 0, 0, 0});
  // 12 jaw: width of the lower face.
  {
    std::vector<Influence> inf = Side(m,
                                      {{rLipBottom, 75, 3},
                                       {rLipBottom, -75, 3},
                                       {rLipBottom, 100, 4},
                                       {rLipBottom, -100, 4},
                                       {rChin, 75, 4},
                                       {rChin, -75, 4},
                                       {rChin, 100, 4},
                                       {rChin, -100, 4},
                                       {rJaw, 75, 4},
                                       {rJaw, -75, 4},
                                       {rJaw, 100, 4},
                                       {rJaw, -100, 4},
                                       {rMouthLow, 100, 2},
                                       {rMouthLow, -100, 2},
                                       {rMouthUp, 100, 1},
                                       {rMouthUp, -100, 1}},
                                      1);
    for (int r : {rLipBottom, rChin, rJaw})
      for (double t : {-90.0, 90.0}) inf.push_back({Around(m, r, t), 3});
    f[12] = MakeFeature(m, inf, Front(m, rChin, 0), {0, 0, 0, 0, -20, 20}, {-150, 150, 0, 0, 0, 0});
  }
  // 13 lips: fullness around the mouth line.
  f[13] = MakeFeature(m,
                      Side(m,
                           {{rUnderNose, 0, 3},
                            {rUnderNose, 25, 3},
                            {rUnderNose, -25, 3},
                            {rLipBottom, 0, 4},
                            {rLipBottom, 25, 4},
                            {rLipBottom, -25, 4},
                            {rMouthUp, 0, 4},
                            {rMouthLow, 0, 4}},
                           1),
                      Front(m, rMouthUp, 0), {0, 0, -30, 30, 0, 0}, {-60, 60, 0, 0, -200, 240});
  // 14 the crown (not drawn: its choices stay the file's).
  {
    std::vector<Influence> inf;
    for (int v : m.rings[0]) inf.push_back({v, 4});
    for (int v : m.rings[1]) inf.push_back({v, 3});
    f[14] = MakeFeature(m, inf, 0, {0, 0, 0, 0, -40, 40}, {-80, 80, -80, 80, 0, 0});
  }
  const int16_t coded[faces3d::kCodedFeatures] = {0, 1, 3, 5, 6, 7, 9, 11, 12, 13};
  std::copy(std::begin(coded), std::end(coded), h.coded);
}

}  // namespace

HeadModel HeadModelOf(int sex) {
  const Mesh m = Build(sex);
  const int s = sex ? 1 : 0;
  if (int(m.points.size()) != faces3d::kHeadVertices[s] ||
      int(m.polygons.size()) != faces3d::kHeadPolygons[s])
    throw std::logic_error("head model counts: " + std::to_string(m.points.size()) + " " +
                           std::to_string(m.polygons.size()));
  HeadModel h{};
  Features(m, h);
  h.polygons = m.polygons;
  for (int k = 0; k < faces3d::kVariations; ++k) {
    std::vector<HeadVertex> set;
    for (const Point& p : m.points) set.push_back(FileVertex(p, VariationOf(k)));
    h.sets.push_back(set);
  }
  return h;
}

double FrontDepth(int sex, double a, double b) {
  const Section s = SectionAt(b);
  const double W = s.W * WidthScale(sex, b);
  const double x = std::min(std::fabs(a) / W, 0.999);
  return s.F * std::sqrt(1 - x * x) + Relief(sex, a, b);
}

// ---- magnets ------------------------------------------------------------------------------------------

void MagnetsOf(int sex, MagnetText (&out)[faces3d::kMagnets]) {
  const Mesh m = Build(sex);
  auto pos = [&](int v) { return Engine(m.points[size_t(v)]); };
  // The frame: the nose tip, a point to its side, the brow above it, the back of the head behind it.
  const int A = Front(m, rNose, 0), B = Front(m, rNose, -50), C = Front(m, rBrow, 0),
            D = Around(m, rNose, 135);
  const auto pa = pos(A);
  const double d[3] = {pos(B)[0] - pa[0], pos(C)[1] - pa[1], pos(D)[2] - pa[2]};
  // Excursions in design units as (low, high) per engine axis (x, y up,
  // z away from the viewer), and the influenced vertices with their digits.
  struct Def {
    int point;
    std::array<double, 6> range;
    std::vector<std::pair<int, int>> influence;
  };
  auto front = [&](int ring, double a) { return Front(m, ring, a); };
  std::vector<Def> defs(faces3d::kMagnets);
  defs[0] = {front(rNose, 0), {-2, 2, -2, 2, -2, 2}, {{front(rNose, 0), 5}}};
  defs[1] = {front(rChin, 0),
             {-3, 3, -8, 2, -3, 3},
             {{front(rChin, 0), 5}, {front(rChin, 25), 3}, {front(rChin, -25), 3}}};
  defs[2] = {front(rCheek, 75), {-3, 3, -3, 3, -3, 3}, {{front(rCheek, 75), 5}}};
  // 3 and 10: the mouth corners; 3 on the viewer's right (the engine's -x).
  for (int side : {0, 1}) {
    const double s = side ? -1 : 1;
    const int corner = front(rMouthUp, 50 * s);
    defs[side ? 10 : 3] = {
        corner,
        side ? std::array<double, 6>{-9, 7, -4, 4, -4, 4} : std::array<double, 6>{-7, 9, -4, 4, -4, 4},
        {{corner, 5},
         {front(rMouthLow, 50 * s), 5},
         {front(rMouthUp, 25 * s), 2},
         {front(rMouthLow, 25 * s), 2},
         {front(rUnderNose, 50 * s), 1},
         {front(rLipBottom, 50 * s), 2},
         {front(rMouthUp, 75 * s), 1},
         {front(rMouthLow, 75 * s), 1}}};
  }
  // 4 and 5: the upper eyelids, closing down to the lower ones.
  for (int side : {0, 1}) {
    const double s = side ? -1 : 1;
    defs[4 + side] = {
        front(rUpperLid, 50 * s),
        {-1, 1, -(kUpperLid - kLowerLid), 3, -2, 2},
        {{front(rUpperLid, 50 * s), 5}, {front(rUpperLid, 25 * s), 3}, {front(rUpperLid, 75 * s), 3}}};
  }
  // 6 and 7: the brows.
  for (int side : {0, 1}) {
    const double s = side ? -1 : 1;
    defs[6 + side] = {front(rBrow, 50 * s),
                      {-2, 2, -12, 18, -2, 2},
                      {{front(rBrow, 50 * s), 5},
                       {front(rBrow, 25 * s), 4},
                       {front(rBrow, 75 * s), 4},
                       {front(rForehead, 50 * s), 2},
                       {front(rUpperLid, 50 * s), 1}}};
  }
  // 8: the lower lip and the jaw under it, opening the mouth.
  defs[8] = {front(rMouthLow, 0),
             {-5, 5, -20, 3, -3, 3},
             {{front(rMouthLow, 0), 5},
              {front(rMouthLow, 25), 4},
              {front(rMouthLow, -25), 4},
              {front(rLipBottom, 0), 5},
              {front(rLipBottom, 25), 4},
              {front(rLipBottom, -25), 4},
              {front(rMouthLow, 50), 2},
              {front(rMouthLow, -50), 2},
              {front(rLipBottom, 50), 2},
              {front(rLipBottom, -50), 2},
              {front(rChin, 0), 3},
              {front(rChin, 25), 2},
              {front(rChin, -25), 2},
              {front(rJaw, 0), 1}}};
  // 9: the upper lip.
  defs[9] = {front(rMouthUp, 0),
             {-3, 3, -2, 5, -5, 2},
             {{front(rMouthUp, 0), 5},
              {front(rMouthUp, 25), 4},
              {front(rMouthUp, -25), 4},
              {front(rUnderNose, 0), 1}}};
  defs[11] = {front(rCheek, -75), {-3, 3, -3, 3, -3, 3}, {{front(rCheek, -75), 5}}};
  defs[12] = {front(rForehead, 0), {-2, 2, -4, 4, -2, 2}, {{front(rForehead, 0), 5}}};
  defs[13] = {front(rLipBottom, 0), {-2, 2, -4, 2, -2, 2}, {{front(rLipBottom, 0), 5}}};
  defs[14] = {front(rUnderNose, 0), {-2, 2, -2, 2, -2, 2}, {{front(rUnderNose, 0), 5}}};
  for (int i = 0; i < faces3d::kMagnets; ++i) {
    const Def& def = defs[size_t(i)];
    MagnetText& t = out[i];
    t.point = int16_t(def.point);
    t.frame[0] = int16_t(A), t.frame[1] = int16_t(B), t.frame[2] = int16_t(C), t.frame[3] = int16_t(D);
    const auto p = pos(def.point);
    float rest[3], lo[3], hi[3];
    for (int k = 0; k < 3; ++k) {
      rest[k] = float((p[k] - pa[k]) / d[k]);
      lo[k] = float((p[k] - pa[k] + def.range[2 * k] * kScale) / d[k]);
      hi[k] = float((p[k] - pa[k] + def.range[2 * k + 1] * kScale) / d[k]);
    }
    t.rest = {rest[0], rest[1], rest[2]};
    t.minimum = {lo[0], lo[1], lo[2]};
    t.maximum = {hi[0], hi[1], hi[2]};
    t.influenced.clear();
    for (auto& [v, digit] : def.influence) t.influenced.push_back({int16_t(v), int8_t(digit)});
  }
}

// ---- ethnic tables ------------------------------------------------------------------------------------

namespace {

// What each group's faces tend to: per coded feature, the choices of the
// axes the group marks (255: the draw leaves the axis to chance).
struct Tendency {
  int feature;
  uint8_t trans[3], scale[3];
};

std::vector<Tendency> TendenciesOf(int group) {
  constexpr uint8_t _ = 255;
  switch (group) {
    case 0:  // slave: narrow, prominent nose, thin lips, longer chin
      return {{0, {_, 1, _}, {1, _, _}},
              {13, {_, _, _}, {_, _, 1}},
              {6, {_, _, 1}, {1, _, _}},
              {7, {1, _, _}, {_, _, _}}};
    case 1:  // noir: broad nose, full lips, wider mouth
      return {{0, {_, 3, 2}, {4, _, 3}},
              {13, {_, 1, _}, {3, _, 4}},
              {5, {_, _, _}, {3, _, _}},
              {12, {_, _, _}, {3, _, _}}};
    case 2:  // asia: flatter nose, wider cheeks, smaller eyes
      return {{0, {_, 3, _}, {3, 1, _}},
              {7, {3, 1, _}, {_, _, _}},
              {1, {_, _, 3}, {_, _, 1}},
              {11, {_, _, 1}, {_, _, _}}};
    case 3:  // metiss
      return {{0, {_, 2, _}, {3, _, _}}, {13, {_, _, _}, {_, _, 3}}, {5, {_, _, _}, {3, _, _}}};
    case 4:  // arab: long, prominent nose, low strong brows
      return {{0, {_, 0, 1}, {2, 3, 3}}, {3, {_, _, 1}, {3, _, _}}, {6, {_, 1, _}, {_, _, _}}};
    default:  // indie: larger eyes, fuller lips
      return {{1, {_, _, _}, {_, _, 3}},
              {13, {_, _, _}, {_, _, 3}},
              {0, {_, _, _}, {3, _, _}},
              {12, {_, _, _}, {1, _, _}}};
  }
}

}  // namespace

std::vector<EthnicGroup> EthnicTableOf(int sex) {
  const int16_t coded[faces3d::kCodedFeatures] = {0, 1, 3, 5, 6, 7, 9, 11, 12, 13};
  std::vector<EthnicGroup> groups(6);
  uint32_t seed = 0x5EED0u + uint32_t(sex) * 77u;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  for (int g = 0; g < 6; ++g) {
    EthnicGroup& eg = groups[size_t(g)];
    const std::vector<Tendency> tend = TendenciesOf(g);
    const size_t chance = faces3d::kEthnicDraws - tend.size();
    for (size_t d = 0; d < faces3d::kEthnicDraws; ++d) {
      auto& draw = eg.draw[d];
      if (d < chance) {
        // Chance: one axis of one feature nudged either way, or left alone.
        const int16_t f = coded[next(faces3d::kCodedFeatures)];
        const int axis = int(next(6));
        for (int k = 0; k < 3; ++k) {
          EthnicAlternative& a = draw[k];
          a.feature = f;
          a.weight = int16_t(k == 2 ? 40 : 30);
          std::fill(a.trans, a.trans + 3, uint8_t{255});
          std::fill(a.scale, a.scale + 3, uint8_t{255});
          if (k < 2) (axis < 3 ? a.trans[axis] : a.scale[axis - 3]) = uint8_t(k == 0 ? 1 : 3);
        }
      } else {
        // The group's tendency most of the time, halfway now and then.
        const Tendency& t = tend[d - chance];
        auto half = [](uint8_t v) { return v == 255 ? v : uint8_t(v > 2 ? v - 1 : v < 2 ? v + 1 : 2); };
        for (int k = 0; k < 3; ++k) {
          EthnicAlternative& a = draw[k];
          a.feature = int16_t(t.feature);
          a.weight = int16_t(k == 0 ? 70 : k == 1 ? 20 : 10);
          for (int x = 0; x < 3; ++x) {
            a.trans[x] = k == 0 ? t.trans[x] : k == 1 ? half(t.trans[x]) : t.trans[x] == 255 ? 255 : 2;
            a.scale[x] = k == 0 ? t.scale[x] : k == 1 ? half(t.scale[x]) : t.scale[x] == 255 ? 255 : 2;
          }
        }
      }
    }
  }
  return groups;
}

}  // namespace mkdata::faces
