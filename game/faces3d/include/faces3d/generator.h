// The random face generator: a face code of 28 bytes (ethnic group, sex,
// age bit, variation, then 60 three-bit choices) drawn from the likelihoods
// of an ethnic table, and the mesh text of the head a face code describes.
//
// Files (binary, little-endian): the head models "homme.msh" (sex 0) and
// "femme.msh", and the ethnic tables "ethnih.etd" and "ethnif.etd".  Every
// count, feature number and vertex number is checked: a broken file is a
// file that does not open (-2).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace faces3d {

constexpr int kFaceCodeSize = 28;
constexpr int kFeatures = 15;
constexpr int kCodedFeatures = 10;
constexpr int kVariations = 15;
constexpr int kMaxInfluenced = 26;
constexpr int kEthnicDraws = 33;
constexpr size_t kEthnicGroupBytes = 990;
constexpr size_t kMobBufSize = 50000;

// Vertex and polygon counts of the two head models (not stored in the files).
constexpr int kHeadVertices[2] = {214, 209};
constexpr int kHeadPolygons[2] = {424, 414};

struct Feature {  // 152 bytes
  int16_t ref;
  int16_t mirror;  // -1 none
  int16_t tmin[3], tmax[3], smin[3], smax[3];
  int16_t tchoice[3], schoice[3];  // 0..4
  int16_t pivot[3];
  int16_t count;  // influenced vertices, 0..26
  int16_t vertex[kMaxInfluenced];
  int16_t level[kMaxInfluenced];
};
struct HeadVertex {  // 14 bytes
  int16_t x, y, z;
  uint8_t u, v;
  int16_t work[3];
};
struct HeadModel {
  Feature features[kFeatures];
  int16_t coded[kCodedFeatures];
  std::vector<std::array<int16_t, 4>> polygons;  // three vertices and the map (0 face, 1 hair)
  std::vector<std::vector<HeadVertex>> sets;     // one per variation
};
// The head model file of a sex (0 a man).
const char* HeadModelName(int sex);
std::vector<uint8_t> EncodeHeadModel(const HeadModel& m);
// Reads the features and coded list and, unless features_only, the
// polygons and the vertex set of one variation (-1: all of them).  False
// for a file of the wrong size or with a value out of range.
bool DecodeHeadModel(const uint8_t* data, size_t size, int sex, bool features_only, int variation,
                     HeadModel* out);

struct EthnicAlternative {  // 10 bytes
  int16_t feature;
  int16_t weight;    // percent
  uint8_t trans[3];  // 255: leave unset
  uint8_t scale[3];
};
struct EthnicGroup {
  EthnicAlternative draw[kEthnicDraws][3];
};
const char* EthnicTableName(int sex);
std::vector<uint8_t> EncodeEthnicTable(const std::vector<EthnicGroup>& groups);
bool DecodeEthnicGroup(const uint8_t* data, size_t size, int group, EthnicGroup* out);

}  // namespace faces3d

// trunc(r x 2^-15 x n) of the runtime's generator: 0 to n - 1.
int32_t random_z(int32_t n);
// Field i of a face code's bit stream: set (OR) or read, then i + 1.
void addop(uint8_t* code, int32_t value, int32_t* field);
void getop(const uint8_t* code, int32_t* value, int32_t* field);
// A face code for the sex, age bit, ethnic group and variation: 1, or -1
// out of memory, -2 a file missing or broken (the code is then untouched).
int32_t V_OpGen(int32_t sex, int32_t age_bit, int32_t ethnic_group, int32_t variation, uint8_t* code);
// The mesh text of a face code's head, appended to text (kMobBufSize bytes,
// cleared by the caller): 1, or -1, or -2 (the head model missing or broken).
int32_t V_MobGen(const uint8_t* code, const char* object, const char* scene, const char* face_texture,
                 const char* hair_texture, char* text);
