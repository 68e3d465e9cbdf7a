// The fixed-point 3D engine under the faces: number tables, set-up and
// configuration, the scene stores and their loaders, texture maps, the
// observer and the frame pipeline, clipping, scan conversion and span
// filling.  A flat set of functions over global pools sized once by `_ini3d`.
//
// Numbers: positions 18.14 fixed point (1.0 = 0x4000), mesh vertices 16-bit
// whole units, matrices 3 x 3 signed 16-bit row by row (1.0 = 0x4000),
// angles 16-bit turns (0x10000 a full turn).
//
// Loaders return 0 for success and the codes of `_texteerreur` otherwise.
// Files are read through `ReadDataFile` (faces3d/datafiles.h): relative
// names resolve against the faces' data folder, without regard to case.
//
// On faulty input:
// - A near distance below 4 (18.14) is raised to 4 where it is used, so the
//   projection never divides by zero; a view with a focal length of 0, or
//   taller than the line table, draws nothing.
// - Every loader checks its counts, vertex, component and parent numbers and
//   stops at the first malformed value with -11 ("fichier incorrect").
// - A placement keeps at most four rotation steps; further words are read
//   and dropped.
// - A texture's size (128 or 256) is kept with the loaded texture and picks
//   the span filler; a polygon's bit 6 is set or cleared to match it.
// - Light and fog rows are kept inside their tables; logarithm table indices
//   are masked to the tables.
// - `_desalloc3d` may run twice; a failed `_allocmem3d` frees what it took.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace faces3d {

// ---- numbers and tables -------------------------------------------------------
extern int16_t _tabcos[4096];
// 0xC000 bytes of table; the rest is zero so that any 16-bit index stays inside.
extern uint8_t _tabexp[0x10000];
extern int16_t _tablnint[0x8000];
extern int16_t _tabln[8192];
extern const int16_t _identite[9];

void _initables();
void _calctexp();
void _calctlnint();
void _calctln();
void _calctcos();
void _initaby();
int32_t _mycosinus(int32_t angle);
int32_t _mysinus(int32_t angle);

// ---- set-up, limits, settings -----------------------------------------------------
// Result codes of every loader.
enum : int32_t {
  kOk = 0,
  kFichierIntrouvable = 1,
  kHandlerIncorrect = 2,
  kMobileIntrouvable = 3,
  kTropDeMobiles = -1,
  kTropDeVertices = -2,
  kTropDePolygones = -3,
  kTropDeComposantes = -4,
  kTropDeMaps = -5,
  kTropDObjets = -6,
  kTropDeComposantesObjets = -7,
  kTropDeBoites = -8,
  kTropDeLiens = -9,
  kMapsIntrouvables = -10,
  kFichierIncorrect = -11,  // a file whose values are missing or out of range
};
const char* _texteerreur(int32_t code);
void _echoerreur(int32_t code);  // prints the text on standard output; for a console tool, not the game

// The caller's limits record, twelve 32-bit integers in this order.
struct Limits {
  int32_t maxmobile, maxvrt, maxpol, maxcomp, maxmap, maxhand, maxobjet, maxcompobj, sizebuffp, maxligne,
      maxbox, maxlink;
};
extern const Limits kPreset0, kPreset1;

extern int32_t _mode3d;    // 0 8-bit palette indices, 1 16-bit
extern uint8_t _in15bits;  // 16-bit pixels are RGB555 (else RGB565)

extern int32_t _maxmobile, _maxvrt, _maxpol, _maxcomp, _maxmap, _maxhand, _maxobjet, _maxcompobj, _sizebuffp,
    _maxligne, _maxbox, _maxlink;

// mode 0 8-bit, 1 RGB565, 2 RGB555 (and RGB555 for good).  -1 out of memory
// or unusable limits.
int32_t _ini3d(const Limits* limits, int32_t mode);
int32_t _ini3d(int32_t preset, int32_t mode);  // preset 0 or 1
int32_t _allocmem3d(const Limits* limits);
int32_t _desalloc3d();
bool EngineReady();  // the pools are allocated

// Settings (their ".cfg" keywords in the comments).
extern int32_t _epsi;       // zclipfront: near distance, 18.14
extern int32_t _zclipmax;   // zclipback: far distance, whole units
extern int32_t _zlineaire;  // zlineaire: beyond this depth maps are affine
extern int32_t _inc_mov, _max_mov, _brake_mov, _inc_rot, _max_rot, _brake_rot;
extern int32_t _rayon;                  // rayon: observer radius in the boxes
extern int32_t _gravity;                // gravity: 18.14 fall per step
extern int32_t _colfond;                // col_fond: background, -1 none
extern int32_t _projettemap;            // projettemap: 8-bit textures to the engine palette
extern int32_t _coldefaut;              // coldefaut: a group's colour
extern int32_t _rfond, _vfond, _bfond;  // fog colour, 6-bit
extern int32_t _zbrouillard;            // zbrouillard: where fog begins
void _inivarglob();
int32_t _loadcfg(const char* path);               // 1 when the file cannot be read
void ParseCfg(const uint8_t* text, size_t size);  // the keyword lines of a ".cfg"
int32_t NearZ();                                  // `_epsi`, at least 4

// Colours.
extern uint8_t _pal[256][3];  // 6-bit red, green, blue
extern uint32_t _cachepal[16];
extern int32_t _indexcache;
extern uint8_t _tbconv[4096];  // light and fog table
int32_t _readpal(const char* path);
void ParsePal(const uint8_t* text, size_t size);
void _hsvpal();
void _hsv2rvb(int32_t index, float hue, float value, float saturation);
void _inipal();
void _inidegrad();
int32_t _initbconv16();
int32_t _col16(int32_t r, int32_t g, int32_t b);
int32_t _initabmap16(uint16_t* table);
int32_t _dist(int32_t r1, int32_t g1, int32_t b1, int32_t r2, int32_t g2, int32_t b2);
int32_t _proj(int32_t r, int32_t g, int32_t b, const uint8_t (*palette)[3]);
int32_t _projlim(int32_t r, int32_t g, int32_t b, const uint8_t (*palette)[3], int32_t first, int32_t last);
int32_t _projcache(int32_t r, int32_t g, int32_t b);

// ---- scene records ---------------------------------------------------------------
constexpr int kMaxRotSteps = 4;

struct Mobile {
  char name[12];                                         // empty: deleted
  int32_t ncomp, nvrt, vrt, npol, pol, comp, nmap, map;  // counts and first entries in the pools
  int32_t radius;                                        // bounding radius, whole units
  int32_t forward;                                       // new index while compacting
};
struct Vertex {
  int16_t x, y, z;
  uint8_t comp;
  uint8_t mark;  // needed by a visible polygon this frame
};
struct Corner {
  int16_t vertex;  // vertex number in the mobile
  int16_t u, v;    // texels 0..255
};
// Polygon flags.
enum : uint16_t {
  kPolLit = 1,
  kPolTextured = 4,
  kPolQuad = 8,
  kPolSeeThrough = 0x10,
  kPolAffine = 0x20,
  kPolSmallMap = 0x40,
};
struct Polygon {
  uint16_t flags;
  uint16_t colour;  // pixel value, palette index or map number
  int16_t comp;     // component of all corners, or -1
  int16_t visible;  // facing mark of the current frame
  int16_t normal[3];
  Corner c[4];  // a triangle's fourth corner repeats the third's u and v
};
struct Component {
  int16_t parent;  // -1: placed from the object (or the base)
  int16_t x, y, z;
};
struct MapRef {
  char name[24];
  int32_t slot;     // in `_loadedmap`, -1 none
  uint8_t* pixels;  // the texture buffer, null until `_checkmap` resolves it
};
struct RotStep {
  uint16_t axis;  // 1 about x, 2 about y, 3 about z, 0 ends the list
  uint16_t angle;
};
// A placement (rotation list and position) or a world record (matrix and
// position): the object placements, their world records and the observer.
struct Placement {
  uint16_t flags;
  RotStep rot[kMaxRotSteps + 1];
  int16_t m[9];
  int32_t pos[3];
};
struct Object {
  int32_t state;  // 1 live, 0 deleted
  int32_t mob;    // -1 none
  int32_t pas;    // first placement in `_pas`; the world records follow them
  int32_t world;
  int32_t obs;      // first eye position in `_obs`
  int32_t next;     // next object of the group, -1 ends
  int32_t forward;  // new index while compacting
  int32_t box;      // collision box, -1 none
};
struct Eye {
  int16_t x, y, z;
};
struct Group {
  int32_t first;       // first object, -1: unused
  int32_t next, prev;  // ring of active groups, -1 outside it
  int32_t parent, parentcomp;
  int32_t cursors[7];
  int32_t colour;
  int32_t visible;
};
struct RotVertex {
  int32_t X, Y, Z;  // camera frame, 18.14
  int32_t sx, sy;   // pixels from the view centre
  uint32_t w;       // depth value
};

// Pools and counters.
extern uint32_t* _taby;
extern uint8_t* _polw;
extern RotVertex* _vrw;
extern Mobile* _mob;
extern Vertex* _vr;
extern Polygon* _po;
extern Component* _per;
extern MapRef* _mapp;
extern Group* _group;
extern Object* _ob;
extern Placement* _pas;
extern Eye* _obs;
extern int32_t _nmob, _nvrt, _npol, _npere, _nmap, _nobj, _npas, _nobs;
extern int32_t _nummapperso;
extern int32_t _reserve;

// ---- stores and groups ----------------------------------------------------------------
void _newmob();
void _newscn();
void _inigroupe();
void _inibase();
int32_t _mobbyname(const char* name);  // index, -1 none
int32_t _delmobbyname(const char* name);
int32_t _delgroupe(int32_t h);
int32_t _activegroupe(int32_t h);
int32_t _desactivegroupe(int32_t h);
Object* _handler_to_objet(int32_t h);
Group* _handler_to_groupe(int32_t h);
Placement* _pass_obj(int32_t h, int32_t component);
int32_t _getfreehandler();
int32_t _GCmobiles();
int32_t _GCscene();

// ---- loading -------------------------------------------------------------------------------
int32_t _readfiles2(const char* base, int32_t group, const char* text);
int32_t _readfiles(const char* base, int32_t group);  // not called by the game, which loads its meshes one by one
int32_t _loadmob2(const char* path, const char* wanted, int32_t scale, const char* text);
int32_t _loadmob(const char* path, const char* wanted, int32_t scale);
// `_loadmob` on the bytes of a ".mob" file.
int32_t ParseMobFile(const uint8_t* text, size_t size, const char* wanted, int32_t scale);
int32_t _loadscn(const char* path, int32_t group);
int32_t ParseScn(const uint8_t* text, size_t size, int32_t group);
// Not called by the game, whose objects come from the scene files.
int32_t _addobjet(const char* name, int32_t group, int32_t x, int32_t y, int32_t z, int32_t a1, int32_t a2,
                  int32_t a3);
int32_t _copymob(const char* source, const char* newname);  // not called by the game: a mesh duplicated under a new name
int32_t _cutpath(char* path);
void _vnorm(const Vertex& a, const Vertex& b, const Vertex& c, int16_t out[3]);
void _vnorm16(const int16_t a[3], const int16_t b[3], const int16_t c[3], int16_t out[3]);

// ---- texture maps --------------------------------------------------------------------------
struct LoadedMap {
  char name[24];
  int32_t used;
  uint8_t* pixels;  // size x size texels, then 8 x 256 colours in 16-bit modes
  int32_t size;     // 256, or 128 for names with '@'
};
extern LoadedMap _loadedmap[256];
extern int32_t _maxnummap;
void _inimemmap();
void _videmap();
int32_t _mapbyname(const char* name);
int32_t _checkmap(const char* folder);
int32_t _checkmapall(const char* folder);  // not called by the game, which loads the maps of active groups
int32_t _checkmapbis(const char* folder, int32_t activeOnly);
void _filtremap();  // not called by the game: the release half of _checkmapbis alone
int32_t _readonemap(const char* path, uint8_t* buffer, const char* name, int32_t size);
// The decoding half of `_readonemap`: 0, or -1 for a file of the wrong size or shape.
int32_t DecodeMap(const uint8_t* file, size_t size, uint8_t* buffer, const char* name, int32_t mapsize);

// ---- collision boxes -------------------------------------------------------------------------
struct Box {
  int32_t id;
  int16_t link;    // first link, -1 none
  int16_t active;  // 1 after loading
  int32_t ref[3];  // reference point, 18.14
  int16_t normal[6][3];
  int32_t offset[6];
  int32_t maxradius;  // whole units
};
struct Link {
  int16_t box;
  int16_t next;
};
extern Box* _box;
extern Link* _link;
extern int32_t _nbox, _nlink;
extern const int32_t _oppose[6];
void _inibox();
int32_t _loadbox(const char* path);
int32_t ParseBox(const uint8_t* text, size_t size);
int32_t _prodscal(const int16_t* a, const int16_t* b);
int32_t _prodscalis(const int32_t* p, const int16_t* n);
int32_t _distance2(const int32_t* a, const int32_t* b);
void _vnormb(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out);
// Boxes are indices into `_box`, -1 none.  Points are 18.14, radii whole units.
int32_t _dansboite(const int32_t* point, int32_t box, int32_t radius);
int32_t _projectbox(const int32_t* point, int32_t box, int32_t* out, int32_t radius);
int32_t _inwhichbox(const int32_t* point, int32_t* out, int32_t radius);
int32_t _newposition(int32_t unused, int32_t box, int32_t* point, int32_t radius);

// ---- observer and frames -----------------------------------------------------------------------
struct Observer : Placement {
  int16_t focal_x, focal_y;
  int16_t centre_x, centre_y;
  uint8_t* buffer;
  int16_t pitch;   // bytes per line
  int16_t offset;  // bytes added to the buffer when drawing
  int32_t cursors[7];
  int32_t group, component;  // attached to, 0: free
  int32_t box, radius;
};
void _iniobs(Observer* obs, uint16_t flags, int32_t centreX, int32_t centreY, uint8_t* buffer, int32_t pitch,
             int32_t offset);
void _calc3d(Observer* obs);
void _image3d(Observer* obs);
// The scans by steps are not called by the game, which draws a face's
// frame whole (_image3d).
int32_t _firstscan(Observer* obs, int32_t n);
int32_t _nextscan(Observer* obs, int32_t n);
void _image3dplot(Observer* obs, int32_t x, int32_t y, int32_t* result);
int32_t _firstscanplot(Observer* obs, int32_t n, int32_t x, int32_t y, int32_t* result);
int32_t _nextscanplot(Observer* obs, int32_t n, int32_t x, int32_t y, int32_t* result);
void _calcmatobs(const Observer* obs, Placement* camera);
void _calcmattampon(const Object& object, const Placement& base);

// ---- motion ------------------------------------------------------------------------------------
// The talking heads use none of these (their interface writes the observer
// and the placements itself): for a scene whose objects and observer move.
// An argument of this value leaves its field as it is.
constexpr int32_t kKeepMarker = INT32_MIN;
int32_t _move_in_notest(Placement* p, int32_t x, int32_t y, int32_t z, int32_t a, int32_t b, int32_t c);
int32_t _move_to_notest(Placement* p, int32_t dx, int32_t dy, int32_t dz, int32_t da, int32_t db, int32_t dc);
int32_t _move_in_test(Placement* p, int32_t x, int32_t y, int32_t z, int32_t a, int32_t b, int32_t c,
                      int32_t radius);
int32_t _move_to_test(Placement* p, int32_t box, int32_t dx, int32_t dy, int32_t dz, int32_t da, int32_t db,
                      int32_t dc, int32_t radius);
int32_t _move_in_box(Placement* p, int32_t id, int32_t a, int32_t b, int32_t c, int32_t radius);
int32_t _obj_direct(int32_t h, int32_t x, int32_t y, int32_t z, int32_t a, int32_t b, int32_t c);
int32_t _obj_relatif(int32_t h, int32_t dx, int32_t dy, int32_t dz, int32_t da, int32_t db, int32_t dc);
int32_t _obs_direct(Observer* obs, int32_t x, int32_t y, int32_t z, int32_t a, int32_t b, int32_t c);
int32_t _obs_relatif(Observer* obs, int32_t dx, int32_t dy, int32_t dz, int32_t da, int32_t db, int32_t dc);
int32_t _obj_in_box(int32_t h, int32_t id, int32_t a, int32_t b, int32_t c);
int32_t _obs_in_box(Observer* obs, int32_t id, int32_t a, int32_t b, int32_t c);
int32_t _addobjet_test(const char* name, int32_t group, int32_t x, int32_t y, int32_t z, int32_t a1,
                       int32_t a2, int32_t a3);
void _inicurseurs(int32_t* cursors);
void _interf(int32_t* cursors, Placement* p, uint16_t key);
int32_t _obj_interf(int32_t h, uint16_t key);
void _obs_interf(Observer* obs, uint16_t key);
void _erosion_mouvmt(int32_t* cursors);
void _erosion_rotat(int32_t* cursors);
int32_t _moveobj(int32_t h);
void _moveobs(Observer* obs);
// A parent that is not a group in use, or that the group carries, is refused.
int32_t _attachobj(int32_t h, int32_t parent, int32_t component, int32_t flags);
int32_t _attachobs(Observer* obs, int32_t group, int32_t component, int32_t flags);
int32_t _targetobj(int32_t h, int32_t x, int32_t y, int32_t z, int32_t c);
int32_t _targetobs(Observer* obs, int32_t x, int32_t y, int32_t z, int32_t c);
int32_t _targetobj_to_obj(int32_t h, int32_t target, int32_t c);
int32_t _targetobs_to_obj(Observer* obs, int32_t target, int32_t c);
int32_t _capobj(int32_t h, int32_t x, int32_t z);
int32_t _capobs(Observer* obs, int32_t x, int32_t z);
int32_t _capobj_to_obj(int32_t h, int32_t target);
int32_t _capobs_to_obj(Observer* obs, int32_t target);

// ---- matrices and vertices ---------------------------------------------------------------------
void _rotcos(const RotStep* list, int16_t* m, const int16_t* tabcos);
void _prodmat(const int16_t* a, const int16_t* b, int16_t* p);
void _prodmatvec(const int16_t* m, const int16_t* v, int16_t* out);
void _prodmatvecl(const int16_t* m, const int32_t* v, int32_t* out);
void _prodtmatvecl(const int16_t* m, const int32_t* v, int16_t* out);
void _transposee(const int16_t* m, int16_t* out);
int32_t _visiboule(int32_t x, int32_t y, int32_t z, int32_t r, int32_t far, int32_t near, int32_t tx,
                   int32_t sx, int32_t ty, int32_t sy);
void _visiglob(int32_t npol, Polygon* polys, Vertex* verts, const Eye* eyes);
void _rotvrt(int32_t nvrt, Vertex* verts, const Placement* world, RotVertex* out, int32_t fx, int32_t fy,
             int32_t near);

// ---- polygon emitters and scan conversion ------------------------------------------------------
// What the emitters need besides the polygons: one object's frame.
struct EmitContext {
  const RotVertex* vrw;
  int32_t focal_x, focal_y, centre_x, centre_y, near;
  const Placement* world;
  const MapRef* maps;
  int32_t nmaps;
  uint32_t limit;       // write limit, an offset in `_polw`
  int32_t far, affine;  // 18.14
  int32_t colour, pick;
  int32_t fogz, fog;
};
// Each returns the new write offset in `_polw`.
uint32_t _cl16pol(int32_t npol, Polygon* polys, uint32_t write, const EmitContext& c);
uint32_t _cl15pol(int32_t npol, Polygon* polys, uint32_t write, const EmitContext& c);
uint32_t _clippol(int32_t npol, Polygon* polys, uint32_t write, const EmitContext& c);

// 0 when the frame is complete, 1 when lines remain.  lines: 0 a whole
// frame, -(n + 1) the first n lines of a new frame, n > 0 n more lines.
int32_t _scanline(uint8_t* topleft, int32_t centreX, int32_t centreY, int32_t pitch, int32_t colfond,
                  int32_t lines, int32_t pickX, int32_t pickY, int32_t* pick, int32_t mode);

// Span fillers and edge walkers, as filed in a screen polygon.
enum Filler : uint8_t {
  kS16flat,
  kS16mapl,
  kS16mapx,
  kS16sml,
  kS16smx,
  kSegflat,
  kSegmapl,
  kSegmapx,
  kSegsml,
  kSegsmx,
  kSegmapld,
  kSegmapxd,
  kSegsmld,
  kSegsmxd,
};
enum Walker : uint8_t { kParcflat, kParcmapl, kParcmapx };

// A screen vertex: x 16.16 (pixel centre), y whole line, depth, texels.
struct ScreenVertex {
  int32_t x, y;
  uint32_t w;
  uint16_t u, v;
};
// One filed screen polygon, as the scan converter will read it.
struct FiledPolygon {
  int32_t bucket;  // line of its top, 0 = the view's top line
  uint16_t flags, colour;
  int32_t bottom;
  Walker walker;
  Filler filler;
  int32_t map;           // texture slot, -1 none
  uint32_t colourtable;  // byte offset in the map, or in `_tbconv` (8-bit fog)
  int32_t pick;
  std::vector<ScreenVertex> vertices;
  int32_t top;  // index of the top vertex
};
// The polygons `_calc3d` filed, bucket by bucket (front of each bucket first).
std::vector<FiledPolygon> ReadFiledPolygons(int32_t centreY);

}  // namespace faces3d
