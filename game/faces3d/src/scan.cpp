// Scan conversion: edge walking, the active and x-sorted lists, depth order
// at span boundaries and the span pass, line by line from the top.
#include <climits>

#include "faces3d/engine.h"
#include "raster.h"

namespace faces3d {

namespace {

// Draws one frame of screen polygons into a pixel buffer from the top line down, optionally in
// chunks of lines over several _scanline calls, with the position kept in the ScanSave record.
// Each line takes the polygons bucketed for it into the active list, steps each polygon's left and
// right edges, and keeps two circular lists sorted by left x and right x. SpanPass then sweeps
// those start and end events from left to right, keeping a depth-ordered list of the polygons
// under the sweep and drawing each span with the front polygon's filler. Record 0 is the
// background and heads every circular list.
constexpr uint32_t kBg = 0;  // the background record
// Vertices are addressed by byte offset, so walking moves by this size.
constexpr uint32_t kV = sizeof(ScreenVertex);

// Wraps from the last vertex to the first; PrevVertex wraps the other way.
uint32_t NextVertex(const ScreenPoly& p, uint32_t v) { return v + kV >= p.end ? p.first : v + kV; }
uint32_t PrevVertex(const ScreenPoly& p, uint32_t v) { return v == p.first ? p.end - kV : v - kV; }

// ---- edge walkers ---------------------------------------------------------------------------

void TextureEdge(ScreenPoly& p, bool right, const ScreenVertex& V, const ScreenVertex& N, int64_t n,
                 int32_t dw) {
  TexState& t = right ? p.rt : p.lt;
  uint8_t* base = right ? p.rbase : p.lbase;
  // Affine mapping keeps u and v in 16.16 fixed point, with per-line deltas over the edge's n
  // lines.
  if (p.walker == kParcmapl) {
    t.a.u = V.u << 16;
    t.a.v = V.v << 16;
    t.a.du = static_cast<int32_t>(int64_t{static_cast<int16_t>(N.u - V.u)} * 65536 / n);
    t.a.dv = static_cast<int32_t>(int64_t{static_cast<int16_t>(N.v - V.v)} * 65536 / n);
  } else if (p.walker == kParcmapx) {
    int32_t du, dv;
    if (dw <= 0) {  // receding: the far end is N
      t.p.k = DepthRatio(V.w, N.w) - 0x1FF8000;
      t.p.dk = static_cast<int32_t>(-int64_t{t.p.k} / n);
      t.p.cursor = 0;
      base[0] = static_cast<uint8_t>(V.u), base[1] = static_cast<uint8_t>(V.v);
      du = static_cast<int16_t>(N.u - V.u), dv = static_cast<int16_t>(N.v - V.v);
    } else {  // approaching: the far end is V
      t.p.k = 0;
      t.p.dk = static_cast<int32_t>((int64_t{DepthRatio(N.w, V.w)} - 0x2000000) / n);
      // The cursor starts n below 0x7FFF, so it reaches 0x7FFF on the edge's last line.
      t.p.cursor = static_cast<int32_t>(0x7FFF - std::min<int64_t>(n, 0x7FFF));
      base[0] = static_cast<uint8_t>(N.u), base[1] = static_cast<uint8_t>(N.v);
      du = static_cast<int16_t>(V.u - N.u), dv = static_cast<int16_t>(V.v - N.v);
    }
    LogCoefficients(du, dv, n, &t.p.ucoef, &t.p.vratio);
  }
}

void TextureBottom(ScreenPoly& p, bool right, const ScreenVertex& V) {
  TexState& t = right ? p.rt : p.lt;
  if (p.walker == kParcmapl) {
    t.a.u = V.u << 16;
    t.a.v = V.v << 16;
  } else if (p.walker == kParcmapx) {
    uint8_t* base = right ? p.rbase : p.lbase;
    base[0] = static_cast<uint8_t>(V.u), base[1] = static_cast<uint8_t>(V.v);
    // A finished side gets a flat texture state at its last vertex.
    t.p.k = 0, t.p.cursor = 0, t.p.ucoef = 0x4000, t.p.vratio = 0;
  }
}

void TextureSkip(ScreenPoly& p, bool right, int64_t s) {
  TexState& t = right ? p.rt : p.lt;
  if (p.walker == kParcmapl) {
    t.a.u = static_cast<int32_t>(t.a.u + t.a.du * s);
    t.a.v = static_cast<int32_t>(t.a.v + t.a.dv * s);
  } else if (p.walker == kParcmapx) {
    t.p.k = static_cast<int32_t>(t.p.k + t.p.dk * s);
    t.p.cursor = static_cast<int32_t>(std::min<int64_t>(t.p.cursor + s, INT32_MAX));
  }
}

void StepSide(ScreenPoly& p, bool right) {
  SideState& s = right ? p.r : p.l;
  s.x = Add32(s.x, s.dx);
  s.w = s.w + static_cast<uint32_t>(s.dw);
  TexState& t = right ? p.rt : p.lt;
  if (p.walker == kParcmapl) {
    t.a.u = Add32(t.a.u, t.a.du);
    t.a.v = Add32(t.a.v, t.a.dv);
  } else if (p.walker == kParcmapx) {
    t.p.k = Add32(t.p.k, t.p.dk);
    if (t.p.cursor < INT32_MAX) ++t.p.cursor;
  }
}

void EndSide(ScreenPoly& p, bool right, const ScreenVertex& V) {
  SideState& s = right ? p.r : p.l;
  s.x = V.x, s.w = V.w;
  // The huge slope pushes left x past right x on the next step, and lines -1 keeps WalkSide from
  // fetching again, so ScanLine drops the polygon.
  s.dx = right ? -0x40000000 : 0x40000000;
  s.lines = -1;
  TextureBottom(p, right, V);
}

// Fetches the next edge of one side, walking the vertex list forward on the
// left and backward on the right, from the cursor vertex.
void Fetch(ScreenPoly& p, bool right, int32_t Y) {
  SideState& s = right ? p.r : p.l;
  uint32_t& cur = right ? p.rcur : p.lcur;
  // y falls as the scan goes down, so an edge runs down from V to N when n = V.y - N.y is
  // positive; the guard bounds the walk by the vertex count plus one.
  for (uint32_t guard = (p.end - p.first) / kV + 1; guard > 0; --guard) {
    const ScreenVertex V = *SV(cur);
    s.x = V.x, s.w = V.w;
    // The side ends at the polygon's bottom vertex or at a vertex already below this line.
    if (V.y == p.bottom || V.y < Y) {
      EndSide(p, right, V);
      return;
    }
    const uint32_t next = right ? PrevVertex(p, cur) : NextVertex(p, cur);
    const ScreenVertex N = *SV(next);
    const int64_t n = int64_t{V.y} - N.y;
    if (V.y == Y ? n <= 0 : N.y >= Y) {  // horizontal and rising edges, or edges above the view
      cur = next;
      continue;
    }
    s.lines = static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX));
    s.dx = static_cast<int32_t>((int64_t{N.x} - V.x) / n);
    s.dw = static_cast<int32_t>((int64_t{N.w} - int64_t{V.w}) / n);
    TextureEdge(p, right, V, N, n, s.dw);
    cur = next;
    if (V.y != Y) {  // entered mid-edge on the top line
      // Example: an edge from y 10 to y 0 entered at Y 7 skips 3 lines, starts 3/10 of the way
      // along and has 7 lines left.
      const int64_t skip = int64_t{V.y} - Y;
      s.x = static_cast<int32_t>(V.x + (int64_t{N.x} - V.x) * skip / n);
      s.w = static_cast<uint32_t>(V.w + (int64_t{N.w} - int64_t{V.w}) * skip / n);
      TextureSkip(p, right, skip);
      s.lines = static_cast<int32_t>(s.lines - skip);
    }
    return;
  }
  EndSide(p, right, *SV(cur));
}

// One line of one side; true when it fetched a new edge.
bool WalkSide(ScreenPoly& p, bool right, int32_t Y) {
  SideState& s = right ? p.r : p.l;
  if (--s.lines != 0) {
    StepSide(p, right);
    return false;
  }
  Fetch(p, right, Y);
  return true;
}

// ---- x-sorted lists -----------------------------------------------------------------------------

template <bool R>
struct XList {
  // R selects the right-edge links and key, otherwise the left ones; both lists are circular
  // through record 0.
  static uint32_t& Next(uint32_t o) { return R ? SP(o)->rnext : SP(o)->lnext; }
  static uint32_t& Prev(uint32_t o) { return R ? SP(o)->rprev : SP(o)->lprev; }
  static int32_t Key(uint32_t o) { return R ? SP(o)->r.x : SP(o)->l.x; }
  static void InsertBefore(uint32_t o, uint32_t at) {
    const uint32_t before = Prev(at);
    Next(before) = o, Prev(o) = before;
    Next(o) = at, Prev(at) = o;
  }
  static void Remove(uint32_t o) {
    Next(Prev(o)) = Next(o);
    Prev(Next(o)) = Prev(o);
  }
  // A sorted temporary list, linked through Next only.
  static void AddSorted(uint32_t* head, uint32_t o) {
    uint32_t* at = head;
    while (*at != kNil && Key(*at) < Key(o)) at = &Next(*at);
    Next(o) = *at;
    *at = o;
  }
  // Re-sorts by insertion, then merges the temporary list.
  static void Sort(uint32_t temp) {
    // Insertion pass: each entry whose key is below its predecessor's moves back to just after the
    // last entry whose key is not above it.
    for (uint32_t e = Next(kBg); e != kBg;) {
      const uint32_t following = Next(e);
      if (Prev(e) != kBg && Key(e) < Key(Prev(e))) {
        uint32_t after = Prev(e);
        Remove(e);
        while (after != kBg && Key(after) > Key(e)) after = Prev(after);
        InsertBefore(e, Next(after));
      }
      e = following;
    }
    // The temporary list is already sorted, so one forward cursor merges it; new entries go after
    // existing equal keys.
    uint32_t at = Next(kBg);
    while (temp != kNil) {
      const uint32_t o = temp;
      temp = Next(o);
      while (at != kBg && Key(at) <= Key(o)) at = Next(at);
      InsertBefore(o, at);
    }
  }
};

// ---- depth order ----------------------------------------------------------------------------------

// Whether P, which starts at the current x, lies in front of Q.
bool InFront(const ScreenPoly& P, const ScreenPoly& Q) {
  // Larger w counts as nearer. Cases go in order: P's left depth against both ends of Q, then the
  // right ends, then Q's depth interpolated at P's left x. Example: Q from x 0 to 10 with w 100 to
  // 200, P from x 4 to 8 with w 150: Q at 4 is 140, so P is in front.
  const int64_t pl = P.l.x, pr = P.r.x, ql = Q.l.x, qr = Q.r.x;
  const int64_t pdl = P.l.w, pdr = P.r.w, qdl = Q.l.w, qdr = Q.r.w;
  if (pdl > qdl && pdl > qdr) return true;
  if (pdl < qdl && pdl < qdr) return false;
  if (pl == qr) return pdl > qdr;
  if (pr <= qr) {
    if (pdr > qdl && pdr > qdr) return true;
    if (pdr < qdl && pdr < qdr) return false;
  } else {
    if (qdr > pdl && qdr > pdr) return false;
    if (qdr < pdl && qdr < pdr) return true;
  }
  if (pl != ql) {
    if (qr == ql) return pdl > qdl;
    return pdl > qdl + (pl - ql) * (qdr - qdl) / (qr - ql);
  }
  if (pdl != qdl) return pdl > qdl;
  if (pr == qr) return pdr > qdr;
  if (pr < qr) return pdr > qdl + (pr - ql) * (qdr - qdl) / (qr - ql);
  return pdl + (qr - pl) * (pdr - pdl) / (pr - pl) > qdr;
}

// Every polygon in front of `at` in the depth list is see-through (or none is).
bool ClearBefore(uint32_t at) {
  // Stops at `at` or at the end of the list; any opaque polygon before `at` hides the change in
  // front.
  for (uint32_t q = SP(kBg)->dnext; q != at && q != kBg; q = SP(q)->dnext)
    if (!(SP(q)->flags & kPolSeeThrough)) return false;
  return true;
}

void FillFront(int32_t endx) { RunFiller(*SP(SP(kBg)->dnext), endx); }

void SpanPass(int32_t centreX) {
  ScreenPoly& bg = *SP(kBg);
  bg.dnext = bg.dprev = kBg;
  g_scan.start = -centreX;
  uint32_t L = bg.lnext, R = bg.rnext;
  for (;;) {
    // Starts and ends are taken in x order, and a start wins a tie.
    if (SP(L)->l.x <= SP(R)->r.x) {  // L starts
      uint32_t q = bg.dnext;
      while (q != kBg && !InFront(*SP(L), *SP(q))) q = SP(q)->dnext;
      if (ClearBefore(q)) {
        // x is in 16.16 fixed point; the visible span up to here is drawn before the front
        // changes.
        const int32_t x = SP(L)->l.x >> 16;
        // Past centreX, the view's right edge, nothing more can show on this line.
        if (x > centreX) break;
        FillFront(x);
      }
      const uint32_t before = SP(q)->dprev;
      SP(L)->dprev = before, SP(L)->dnext = q;
      SP(before)->dnext = L, SP(q)->dprev = L;
      L = SP(L)->lnext;
    } else {  // R ends
      if (R == kBg) break;
      if (ClearBefore(R)) {
        // Right x is inclusive, so the span ends one pixel after it.
        const int32_t x = (SP(R)->r.x >> 16) + 1;
        if (x > centreX) break;
        FillFront(x);
      }
      ScreenPoly& r = *SP(R);
      // A polygon that never entered the depth list this line has kNil links and is skipped.
      if (r.dnext != kNil) {
        SP(r.dprev)->dnext = r.dnext;
        SP(r.dnext)->dprev = r.dprev;
        r.dnext = r.dprev = kNil;
      }
      R = r.rnext;
    }
  }
  FillFront(centreX + 1);
  // Polygons still in the depth list leave it for the next line.
  for (uint32_t q = bg.dnext; q != kBg;) {
    const uint32_t n = SP(q)->dnext;
    SP(q)->dnext = SP(q)->dprev = kNil;
    q = n;
  }
  bg.dnext = bg.dprev = kBg;
}

void StartFrame(int32_t colfond, int32_t mode, int32_t centreY) {
  ScreenPoly& bg = *SP(kBg);
  bg = ScreenPoly{};
  // Colour -1 marks the background see-through; mode 1 selects the 16-bit filler.
  bg.flags = colfond == -1 ? kPolSeeThrough : 0;
  bg.colour = static_cast<uint16_t>(colfond);
  bg.pick = -1;
  bg.filler = mode == 1 ? kS16flat : kSegflat;
  // Background left x above its right x makes the end branch run once both lists reach record 0,
  // and that branch then breaks.
  bg.l.x = 0x70010000;
  bg.r.x = 0x70000000;
  bg.next = kNil;
  bg.lnext = bg.lprev = bg.rnext = bg.rprev = bg.dnext = bg.dprev = kBg;
  *Save() = ScanSave{0, centreY, 2 * centreY + 1, 1};
}

// One line: activation, edge walking, sorting and the span pass.
void ScanLine(int32_t centreX, int32_t y, uint32_t bucket) {
  ScreenPoly& bg = *SP(kBg);
  // 1. The polygons whose top is on this line join the front of the active list.
  if (uint32_t first = _taby[bucket]; first != kNil) {
    uint32_t last = first;
    for (uint32_t o = first; o != kNil; o = SP(o)->next) {
      ScreenPoly& p = *SP(o);
      p.l.lines = p.r.lines = 1;
      p.inlists = 0;
      p.dnext = p.dprev = kNil;
      last = o;
    }
    // The bucket's chain goes to the head of the active list and the bucket is cleared, so each
    // polygon is taken once.
    SP(last)->next = bg.next;
    bg.next = first;
    _taby[bucket] = kNil;
  }
  // 2. Walk the sides; new polygons go to the temporary lists, finished ones leave.
  uint32_t tempL = kNil, tempR = kNil;
  for (uint32_t prev = kBg, o = bg.next; o != kNil;) {
    ScreenPoly& p = *SP(o);
    const uint32_t next = p.next;
    WalkSide(p, false, y);
    WalkSide(p, true, y);
    // A polygon joins the x lists on the first line its sides are in order, and leaves every list
    // once left x passes right x.
    if (!p.inlists && p.l.x <= p.r.x) {
      XList<false>::AddSorted(&tempL, o);
      XList<true>::AddSorted(&tempR, o);
      p.inlists = 1;
    }
    if (p.l.x > p.r.x) {
      SP(prev)->next = next;
      if (p.inlists) {
        XList<false>::Remove(o);
        XList<true>::Remove(o);
      }
      p.inlists = 0;
    } else {
      prev = o;
    }
    o = next;
  }
  // 3. Keep the x lists sorted and merge the new polygons in.
  XList<false>::Sort(tempL);
  XList<true>::Sort(tempR);
  // 4. The spans.
  SpanPass(centreX);
}

}  // namespace

bool ViewFits(int32_t centreX, int32_t centreY) {
  // A frame covers 2*centreY+1 lines, which must fit within _maxligne.
  return EngineReady() && centreX >= 0 && centreY >= 0 && int64_t{2} * centreY + 1 <= _maxligne;
}

int32_t _scanline(uint8_t* topleft, int32_t centreX, int32_t centreY, int32_t pitch, int32_t colfond,
                  int32_t lines, int32_t pickX, int32_t pickY, int32_t* pick, int32_t mode) {
  if (!ViewFits(centreX, centreY) || !topleft) return 0;
  int64_t chunk;
  if (lines <= 0) {
    StartFrame(colfond, mode, centreY);
    if (pick) *pick = -1;
    chunk = lines == 0 ? INT64_MAX : -int64_t{lines} - 1;
  } else {
    if (!Save()->inprogress) return 0;
    chunk = lines;
  }
  const int32_t bpp = mode == 1 ? 2 : 1;
  ScanSave& sv = *Save();
  g_scan.pick = pick;
  for (;;) {
    const int32_t y = sv.y;
    g_scan.line = topleft + int64_t{centreY - y} * pitch + int64_t{centreX} * bpp;
    // Off the pick line the threshold lies left of every span start, -centreX, so no run answers
    // the pick.
    g_scan.threshold = y == pickY ? pickX : -centreX - 1;
    // The bucket counts lines from the top of the frame and indexes _taby.
    ScanLine(centreX, y, static_cast<uint32_t>(sv.bucket));
    ++sv.bucket, --sv.y;
    if (--sv.linesleft <= 0) {
      sv.inprogress = 0;
      return 0;
    }
    if (--chunk == 0) return 1;
  }
}

}  // namespace faces3d
