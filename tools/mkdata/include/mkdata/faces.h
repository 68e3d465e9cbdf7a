// The sample disc's faces: the two head models with their features and
// variations, the ethnic tables, the magnets of the morphing, and the face
// and hair textures.  Heads are authored in engine units with a to the
// viewer's right, b up and c toward the viewer; the textures are frontal
// pictures of the same coordinates.
#pragma once

#include <string>
#include <vector>

#include "faces3d/generator.h"
#include "faces3d/morph.h"
#include "platform/images.h"

namespace mkdata::faces {

extern const char* const kEthnicPrefix[6];  // "slave_", "noir_", ...
extern const char* const kHairMap[4];       // "chvbnd.bmp", ...

faces3d::HeadModel HeadModelOf(int sex);
std::vector<faces3d::EthnicGroup> EthnicTableOf(int sex);
void MagnetsOf(int sex, faces3d::MagnetText (&out)[faces3d::kMagnets]);

// Heights of the face's landmarks (design units: the hairline is at 178,
// the chin's underside near -96), shared by the mesh and the painting.
constexpr double kHairline = 178, kForehead = 140, kBrow = 108, kUpperLid = 94, kEye = 86, kLowerLid = 78,
                 kCheek = 52, kNoseTip = 24, kNostril = 17, kUnderNose = 8, kMouthUp = -14, kMouth = -16,
                 kMouthLow = -18, kLipBottom = -34, kChin = -68, kJaw = -96, kCollar = -160;
constexpr double kEyeX = 52;       // eye centres at a = +-52
constexpr double kMouthHalf = 44;  // mouth corners

// The frontal projection of the textures: u = 128 + a x kTexScaleU,
// v = kTexTopV - b x kTexScaleV, clamped to the map.
constexpr double kTexScaleU = 0.54, kTexTopV = 133, kTexScaleV = 0.43;
int TexU(double a);
int TexV(double b);
// The mouth rings sit close together on the head but take a taller band of
// the picture (the teeth and the mouth's inside), shown as the mouth opens.
constexpr double kMouthBandUp = kMouthUp + 3, kMouthBandLow = kMouthLow - 3;
// The face's surface seen from the front: c at (a, b), and whether (a, b)
// lies on the skin of the front of the head.
double FrontDepth(int sex, double a, double b);

images::Picture8 FaceTexture(int ethnic, int sex);
images::Picture8 HairTexture(int hair);

}  // namespace mkdata::faces
