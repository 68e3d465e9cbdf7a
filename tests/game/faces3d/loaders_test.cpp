// The mesh text, ".scn", ".box" and texture loaders on good and broken
// input, store limits and compaction.
#include <compat/bytes.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "engine_util.h"
#include "faces3d/datafiles.h"
#include "platform/images.h"
#include "testutil.h"

using namespace faces3d;

namespace {

int32_t Scn(const std::string& text, int32_t group = 1) {
  return ParseScn(reinterpret_cast<const uint8_t*>(text.data()), text.size(), group);
}
int32_t BoxText(const std::string& text) {
  return ParseBox(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Two components; a textured quad and triangle on maps 0 and 1, a flat
// triangle with an 8-bit-per-channel colour, and a triangle across both
// components.
const char kTwoParts[] =
    "quelque chose avant\n"
    ">bras+gauche_long\r\n"
    "6\n"
    "0 0 0 0\n"
    "10 0 0 0\n"
    "10 10 0 0\n"
    "0 10 0 0\n"
    "0 0 5 1\n"
    "3 4 12 1   reste ignore\n"
    "4\n"
    "268 0 0 1 2 1 11 12 2 21 22\n"
    "3 300 7\n"
    "4 1 4 5 6 5 7 8 1 9 10\n"
    "1 1FF8040 0 0 0 1 0 0 2 0 0\n"
    "1 00FF 0 0 0 1 0 0 4 0 0\n"
    "0 -3 4 0\n"
    "$face.bmp\n"
    "$a__perso.bmp\n"
    "\n>\n>\n";

}  // namespace

TEST(MeshText, ReadsEveryRecordOfAMobile) {
  e3dtest::Engine engine(2);
  ASSERT_EQ(_loadmob2("x.mob", "", 0, kTwoParts), 0);
  ASSERT_EQ(_nmob, 1);
  const Mobile& m = _mob[0];
  EXPECT_STREQ(m.name, "bras+gauche");  // 11 characters kept
  EXPECT_EQ(m.nvrt, 6);
  EXPECT_EQ(m.npol, 4);
  EXPECT_EQ(m.ncomp, 2);
  EXPECT_EQ(m.nmap, 2);
  EXPECT_EQ(m.radius, 2 * 14);  // sqrt(200) = 14 over component 0, doubled
  const Polygon* p = &_po[m.pol];
  // The quad: flags with the '+' bit, colour as written, four corners.
  EXPECT_EQ(p[0].flags, 0x10C | kPolAffine);
  EXPECT_EQ(p[0].colour, 0);
  EXPECT_EQ(p[0].comp, 0);
  EXPECT_EQ(p[0].c[3].vertex, 3);
  EXPECT_EQ(p[0].c[3].u, 44);  // 300 masked to 8 bits
  EXPECT_EQ(p[0].normal[2], 0x4000);
  // The triangle's fourth corner repeats the third's u and v.
  EXPECT_EQ(p[1].c[3].u, 9);
  EXPECT_EQ(p[1].c[3].v, 10);
  // 0x01BBGGRR colours become 16-bit pixels.
  EXPECT_EQ(p[2].colour, _col16(0x40 >> 2, 0x80 >> 2 & 63, 0xFF >> 2 & 63));
  // Corners in two components: no component, flags bits 0 and 8-15 cleared.
  EXPECT_EQ(p[3].comp, -1);
  EXPECT_EQ(p[3].flags, kPolAffine);
  EXPECT_EQ(_per[m.comp + 1].parent, 0);
  EXPECT_EQ(_per[m.comp + 1].x, -3);
  EXPECT_STREQ(_mapp[m.map].name, "face.bmp");
  EXPECT_STREQ(_mapp[m.map + 1].name, "a__p0");        // each load numbers its own texture
  ASSERT_EQ(_loadmob2("x.mob", "", 0, kTwoParts), 0);  // an earlier mobile of the name stays
  EXPECT_EQ(_nmob, 2);
  EXPECT_STREQ(_mapp[_mob[1].map + 1].name, "a__p1");
}

TEST(MeshText, ScaleWantedNameAndAMobileWithoutMaps) {
  e3dtest::Engine engine(0);
  const std::string two = ">a\n1\n100 -100 7 0\n0\n>b\n1\n1 2 3 0\n0\n>\n";
  ASSERT_EQ(_loadmob2("", "b", 512, two.c_str()), 0);
  ASSERT_EQ(_nmob, 1);
  EXPECT_STREQ(_mob[0].name, "b");
  EXPECT_EQ(_vr[0].z, 6);
  ASSERT_EQ(_loadmob2("", "", 128, two.c_str()), 0);
  EXPECT_EQ(_vr[_mob[1].vrt].x, 50);
  EXPECT_EQ(_vr[_mob[1].vrt].y, -50);
  EXPECT_EQ(_mob[1].nmap, 0);
  ASSERT_EQ(_addobjet("a", 1, 0, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(_checkmap(""), 0);  // no textures, no files
}

TEST(MeshText, BrokenTextIsRefusedAndAddsNothing) {
  const char* cases[] = {
      ">m\n2\n0 0 0 0\n",                                                    // cut short in the vertices
      ">m\n1\n0 0 0\n0\n",                                                   // a vertex without its component
      ">m\n1\n0 0 0 300\n0\n",                                               // component number beyond a byte
      ">m\n1\n0 0 0 -1\n0\n",                                                // negative component
      ">m\n3\n0 0 0 0\n1 0 0 0\n0 1 0 0\n1\n0 1 0 0 0 1 0 0 3 0 0\n",        // corner beyond the vertices
      ">m\n3\n0 0 0 0\n1 0 0 0\n0 1 0 0\n1\n8 1 0 0 0 1 0 0 2 0 0\n",        // quad without its fourth corner
      ">m\n2\n0 0 0 0\n0 0 0 2\n0\n1 0 0 0\n1 0 0 0\n",                      // a parent that comes after
      ">m\n3\n0 0 0 0\n1 0 0 0\n0 1 0 0\n1\n4 1 0 0 0 1 0 0 2 0 0\n$one\n",  // map 1 has no name
      ">m\n-4\n",                                                            // negative count
  };
  for (const char* text : cases) {
    e3dtest::Engine engine(1);
    EXPECT_EQ(_loadmob2("", "", 0, text), kFichierIncorrect) << text;
    EXPECT_EQ(_nmob, 0) << text;
    EXPECT_EQ(_nvrt, 0) << text;
  }
}

TEST(MeshText, StoreLimitsAreCheckedPartByPartAndCompactedOnce) {
  // mobiles, vertices, polygons, components, maps, groups, objects, object components,
  // buffer, lines, boxes, links
  const std::string tri = ">t\n3\n0 0 0 0\n9 0 0 0\n0 9 0 1\n1\n4 0 0 0 0 1 0 0 2 0 0\n0 0 0 0\n$m\n>\n";
  struct Case {
    Limits limits;
    int32_t want;
  } cases[] = {
      {{0, 10, 10, 10, 10, 4, 4, 4, 4000, 10, 1, 1}, kTropDeMobiles},
      {{4, 2, 10, 10, 10, 4, 4, 4, 4000, 10, 1, 1}, kTropDeVertices},
      {{4, 10, 0, 1, 10, 4, 4, 4, 4000, 10, 1, 1}, kTropDeComposantes},  // components come before polygons
      {{4, 10, 0, 10, 10, 4, 4, 4, 4000, 10, 1, 1}, kTropDePolygones},
      {{4, 10, 10, 10, 0, 4, 4, 4, 4000, 10, 1, 1}, kTropDeMaps},
      {{4, 10, 10, 10, 10, 4, 4, 4, 4000, 10, 1, 1}, 0},
  };
  for (const Case& c : cases) {
    e3dtest::Engine engine(1, &c.limits);
    EXPECT_EQ(_loadmob2("", "", 0, tri.c_str()), c.want) << c.want;
  }
  // A full store is compacted once: a deleted mobile makes room.
  Limits two{2, 6, 2, 4, 2, 4, 4, 4, 4000, 10, 1, 1};
  e3dtest::Engine engine(1, &two);
  ASSERT_EQ(_loadmob2("", "", 0, tri.c_str()), 0);
  ASSERT_EQ(
      _loadmob2("", "", 0, ">u\n3\n0 0 0 0\n9 0 0 0\n0 9 0 1\n1\n4 0 0 0 0 1 0 0 2 0 0\n0 0 0 0\n$n\n>\n"),
      0);
  ASSERT_EQ(_addobjet("u", 1, 0, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(_loadmob2("", "", 0, tri.c_str()), kTropDeMobiles);
  EXPECT_EQ(_delmobbyname("t"), 0);
  ASSERT_EQ(_loadmob2("", "", 0, ">v\n3\n0 0 0 0\n9 0 0 0\n0 9 0 0\n0\n>\n"), 0);
  ASSERT_EQ(_nmob, 2);
  EXPECT_STREQ(_mob[0].name, "u");
  EXPECT_EQ(_mob[0].vrt, 0);
  EXPECT_EQ(_ob[_group[1].first].mob, 0);  // the object follows its mobile
  EXPECT_STREQ(_mapp[_mob[0].map].name, "n");
}

TEST(MeshText, FileLoaderReplacesAMobileOfTheSameName) {
  e3dtest::Engine engine(1);
  kvtest::TempDir dir;
  SetDataFolder(dir.path().c_str());
  // In a file the values may be laid out freely.
  kvtest::write_file(dir / "Objets.MOB",
                     ">bloc\n3 0 0 0 0 7 0 0 0\n0 7 0 0 1 0 0x0abc 0 0 0 1 0 0 2 0 0\n>\n");
  ASSERT_EQ(_loadmob("objets.mob", "", 0), 0);
  ASSERT_EQ(_addobjet("bloc", 3, 0, 0, 0, 0, 0, 0), 0);
  ASSERT_EQ(_loadmob("objets.mob", "", 0), 0);
  EXPECT_EQ(_po[_mob[1].pol].colour, 0xabc);
  EXPECT_EQ(_mob[0].name[0], 0);   // the first one is deleted,
  EXPECT_EQ(_group[3].first, -1);  // with the groups that showed it
  EXPECT_EQ(_loadmob("absent.mob", "", 0), kFichierIntrouvable);
  SetDataFolder(nullptr);
}

// A data file of the faces that is a FIFO (it kept the game waiting), a
// link to a device or a file larger than any of them (read on) is not
// read, and the loader says the file cannot be found.
TEST(MeshText, AFileThatIsNoDataFileIsNotRead) {
  e3dtest::Engine engine(1);
  kvtest::TempDir dir;
  SetDataFolder(dir.path().c_str());
  ASSERT_EQ(::mkfifo((dir / "tube.mob").c_str(), 0600), 0);
  ASSERT_EQ(::symlink("/dev/zero", (dir / "zero.mob").c_str()), 0);
  kvtest::write_file(dir / "enorme.mob", "");
  std::filesystem::resize_file(dir / "enorme.mob", std::uintmax_t{1} << 30);
  for (const char* f : {"tube.mob", "zero.mob", "enorme.mob"}) {
    std::vector<uint8_t> octets{1};
    EXPECT_FALSE(ReadDataFile(f, &octets)) << f;
    EXPECT_TRUE(octets.empty()) << f;
    EXPECT_EQ(_loadmob(f, "", 0), kFichierIntrouvable) << f;
  }
  SetDataFolder(nullptr);
}

TEST(Scene, PlacesObjectsAndSkipsUnknownMobiles) {
  e3dtest::Engine engine(1);
  ASSERT_EQ(_loadmob2("", "", 0, kTwoParts), 0);
  const std::string scn =
      ">absent\n1 2 3\n0 0\n"
      ">bras+gauche\n10 -20 30\n"
      "1 0201 0340 0180 0101 0302 0 \n"  // six steps: four kept
      "0 0\n"
      ">bras+gauche\n0 0 0\n0 0\n0 0\n";
  ASSERT_EQ(Scn(scn, 5), 0);
  ASSERT_EQ(_nobj, 2);
  const Object& first = *_handler_to_objet(5);  // the last one read heads the list
  EXPECT_EQ(first.next, 0);
  const Placement& root = _pas[_ob[0].pas];
  EXPECT_EQ(root.flags, 1);
  EXPECT_EQ(root.pos[0], 10 << 14);
  EXPECT_EQ(root.pos[1], -20 << 14);
  EXPECT_EQ(root.rot[0].axis, 2);
  EXPECT_EQ(root.rot[0].angle, 0x0100);
  EXPECT_EQ(root.rot[1].axis, 3);
  EXPECT_EQ(root.rot[1].angle, 0x4000);
  EXPECT_EQ(root.rot[3].axis, 1);
  EXPECT_EQ(root.rot[4].axis, 0);
  const Placement& arm = _pas[_ob[0].pas + 1];
  EXPECT_EQ(arm.pos[0], -3 << 14);  // a component's offset from its parent
  EXPECT_EQ(_group[5].colour, _coldefaut);
  EXPECT_EQ(_group[0].next, 5);  // activated
  EXPECT_EQ(_pass_obj(5, 1), &_pas[_ob[1].pas + 1]);
  EXPECT_EQ(_pass_obj(5, 2), nullptr);
}

TEST(Scene, BrokenAndOverfullScenes) {
  e3dtest::Engine engine(1);
  ASSERT_EQ(_loadmob2("", "", 0, ">p\n3\n0 0 0 0\n9 0 0 0\n0 9 0 0\n0\n>\n"), 0);
  EXPECT_EQ(Scn(">p\n1 2 3\n0 0101 0102"), kFichierIncorrect);  // cut short in the words
  EXPECT_EQ(Scn(">p\n1 2\n"), kFichierIncorrect);
  EXPECT_EQ(Scn(">p\n1 2 3\n0 zz 0\n"), kFichierIncorrect);
  EXPECT_EQ(_nobj, 0);
  EXPECT_EQ(Scn(">p\n1 2 3\n0 0\n", 0), kHandlerIncorrect);
  EXPECT_EQ(Scn(">p\n1 2 3\n0 0\n", _maxhand), kHandlerIncorrect);
  EXPECT_EQ(_loadscn("absente.scn", 1), kFichierIntrouvable);
  EXPECT_EQ(Scn(">\n>p\n1 2 3\n0 0\n"), 0);  // an empty name ends the file
  EXPECT_EQ(_nobj, 0);
  EXPECT_EQ(_group[1].next, -1);  // a group without objects is not activated

  Limits small{4, 30, 30, 10, 10, 8, 2, 10, 4000, 10, 1, 1};
  e3dtest::Engine engine2(1, &small);
  ASSERT_EQ(_loadmob2("", "", 0, ">p\n3\n0 0 0 0\n9 0 0 0\n0 9 0 0\n0\n>\n"), 0);
  ASSERT_EQ(Scn(">p\n0 0 0\n0 0\n>p\n0 0 0\n0 0\n", 2), 0);
  EXPECT_EQ(Scn(">p\n0 0 0\n0 0\n", 3), kTropDObjets);
  EXPECT_EQ(_delgroupe(2), 0);
  EXPECT_EQ(Scn(">p\n0 0 0\n0 0\n", 3), 0);  // compaction made room
  EXPECT_EQ(_nobj, 1);
  EXPECT_EQ(_group[3].first, 0);
}

TEST(Groups, RingAndParents) {
  e3dtest::Engine engine(1);
  ASSERT_EQ(_loadmob2("", "", 0, ">p\n3\n0 0 0 0\n9 0 0 0\n0 9 0 0\n0\n>\n"), 0);
  for (int h : {1, 2, 3}) ASSERT_EQ(_addobjet("p", h, 0, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(_addobjet("p", 0, 0, 0, 0, 0, 0, 0), kHandlerIncorrect);
  EXPECT_EQ(_addobjet("q", 1, 0, 0, 0, 0, 0, 0), kMobileIntrouvable);
  EXPECT_EQ(_group[0].next, 3);
  EXPECT_EQ(_activegroupe(2), -1);  // already in the ring
  EXPECT_EQ(_desactivegroupe(2), 0);
  EXPECT_EQ(_desactivegroupe(2), -1);
  EXPECT_EQ(_group[3].next, 1);
  _group[2].parent = 3;
  EXPECT_EQ(_activegroupe(2), 0);  // right after its parent
  EXPECT_EQ(_group[3].next, 2);
  EXPECT_EQ(_group[2].next, 1);
  EXPECT_EQ(_desactivegroupe(3), 0);
  _group[1].parent = 3;  // a parent outside the ring is refused
  EXPECT_EQ(_desactivegroupe(1), 0);
  EXPECT_EQ(_activegroupe(1), -1);
  EXPECT_EQ(_getfreehandler(), 4);
  EXPECT_EQ(_handler_to_objet(_maxhand), nullptr);
  EXPECT_EQ(_delmobbyname("p"), 0);
  EXPECT_EQ(_delmobbyname("p"), -1);
  EXPECT_EQ(_handler_to_objet(2), nullptr);
  EXPECT_EQ(_GCscene(), 3);
  EXPECT_EQ(_GCmobiles(), 1);
  EXPECT_EQ(_nobj, 0);
  EXPECT_EQ(_nmob, 0);
}

TEST(Boxes, ReadsBoxesAndLinksAndFindsTheBoxOfASphere) {
  e3dtest::Engine engine(1);
  // Two axis-aligned boxes from -10 to 10 and from 0 to 30 on x (y, z -10..10).
  auto box = [](int id, int lo, int hi) {
    char s[400];
    std::snprintf(
        s, sizeof s,
        "%d 50\n%x 0 0\n"
        "4000 0 0 %x\nc000 0 0 %x\n0 4000 0 28000\n0 c000 0 28000\n0 0 4000 28000\n0 0 c000 28000\n",
        id, unsigned((lo + hi) / 2) << 14, unsigned(-lo) << 14, unsigned(hi) << 14);
    return std::string(s);
  };
  // Planes: normal . p + offset >= 0 inside: x - lo >= 0 has offset -lo... written as their file values.
  const std::string file = "2\n" + box(7, -10, 10) + box(8, 0, 30) + "0 1\n-1\n";
  ASSERT_EQ(BoxText(file), 0);
  EXPECT_EQ(_nbox, 2);
  EXPECT_EQ(_nlink, 2);
  EXPECT_EQ(_link[_box[0].link].box, 1);
  EXPECT_EQ(_link[_box[1].link].box, 0);
  int32_t out[3];
  const int32_t both[3] = {5 << 14, 0, 0};
  EXPECT_EQ(_inwhichbox(both, out, 1), 0);  // inside both: the first in file order
  const int32_t outside[3] = {40 << 14, 0, 0};
  EXPECT_EQ(_inwhichbox(outside, out, 1), 1);  // projected into the nearest
  EXPECT_EQ(out[0], 29 << 14);
  EXPECT_EQ(_inwhichbox(outside, out, 60), -1);  // too big for every box
  EXPECT_EQ(_projectbox(outside, 0, out, 60), -1);

  EXPECT_EQ(BoxText("2\n" + box(7, -10, 10) + box(8, 0, 30) + "0 2\n-1\n"), kFichierIncorrect);
  EXPECT_EQ(BoxText("2\n" + box(7, -10, 10) + box(8, 0, 30) + "0 1\n1"), kFichierIncorrect);
  EXPECT_EQ(BoxText("2\n" + box(7, -10, 10) + box(8, 0, 30) + "0 1\n"), 0);  // the end ends the links
  EXPECT_EQ(BoxText("1\n7 50\n0 0"), kFichierIncorrect);
  EXPECT_EQ(BoxText("2000\n"), kTropDeBoites);
  std::string many = "2\n" + box(7, -10, 10) + box(8, 0, 30);
  for (int i = 0; i < 5001; ++i) many += "0 1\n";
  EXPECT_EQ(BoxText(many), kTropDeLiens);
  EXPECT_EQ(_loadbox("absente.box"), 0);
  EXPECT_EQ(_nbox, 0);
}

namespace {

images::Picture8 Checker(int size) {
  images::Picture8 p;
  p.width = p.height = size;
  p.pixels.resize(size_t(size) * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) p.pixels[size_t(y) * size + x] = uint8_t((x / 16 + y / 16) & 1 ? 200 : 7);
  for (int i = 0; i < 256; ++i)
    p.palette[4 * i] = uint8_t(i), p.palette[4 * i + 1] = uint8_t(255 - i), p.palette[4 * i + 2] = 40;
  return p;
}

}  // namespace

// A box file whose normals are far from unit vectors: the projection's
// products wrap as the engine's arithmetic does (no overflow) and it ends.
TEST(Boxes, ProjectionOnBoxesWithoutUnitNormalsStaysDefined) {
  static const char kFile[] = "\0121\012\012 577\01277\012e\0120 5\01278\012\0128772\012B\012\012\0120\0140\014\0120\014\0120\0120\01200\0120\0121\01200\012\0120\01200\0120\012\012\012778\01278\012\0127D00\0120\012017\012777\01200\012\0120\01207ww\377\377\377\377ww\012\012\012\0127w08\014";
  e3dtest::Engine engine(2);
  ASSERT_EQ(BoxText(std::string(kFile, sizeof kFile - 1)), 0);
  ASSERT_GT(_nbox, 0);
  int32_t p[3] = {91 << 16, -(91 << 14), 0}, out[3];
  for (int32_t b = 0; b < _nbox; ++b) _projectbox(p, b, out, 91 % 7);
}

TEST(Textures, BmpTexturesAreReadAsTheyLieInTheFile) {
  e3dtest::Engine engine(2);
  _initbconv16();
  const auto bmp = images::EncodeBMP(Checker(256));
  std::vector<uint8_t> buffer(256 * 256 + 4096);
  ASSERT_EQ(DecodeMap(bmp.data(), bmp.size(), buffer.data(), "t.bmp", 256), 0);
  EXPECT_EQ(buffer[0], bmp[1078]);  // the file's first row (the picture's bottom) first
  const uint16_t* colours = reinterpret_cast<const uint16_t*>(buffer.data() + 65536);
  EXPECT_EQ(colours[200], _col16(40 >> 2, (255 - 200) >> 2, 200 >> 2));
  EXPECT_NE(colours[7 * 256 + 200], 0xFFFF);  // fog rows follow

  struct Broken {
    const char* what;
    size_t at;
    uint32_t value;
    size_t cut;
  } broken[] = {
      {"width", 18, 128, 0},
      {"height", 22, 255, 0},
      {"pixel offset below the headers", 10, 40, 0},
      {"palette too long", 10, 54 + 1148, 0},
      {"pixels cut short", 0, 0, 1000},
      {"offset beyond the file", 10, 900000, 0},
  };
  for (const Broken& b : broken) {
    auto f = bmp;
    if (b.cut)
      f.resize(f.size() - b.cut);
    else
      compat::store_le32(f.data() + b.at, b.value);
    EXPECT_EQ(DecodeMap(f.data(), f.size(), buffer.data(), "t.bmp", 256), -1) << b.what;
  }
  auto many = bmp;
  compat::store_le32(many.data() + 46, 100000);  // colours used beyond 256: all 256
  EXPECT_EQ(DecodeMap(many.data(), many.size(), buffer.data(), "t.bmp", 256), 0);
}

TEST(Textures, CheckMapLoadsSharesAndReleasesTextures) {
  e3dtest::Engine engine(0);
  kvtest::TempDir dir;
  SetDataFolder(dir.path().c_str());
  kvtest::write_file(dir / "Peau.BMP", images::EncodeBMP(Checker(256)));
  kvtest::write_file(dir / "petit@.bmp", images::EncodeBMP(Checker(128)));
  kvtest::write_file(dir / "faux@.bmp", images::EncodeBMP(Checker(256)));
  _hsvpal();
  auto mob = [](const char* name, const char* map) {
    return std::string(">") + name + "\n3\n0 0 0 0\n9 0 0 0\n0 9 0 0\n1\n4 0 0 0 0 1 0 0 2 0 0\n$" + map +
           "\n";
  };
  ASSERT_EQ(_loadmob2("", "", 0,
                      (mob("a", "peau.bmp") + mob("b", "peau.bmp") + mob("c", "petit@.bmp") +
                       mob("d", "x_vide") + mob("e", "faux@.bmp") + mob("f", "absent.bmp") + ">\n")
                          .c_str()),
            0);
  for (const char* m : {"a", "b", "c", "d"}) ASSERT_EQ(_addobjet(m, m[0] - 'a' + 1, 0, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(_checkmap(""), 0);
  EXPECT_EQ(_maxnummap, 3);
  EXPECT_EQ(_mapp[_mob[0].map].pixels, _mapp[_mob[1].map].pixels);  // one slot for one name
  EXPECT_EQ(_loadedmap[_mapp[_mob[2].map].slot].size, 128);
  const LoadedMap& empty = _loadedmap[_mapp[_mob[3].map].slot];
  EXPECT_STREQ(empty.name, "x_vide");  // not read: left for the program, cleared
  EXPECT_EQ(empty.pixels[100], 0);
  // 8-bit: every texel became the nearest engine palette index.
  const uint8_t* peau = _mapp[_mob[0].map].pixels;
  const int32_t peau_slot = _mapp[_mob[0].map].slot;
  EXPECT_EQ(peau[0], _proj(40 >> 2, (255 - 200) >> 2, 200 >> 2, _pal));  // bottom-left texel: 200

  ASSERT_EQ(_addobjet("e", 5, 0, 0, 0, 0, 0, 0), 0);
  ASSERT_EQ(_addobjet("f", 6, 0, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(_checkmap(""), 2);  // a 256 picture for a 128 name, and a missing file
  // A texture nothing shows any more is released and its slot reused.
  _delgroupe(1);
  _delgroupe(2);
  EXPECT_EQ(_checkmap(""), 2);
  EXPECT_EQ(_loadedmap[peau_slot].pixels, nullptr);
  EXPECT_NE(_loadedmap[_mapp[_mob[2].map].slot].pixels, nullptr);
  EXPECT_EQ(_checkmap(std::string(250, 'a').c_str()), -1);
  SetDataFolder(nullptr);
}
