// The faces of the sample disc: head models, ethnic tables, magnets,
// textures, and each face texture's scene files (".cfg", ".scn").
#include "mkdata/faces.h"

#include "mkdata/mkdata.h"

namespace {

// Writes the disc's face files in a fixed order and returns false at the first ctx.write that
// fails, so later files are then not written.
bool WriteFaces(const mkdata::Context& ctx) {
  using namespace mkdata::faces;
  const std::string d = ctx.disc + "/";
  for (int sex : {0, 1}) {
    if (!ctx.write(d + faces3d::HeadModelName(sex), faces3d::EncodeHeadModel(HeadModelOf(sex))) ||
        !ctx.write(d + faces3d::EthnicTableName(sex), faces3d::EncodeEthnicTable(EthnicTableOf(sex))))
      return false;
    faces3d::MagnetText magnets[faces3d::kMagnets];
    MagnetsOf(sex, magnets);
    std::string text;
    // Turns each newline of the magnet text into CRLF, one character at a time.
    for (char c : faces3d::FormatMagnetFile(magnets))
      text += c == '\n' ? std::string("\r\n") : std::string(1, c);
    if (!ctx.write(d + (sex ? "femme0.2ml" : "homme2.2ml"), text)) return false;
  }
  for (int hair = 0; hair < 4; ++hair)
    if (!ctx.write(d + kHairMap[hair], images::EncodeBMP(HairTexture(hair)))) return false;
  const std::string cfg = mkdata::crlf({
      "; Visage : r\xE9glages du moteur 3D",
      "zclipfront 16",
      "zclipback 2048",
      "zlineaire 512",
      "zbrouillard 2048",
      "col_fond 0",
  });
  const std::string scn = mkdata::crlf({">visage+", "0 0 0", "0 0"});
  // Twelve face textures: six ethnic prefixes by two sexes. Every one shares the same cfg and scn
  // text.
  for (int ethnic = 0; ethnic < 6; ++ethnic)
    for (int sex : {0, 1}) {
      // For example, ethnic 1 and sex 1 give "noir_f", which is written as noir_f.bmp, noir_f.cfg
      // and noir_f.scn.
      const std::string base = d + kEthnicPrefix[ethnic] + (sex ? "f" : "h");
      if (!ctx.write(base + ".bmp", images::EncodeBMP(FaceTexture(ethnic, sex))) ||
          !ctx.write(base + ".cfg", cfg) || !ctx.write(base + ".scn", scn))
        return false;
    }
  return true;
}

}  // namespace

static mkdata::Step faces("55-faces", WriteFaces);
