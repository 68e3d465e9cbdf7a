// The face and hair textures: frontal pictures painted over the head's own
// surface (shaded by a light from the upper left), quantised to 256 colours.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "mkdata/faces.h"

namespace mkdata::faces {

namespace {

struct Rgb {
  double r, g, b;
};
Rgb operator*(Rgb c, double k) { return {c.r * k, c.g * k, c.b * k}; }
Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Rgb Mix(Rgb a, Rgb b, double t) { return a * (1 - t) + b * t; }

double Sq(double x) { return x * x; }

double Smooth(double e0, double e1, double x) {
  const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// Value noise on a lattice, smooth, in [0, 1).
double Hash(int x, int y, uint32_t seed) {
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return double((h ^ (h >> 16)) & 0xFFFF) / 65536.0;
}
double Noise(double x, double y, uint32_t seed) {
  const int ix = int(std::floor(x)), iy = int(std::floor(y));
  const double fx = x - ix, fy = y - iy;
  const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const double a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed), c = Hash(ix, iy + 1, seed),
               d = Hash(ix + 1, iy + 1, seed);
  return (a * (1 - sx) + b * sx) * (1 - sy) + (c * (1 - sx) + d * sx) * sy;
}

// The picture's coordinates of a texel (the inverse of TexU and TexV).
double TexelA(int u) { return (u - 128) / kTexScaleU; }
double TexelB(int v) { return (kTexTopV - v) / kTexScaleV; }

// ---- quantising -----------------------------------------------------------------------------------

images::Picture8 Quantise(const std::vector<Rgb>& px) {
  struct Box {
    std::vector<uint32_t> colours;
  };
  std::vector<uint32_t> all(px.size());
  for (size_t i = 0; i < px.size(); ++i) {
    auto c = [](double v) { return uint32_t(std::clamp(v, 0.0, 255.0)); };
    all[i] = (c(px[i].r) << 16) | (c(px[i].g) << 8) | c(px[i].b);
  }
  // Median cut down to 256 boxes.
  std::vector<Box> boxes{{all}};
  auto channel = [](uint32_t c, int k) { return int((c >> (16 - 8 * k)) & 255); };
  while (boxes.size() < 256) {
    size_t best = 0;
    int best_range = -1, best_k = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
      if (boxes[i].colours.size() < 2) continue;
      for (int k = 0; k < 3; ++k) {
        int lo = 255, hi = 0;
        for (uint32_t c : boxes[i].colours)
          lo = std::min(lo, channel(c, k)), hi = std::max(hi, channel(c, k));
        if (hi - lo > best_range) best_range = hi - lo, best = i, best_k = k;
      }
    }
    if (best_range <= 0) break;
    auto& v = boxes[best].colours;
    std::sort(v.begin(), v.end(),
              [&](uint32_t a, uint32_t b) { return channel(a, best_k) < channel(b, best_k); });
    Box upper{std::vector<uint32_t>(v.begin() + std::ptrdiff_t(v.size() / 2), v.end())};
    v.resize(v.size() / 2);
    boxes.push_back(std::move(upper));
  }
  images::Picture8 pic;
  pic.width = pic.height = 256;
  pic.pixels.resize(px.size());
  std::vector<std::array<int, 3>> pal;
  for (size_t i = 0; i < boxes.size(); ++i) {
    double s[3] = {0, 0, 0};
    for (uint32_t c : boxes[i].colours)
      for (int k = 0; k < 3; ++k) s[k] += channel(c, k);
    const double n = double(std::max<size_t>(1, boxes[i].colours.size()));
    pal.push_back({int(s[0] / n + 0.5), int(s[1] / n + 0.5), int(s[2] / n + 0.5)});
    pic.palette[4 * i] = uint8_t(pal.back()[2]);
    pic.palette[4 * i + 1] = uint8_t(pal.back()[1]);
    pic.palette[4 * i + 2] = uint8_t(pal.back()[0]);
  }
  std::vector<int16_t> cache(1 << 18, -1);
  for (size_t i = 0; i < all.size(); ++i) {
    const uint32_t c = all[i];
    const uint32_t key = ((c >> 18) & 63) << 12 | ((c >> 10) & 63) << 6 | ((c >> 2) & 63);
    if (cache[key] < 0) {
      int best = 0, bestd = 1 << 30;
      for (size_t k = 0; k < pal.size(); ++k) {
        const int dr = channel(c, 0) - pal[k][0], dg = channel(c, 1) - pal[k][1],
                  db = channel(c, 2) - pal[k][2];
        const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (d < bestd) bestd = d, best = int(k);
      }
      cache[key] = int16_t(best);
    }
    pic.pixels[i] = uint8_t(cache[key]);
  }
  return pic;
}

// ---- faces ---------------------------------------------------------------------------------------------

struct Look {
  Rgb skin, lips, brows, iris;
  double brow_weight;  // thickness
  double eye_height;   // opening, units
  double beard;        // men: shadow of the beard
};

Look LookOf(int ethnic, int sex) {
  Look l;
  switch (ethnic) {
    case 0:
      l = {{236, 196, 172}, {196, 112, 108}, {112, 80, 52}, {86, 128, 170}, 5.0, 13, 0.25};
      break;
    case 1:
      l = {{110, 70, 48}, {104, 58, 52}, {26, 20, 18}, {60, 36, 20}, 5.0, 13, 0.35};
      break;
    case 2:
      l = {{230, 192, 152}, {190, 110, 100}, {30, 24, 22}, {52, 34, 22}, 4.5, 9, 0.15};
      break;
    case 3:
      l = {{176, 122, 86}, {150, 82, 72}, {44, 30, 22}, {92, 58, 30}, 5.0, 13, 0.3};
      break;
    case 4:
      l = {{204, 156, 116}, {164, 96, 84}, {36, 26, 22}, {72, 46, 24}, 6.5, 12, 0.55};
      break;
    default:
      l = {{156, 104, 72}, {130, 70, 62}, {30, 22, 18}, {58, 36, 20}, 5.5, 13, 0.4};
      break;
  }
  if (sex) {
    l.brow_weight *= 0.65;
    l.beard = 0;
    l.lips = Mix(l.lips, {176, 46, 64}, 0.45);
  }
  return l;
}

// The light: from the viewer's upper left and in front.
double Light(int sex, double a, double b) {
  const double e = 1.5;
  const double dca = (FrontDepth(sex, a + e, b) - FrontDepth(sex, a - e, b)) / (2 * e);
  const double dcb = (FrontDepth(sex, a, b + e) - FrontDepth(sex, a, b - e)) / (2 * e);
  double n[3] = {-dca, -dcb, 1};
  const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  const double l[3] = {-0.38, 0.45, 0.81};
  const double d = (n[0] * l[0] + n[1] * l[1] + n[2] * l[2]) / len;
  return 0.42 + 0.62 * std::max(0.0, d);
}

// The painted eye of one side (s = +1 the viewer's right) at (a, b), over skin.
Rgb Eye(const Look& look, int sex, double s, double a, double b, Rgb skin) {
  const double cx = kEyeX * s, cy = kEye;
  const double half = 26;  // half width
  const double x = (a - cx) / half;
  if (std::fabs(x) > 1.25) return skin;
  const double open = look.eye_height / 2;
  // The almond: the upper lid arches more than the lower one; the outer
  // corner sits a little higher.
  const double tilt = 2.0 * x * s;
  const double w = std::max(0.0, 1 - x * x);
  const double up = cy + tilt + open * 1.15 * std::pow(w, 0.6),
               down = cy + tilt - open * 0.85 * std::pow(w, 0.7);
  Rgb c = skin;
  // Crease and shadow above the lid.
  const double crease = up + 5 + 2 * w;
  c = c * (1 - 0.22 * std::exp(-std::pow((b - crease) / 2.2, 2)) * w);
  if (sex) c = Mix(c, Rgb{120, 100, 140}, 0.18 * Smooth(crease + 6, up, b) * w);
  if (std::fabs(x) <= 1 && b < up && b > down) {
    Rgb white{232, 228, 222};
    white = white * (0.82 + 0.18 * Smooth(up, cy, b));
    c = white;
    const double r = std::hypot(a - cx, (b - cy) * 1.0);
    const double iris = 6.6;
    if (r < iris) {
      Rgb ic = look.iris * (0.75 + 0.45 * Noise((a - cx) * 1.3, (b - cy) * 1.3, 7));
      ic = Mix(ic, look.iris * 0.45, Smooth(iris - 1.6, iris, r));
      if (r < 2.8) ic = {12, 10, 10};
      c = ic;
    }
    if (std::hypot(a - cx + 2.2, b - cy - 2.2) < 1.3) c = {250, 250, 250};
    // The lid's shadow on the eye.
    c = c * (1 - 0.35 * Smooth(up - 3, up, b));
  }
  // Lashes and lid lines.
  const double lash = sex ? 1.9 : 1.2;
  if (std::fabs(x) <= 1.08) {
    const double dl = std::fabs(b - up);
    if (dl < lash) c = Mix(c, Rgb{28, 20, 18}, 0.9 * (1 - dl / lash));
    const double dd = std::fabs(b - down);
    if (dd < 0.9) c = Mix(c, skin * 0.55, 0.6 * (1 - dd / 0.9));
  }
  return c;
}

Rgb Brow(const Look& look, double s, double a, double b, Rgb c) {
  const double x = (a - kEyeX * s) / 34;  // -1 inner .. +1 outer, on either side
  const double t = x * s;
  if (t < -1 || t > 1) return c;
  const double arch = 103 + 6 * std::sin((t + 1) * 1.6) - (t > 0.6 ? (t - 0.6) * 10 : 0);
  const double thick = look.brow_weight * (1.15 - 0.45 * (t + 1) / 2);
  const double d = std::fabs(b - arch) / thick;
  if (d > 1) return c;
  const double hair = 0.65 + 0.35 * Noise(a * 1.4, b * 0.5, 3);
  return Mix(c, look.brows, (1 - d * d) * hair * 0.95);
}

Rgb Mouth(const Look& look, int sex, double a, double b, Rgb c) {
  const double x = std::fabs(a) / kMouthHalf;
  if (x > 1.05) return c;
  const double w = std::max(0.0, 1 - x * x);
  b -= kMouth;  // from the mouth line
  // Upper lip from its cupid's bow down to the mouth line, lower lip below.
  const double bow =
      10.5 + 1.6 * std::exp(-std::pow(a / 5, 2)) - 1.0 * std::exp(-std::pow((std::fabs(a) - 9) / 5, 2));
  // The lips, with the mouth's band (kMouthBandLow to kMouthBandUp) between them.
  const double up = kMouthBandUp - kMouth, low = kMouthBandLow - kMouth;
  const double top = up + (bow - 2) * std::pow(w, 0.5), bottom = low - (sex ? 13 : 11) * std::pow(w, 0.6);
  if (b <= top && b >= bottom) {
    const bool upper = b > 0;
    const double shade =
        upper ? 0.82 + 0.12 * Smooth(top, up, b)
              : 0.9 + 0.25 * Smooth(low, (bottom + low) / 2, b) - 0.2 * Smooth((bottom + low) / 2, bottom, b);
    Rgb lip = look.lips * shade;
    const double edge = std::min(top - b, b - bottom);
    c = Mix(c, lip, Smooth(0, 1.2, edge) * Smooth(1.05, 0.9, x));
  }
  // The mouth's inside: teeth under the upper lip, darkness below them.
  if (x <= 1 && b <= up && b >= low) {
    // From the top: the upper lip's shadow, the teeth, the dark inside.
    const double shadow = up - (up - low) * 0.22, teeth = up - (up - low) * 0.5;
    Rgb inside{46, 18, 20};
    if (b > shadow)
      inside = Rgb{70, 30, 30};
    else if (b > teeth) {
      inside = Rgb{214, 206, 192} * (0.75 + 0.25 * Smooth(shadow, teeth, b));
      if (std::fmod(std::fabs(a) + 3, 7.5) < 0.9) inside = inside * 0.8;  // between the teeth
    }
    c = Mix(c, inside, Smooth(1.0, 0.8, x));
  }
  return c;
}

// The clothes below the neck: a dark jacket over a white collar and a tie
// for a man, a dress with a rounded neckline for a woman.
bool Clothes(int ethnic, int sex, double a, double b, Rgb* c) {
  const double neck = 66;
  if (sex) {
    const double line = kCollar - 8 - 26 * std::exp(-Sq(a / 60));  // the neckline
    if (b > line || (b > kCollar - 40 && std::fabs(a) < neck * 0.2)) return false;
    static const Rgb dress[6] = {{40, 70, 110},  {150, 40, 50}, {30, 100, 90},
                                 {120, 60, 110}, {60, 60, 70},  {170, 110, 40}};
    const double fold = 0.85 + 0.15 * std::sin(a * 0.08 + b * 0.03);
    *c = dress[ethnic % 6] * (fold * (1 - 0.25 * Smooth(80, 200, std::fabs(a))));
    if (b > line - 3) *c = *c * 0.75;
    return true;
  }
  if (b > kCollar + 10 - 0.12 * std::fabs(a)) return false;
  const double x = std::fabs(a);
  const double open = 18 + (kCollar - b) * 0.55;  // the jacket opens in a V
  Rgb out;
  if (x > open) {
    static const Rgb suit[3] = {{44, 48, 62}, {58, 52, 48}, {36, 40, 44}};
    out = suit[ethnic % 3] * (0.9 + 0.1 * Noise(a * 0.4, b * 0.4, 41));
    if (x < open + 3) out = out * 0.6;  // the lapel's edge
  } else if (x < 7 + (kCollar - 14 - b) * 0.08 && b < kCollar - 12) {
    static const Rgb tie[3] = {{120, 28, 36}, {30, 50, 100}, {90, 70, 30}};
    out = tie[(ethnic + 1) % 3] * (0.85 + 0.15 * std::sin(b * 0.9 + a * 0.9));
  } else {
    out = Rgb{226, 226, 220} * (0.88 + 0.12 * Smooth(open, 0, x));
  }
  *c = out;
  return true;
}

}  // namespace

images::Picture8 FaceTexture(int ethnic, int sex) {
  const Look look = LookOf(ethnic, sex);
  std::vector<Rgb> px(256 * 256);
  for (int v = 0; v < 256; ++v)
    for (int u = 0; u < 256; ++u) {
      const double a = TexelA(u), b = TexelB(v);
      Rgb c;
      if (Clothes(ethnic, sex, a, b, &c)) {
        px[size_t(v) * 256 + u] = c;
        continue;
      }
      const double grain = 0.96 + 0.08 * Noise(a * 0.35, b * 0.35, 11 + uint32_t(ethnic));
      double light = Light(sex, a, b);
      // Beyond the face's front: the sides of the head and the ears.
      light *= 1 - 0.35 * Smooth(0, 30, std::fabs(a) - 140);
      // The shadow under the jaw, the neck in the light below it.
      if (b < kJaw + 8)
        light *= 1 - 0.45 * Smooth(kJaw + 8, kJaw - 30, b) * std::exp(-Sq(a / 70) * 0.5) +
                 0.2 * Smooth(kJaw - 40, kCollar, b);
      c = look.skin * (light * grain);
      // Warmth on the cheeks, the nose and the ears.
      for (double s : {-1.0, 1.0}) {
        const double cheek = std::exp(-Sq((a - 70 * s) / 26) - Sq((b - kCheek + 10) / 20));
        c = Mix(c, Rgb{210, 90, 90} * light, (sex ? 0.16 : 0.07) * cheek);
      }
      c = Mix(c, Rgb{200, 100, 90} * light, 0.06 * std::exp(-Sq(a / 12) - Sq((b - kNoseTip) / 10)));
      if (!sex) {
        const double ex = (std::fabs(a) - 152) / 12, ey = (b - (kLowerLid - 6)) / 34;
        const double e = ex * ex + ey * ey;
        if (e < 1) {
          c = c * (0.9 - 0.25 * std::exp(-Sq((e - 0.45) / 0.12)));
          c = Mix(c, Rgb{190, 90, 90} * light, 0.08);
        }
      }
      for (double s : {-1.0, 1.0}) {
        const double n = Sq((a - 8.5 * s) / 4.5) + Sq((b - kNostril) / 2.2);
        if (n < 1) c = c * (0.55 + 0.45 * n);
      }
      // The beard's shadow.
      if (look.beard > 0 && b < kUnderNose && b > kJaw - 40) {
        const double jaw = Smooth(kUnderNose, kUnderNose - 14, b) * (1 - Smooth(kJaw - 10, kJaw - 40, b));
        const double lips = std::exp(-std::pow(a / 46, 6) - std::pow((b - kMouth) / 16, 6));
        const double area = jaw * (1 - lips) * (1 - 0.7 * Smooth(100, 140, std::fabs(a)));
        c = c * (1 - look.beard * 0.38 * area * (0.75 + 0.25 * Noise(a * 0.9, b * 0.9, 5)));
      }
      for (double s : {-1.0, 1.0}) {
        c = Brow(look, s, a, b, c);
        c = Eye(look, sex, s, a, b, c);
      }
      c = Mouth(look, sex, a, b, c);
      px[size_t(v) * 256 + u] = c;
    }
  return Quantise(px);
}

images::Picture8 HairTexture(int hair) {
  static const Rgb colours[4] = {{214, 176, 98}, {104, 62, 34}, {30, 26, 25}, {168, 72, 32}};
  const Rgb base = colours[hair & 3];
  std::vector<Rgb> px(256 * 256);
  for (int v = 0; v < 256; ++v)
    for (int u = 0; u < 256; ++u) {
      const double a = TexelA(u), b = TexelB(v);
      // Strands fall from the crown: stripes across the angle around it.
      const double angle = std::atan2(a, 330 - b);
      const double dist = std::hypot(a, 330 - b);
      const double flow = angle * 60 + 2.5 * Noise(angle * 8, dist * 0.02, 21);
      const double strand =
          0.5 + 0.5 * std::sin(flow * 3.1) * (0.6 + 0.4 * Noise(angle * 40, dist * 0.05, 23));
      const double fine = Noise(angle * 260, dist * 0.08, 29);
      double shade = 0.62 + 0.22 * strand + 0.16 * fine;
      // A sheen across the top, darker toward the sides and the ends.
      shade *= 0.85 + 0.35 * std::exp(-std::pow((b - 235) / 28, 2)) * std::exp(-std::pow(a / 120, 2));
      shade *= 1 - 0.35 * Smooth(90, 190, std::fabs(a));
      shade *= 1 - 0.3 * Smooth(40, -260, b);
      Rgb c = base * shade;
      if (hair == 2) c = c + Rgb{10, 10, 14} * (shade * strand);  // black hair shines bluish
      px[size_t(v) * 256 + u] = c;
    }
  return Quantise(px);
}

}  // namespace mkdata::faces
