// The APC codec: sizes and their checks, header checks, the error names,
// and encode/decode round trips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "vorn/adpcm.h"

namespace {

// Turns interleaved 16-bit samples into an APC image. The byte count is twice the sample count,
// and the size query gives the output length. For 4000 bytes the tests below expect 1033, which is
// 4000 / 4 plus 33; both calls must return 0.
std::vector<uint8_t> encode(const std::vector<int16_t>& pcm, int32_t stereo, uint32_t rate = 22050) {
  uint32_t bytes = static_cast<uint32_t>(pcm.size() * 2), size = 0;
  EXPECT_EQ(Adpcm_GetAdpcmSize(bytes, &size, stereo), 0);
  std::vector<uint8_t> out(size);
  EXPECT_EQ(Adpcm_Encode(pcm.data(), bytes, out.data(), size, rate, stereo), 0);
  return out;
}

// Decodes a whole image through the stream API, in pieces of at most `block` frames, or in one
// call when `block` is 0. The output is sized as the header's per-channel count times the channel
// count. The final pointer check proves the calls advanced the pointer by exactly that many
// samples.
std::vector<int16_t> decode_all(const std::vector<uint8_t>& apc, uint32_t block = 0) {
  AdpcmStream s{};
  EXPECT_EQ(Adpcm_InitDecodeStream(apc.data(), static_cast<uint32_t>(apc.size()), &s), 0);
  std::vector<int16_t> out(static_cast<size_t>(s.total) * (s.stereo ? 2 : 1));
  int16_t* p = out.data();
  uint32_t left = s.total;
  while (left > 0) {
    // `n` counts frames, and a stereo frame writes two samples. Shortfall starts at 99 so that a
    // call which never writes it fails the check below.
    uint32_t n = block ? std::min(block, left) : left, shortfall = 99;
    EXPECT_EQ(Adpcm_DecodeStream(&p, &s, n, &shortfall), 0);
    EXPECT_EQ(shortfall, 0u);
    left -= n;
  }
  EXPECT_EQ(p, out.data() + out.size());
  return out;
}

// The size query checks a zero byte count first, then an odd sample count in stereo, then the null
// output pointer. Rows with a null pointer and 0 or 4002 bytes still report the earlier fault, and
// mono accepts 4002 bytes (2001 samples).
TEST(AdpcmSizes, ChecksInOrder) {
  uint32_t size = 0;
  EXPECT_EQ(Adpcm_GetAdpcmSize(4000, &size, 0), 0);
  // 4000 bytes are 2000 mono samples at four bits each, so 1000 code bytes, plus 32 header bytes
  // and one spare byte.
  EXPECT_EQ(size, 1033u);
  const struct {
    uint32_t bytes;
    int32_t stereo;
    bool null_out;
    int32_t err;
  } cases[] = {
      {0, 0, false, ADPCMERR_INVALIDPCMSIZE},     {4002, 1, false, ADPCMERR_ODDPCMSIZE},
      {4002, 0, false, 0},                        {4000, 0, true, ADPCMERR_INVALIDADPCMSIZEPTR},
      {0, 1, true, ADPCMERR_INVALIDPCMSIZE},      {4002, 1, true, ADPCMERR_ODDPCMSIZE},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Adpcm_GetAdpcmSize(c.bytes, c.null_out ? nullptr : &size, c.stereo), c.err) << c.bytes;
}

// Encode refuses a null sample or output buffer, zero bytes, an output size below the 1033 this
// input needs (1032 and 0), and an odd stereo count. Mono 4002 bytes fit the same 1033 because
// 4002 / 4 rounds down to 1000. The 2001-sample vector keeps 4002 bytes inside it.
TEST(AdpcmEncode, RefusesBadArguments) {
  std::vector<int16_t> pcm(2001);
  std::vector<uint8_t> out(2000);
  const struct {
    const int16_t* samples;
    uint32_t bytes;
    uint8_t* out;
    uint32_t size;
    int32_t stereo;
    int32_t err;
  } cases[] = {
      {nullptr, 4000, out.data(), 1033, 0, ADPCMERR_INVALIDPCMBUFPTR},
      {pcm.data(), 0, out.data(), 33, 0, ADPCMERR_INVALIDPCMSIZE},
      {pcm.data(), 4000, nullptr, 1033, 0, ADPCMERR_INVALIDADPCMBUFPTR},
      {pcm.data(), 4000, out.data(), 1032, 0, ADPCMERR_INVALIDADPCMSIZE},
      {pcm.data(), 4000, out.data(), 0, 0, ADPCMERR_INVALIDADPCMSIZE},
      {pcm.data(), 4002, out.data(), 1033, 1, ADPCMERR_ODDPCMSIZE},
      {pcm.data(), 4002, out.data(), 1033, 0, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Adpcm_Encode(c.samples, c.bytes, c.out, c.size, 22050, c.stereo), c.err) << c.bytes << " " << c.size;
}

// The IMA arithmetic worked by hand: 0, 100, 100, -100 code to 0, 7, 7, 15
// and decode to 0, 11, 41, -22.
TEST(AdpcmEncode, KnownCodesAndHeader) {
  // Four mono samples give 8 / 4 + 33 = 35 bytes. The header holds the magic and version in bytes
  // 0 to 11, the per-channel count at 12 and the rate at 16. The first left and right samples are
  // at 20 and 24, the stereo flag at 28, and the codes start at 32.
  auto apc = encode({0, 100, 100, -100}, 0, 11025);
  ASSERT_EQ(apc.size(), 8u / 4 + 33);
  EXPECT_EQ(std::memcmp(apc.data(), "VORN_APC1.20", 12), 0);
  EXPECT_EQ(apc[12], 4);   // samples per channel
  EXPECT_EQ(apc[16] | apc[17] << 8, 11025);
  EXPECT_EQ(apc[28], 0);   // mono
  // Codes are packed high nibble first: 0 then 7, then 7 then 15. From predictor 0 and step 7,
  // code 0 adds 7 >> 3 = 0. Code 7 adds 0 + 7 + 3 + 1 = 11 and raises the index by 8 to step 16.
  // Code 7 adds 2 + 16 + 8 + 4 = 30, giving 41. Code 15 subtracts 4 + 34 + 17 + 8 = 63, giving
  // -22.
  EXPECT_EQ(apc[32], 0x07);
  EXPECT_EQ(apc[33], 0x7F);
  EXPECT_EQ(decode_all(apc), (std::vector<int16_t>{0, 11, 41, -22}));
  // Each channel's first sample goes into the header as a 32-bit little-endian value, so byte 20
  // is the low byte of -5 and byte 24 is 7.
  auto st = encode({-5, 7, -5, 7}, 1);
  EXPECT_EQ(st[20], 0xFB);  // first left sample, -5
  EXPECT_EQ(st[24], 7);
  EXPECT_EQ(st[28], 1);
}

// The size query gives the PCM byte count (100 stereo samples make 200 bytes), the rate and the
// stereo flag, and reports each null output pointer with its own code. Stream setup refuses fewer
// than 32 bytes even when the header is good, and it refuses a null stream.
TEST(AdpcmHeader, MagicVersionAndNullChecks) {
  auto apc = encode(std::vector<int16_t>(100, 3), 1);
  uint32_t bytes = 0, rate = 0;
  int32_t stereo = 0;
  EXPECT_EQ(Adpcm_GetPcmSize(apc.data(), &bytes, &rate, &stereo), 0);
  EXPECT_EQ(bytes, 200u);
  EXPECT_EQ(rate, 22050u);
  EXPECT_EQ(stereo, 1);
  EXPECT_EQ(Adpcm_GetPcmSize(nullptr, &bytes, &rate, &stereo), ADPCMERR_INVALIDADPCMBUFPTR);
  EXPECT_EQ(Adpcm_GetPcmSize(apc.data(), nullptr, &rate, &stereo), ADPCMERR_INVALIDPCMSIZEPTR);
  EXPECT_EQ(Adpcm_GetPcmSize(apc.data(), &bytes, nullptr, &stereo), ADPCMERR_INVALIDFREQUENCYPTR);
  EXPECT_EQ(Adpcm_GetPcmSize(apc.data(), &bytes, &rate, nullptr), ADPCMERR_INVALIDSTEREOPTR);
  AdpcmStream s{};
  EXPECT_EQ(Adpcm_InitDecodeStream(apc.data(), 31, &s), ADPCMERR_INVALIDADPCMSIZE);
  EXPECT_EQ(Adpcm_InitDecodeStream(apc.data(), 32, nullptr), ADPCMERR_INVALIDSTREAMSTRUCTPTR);
  // The version text sits at bytes 8 to 11, and both entry points refuse any other version. A
  // changed first magic byte is refused as the wrong file type.
  auto bad_version = apc;
  std::memcpy(bad_version.data() + 8, "1.21", 4);
  EXPECT_EQ(Adpcm_GetPcmSize(bad_version.data(), &bytes, &rate, &stereo), ADPCMERR_INVALIDFILEVERS);
  EXPECT_EQ(Adpcm_InitDecodeStream(bad_version.data(), 32, &s), ADPCMERR_INVALIDFILEVERS);
  auto bad_magic = apc;
  bad_magic[0] = 'W';
  EXPECT_EQ(Adpcm_InitDecodeStream(bad_magic.data(), 32, &s), ADPCMERR_INVALIDFILETYPE);
}

TEST(AdpcmErrors, NamesOfEveryCode) {
  char text[256];
  const char* names[] = {"ADPCMERR_ODDPCMSIZE", "ADPCMERR_INVALIDPCMSIZE", "ADPCMERR_INVALIDPCMSIZEPTR",
                         "ADPCMERR_INVALIDPCMBUFPTR", "ADPCMERR_INVALIDFREQUENCYPTR",
                         "ADPCMERR_INVALIDADPCMSIZE", "ADPCMERR_INVALIDADPCMSIZEPTR",
                         "ADPCMERR_INVALIDADPCMBUFPTR", "ADPCMERR_INVALIDSTEREOPTR",
                         "ADPCMERR_INVALIDSTREAMSTRUCTPTR", "ADPCMERR_INVALIDFILETYPE",
                         "ADPCMERR_INVALIDFILEVERS"};
  // Codes 1 to 12 map in order onto `names`, each behind the prefix "Adpcm Error : ". The values
  // 0, 13 and -1 fall outside that range and give the unknown text.
  for (int code = 1; code <= 12; ++code) {
    Adpcm_GetErrorString(code, text);
    EXPECT_EQ(std::string(text), std::string("Adpcm Error : ") + names[code - 1]);
  }
  for (int code : {0, 13, -1}) {
    Adpcm_GetErrorString(code, text);
    EXPECT_STREQ(text, "Adpcm Error : Unknown Error");
  }
  // With the file's name on a line of its own, cut to the buffer.
  char avec[64];
  // The text here is 14 + 24 + 1 + 17 + 7 = 63 characters, which with its NUL fills the 64-byte
  // buffer, so the path is cut after "Musi".
  Adpcm_GetErrorStringFile(11, "D:\\Musiques\\Music1.apc", avec, sizeof avec);
  EXPECT_STREQ(avec, "Adpcm Error : ADPCMERR_INVALIDFILETYPE\nSur le fichier : D:\\Musi");
}

// A full-scale square wave: the fallback codes keep the predictor in range,
// so the decoded signal follows the input without ever wrapping round.
TEST(AdpcmRoundTrip, FullScaleSquareNeverWraps) {
  // Each channel alternates between the two int16 extremes every 100 frames. In stereo the right
  // channel is -v - 1, the opposite extreme, so the two channels swing against each other. The
  // first 40 frames after each edge are skipped; after that every sample must stay within 4000 of
  // the input.
  for (int32_t stereo : {0, 1}) {
    std::vector<int16_t> pcm;
    for (int i = 0; i < 4000; ++i) {
      int16_t v = (i / 100) % 2 ? -32768 : 32767;
      pcm.push_back(v);
      if (stereo) pcm.push_back(static_cast<int16_t>(-v - 1));
    }
    auto out = decode_all(encode(pcm, stereo));
    ASSERT_EQ(out.size(), pcm.size());
    for (size_t i = 0; i < pcm.size(); ++i) {
      size_t frame = stereo ? i / 2 : i;
      if (frame % 100 < 40) continue;  // settling after each edge
      EXPECT_LT(std::abs(out[i] - pcm[i]), 4000) << "sample " << i;
    }
  }
}

TEST(AdpcmRoundTrip, SineStaysClose) {
  std::vector<int16_t> pcm;
  // The input is a sine of amplitude 12000 advancing 0.05 rad per sample, so one period is about
  // 126 samples. The mean absolute error over 8000 samples must stay under 200.
  for (int i = 0; i < 8000; ++i) pcm.push_back(static_cast<int16_t>(12000 * std::sin(i * 0.05)));
  auto out = decode_all(encode(pcm, 0));
  double err = 0;
  for (size_t i = 0; i < pcm.size(); ++i) err += std::abs(out[i] - pcm[i]);
  EXPECT_LT(err / pcm.size(), 200.0);
}

// With 1001 mono samples the last code byte is half used. Blocks of 3 and 1 split the stream at
// every nibble position, and the state carried between calls must still give the same samples as
// one call. The stereo input drops one sample, so 1000 samples make 500 whole frames.
TEST(AdpcmDecode, BlocksOfAnySizeGiveTheSameSamples) {
  std::vector<int16_t> pcm;
  for (int i = 0; i < 1001; ++i) pcm.push_back(static_cast<int16_t>((i * 7919) % 20000 - 10000));
  auto apc = encode(pcm, 0);
  auto whole = decode_all(apc);
  EXPECT_EQ(decode_all(apc, 3), whole);
  EXPECT_EQ(decode_all(apc, 1), whole);
  std::vector<int16_t> st(pcm.begin(), pcm.end() - 1);
  auto apc2 = encode(st, 1);
  EXPECT_EQ(decode_all(apc2, 7), decode_all(apc2));
}

TEST(AdpcmDecode, ShortfallAtTheEnd) {
  // The image holds 60 mono samples and the request asks for 100. The music variant writes the 60
  // that exist, reports the missing 40 as shortfall, and leaves the 0x5555 filler after them
  // untouched. A further call on the spent stream writes nothing and reports all 100 as shortfall.
  auto apc = encode(std::vector<int16_t>(60, 1000), 0);
  AdpcmStream s{};
  ASSERT_EQ(Adpcm_InitDecodeStream(apc.data(), static_cast<uint32_t>(apc.size()), &s), 0);
  std::vector<int16_t> out(200, 0x5555);
  int16_t* p = out.data();
  uint32_t shortfall = 0;
  EXPECT_EQ(Adpcm_DecodeStream_Music(&p, &s, 100, &shortfall), 0);
  EXPECT_EQ(p - out.data(), 60);
  EXPECT_EQ(shortfall, 40u);
  EXPECT_EQ(out[60], 0x5555);
  EXPECT_EQ(Adpcm_DecodeStream(&p, &s, 100, &shortfall), 0);
  EXPECT_EQ(p - out.data(), 60);
  EXPECT_EQ(shortfall, 100u);
  // A null pointer to the pointer and a pointer to null both count as a bad PCM buffer; a null
  // stream has its own code.
  int16_t* null_out = nullptr;
  EXPECT_EQ(Adpcm_DecodeStream(&null_out, &s, 1, &shortfall), ADPCMERR_INVALIDPCMBUFPTR);
  EXPECT_EQ(Adpcm_DecodeStream(nullptr, &s, 1, &shortfall), ADPCMERR_INVALIDPCMBUFPTR);
  EXPECT_EQ(Adpcm_DecodeStream(&p, nullptr, 1, &shortfall), ADPCMERR_INVALIDSTREAMSTRUCTPTR);
}

// The IMA arithmetic step by step, as the format defines it: the decoder's
// tables must give the same samples for any codes, including the ones a
// broken file holds (steps pinned at either end, a predictor that wraps).
std::vector<int16_t> decode_plain(const std::vector<uint8_t>& apc) {
  // These are the 89 step sizes and the index adjustments. `adjust` is indexed by a code's three
  // magnitude bits: codes 0 to 3 move the index down by one, and codes 4 to 7 move it up by 2, 4,
  // 6 or 8.
  static const int32_t steps[89] = {
      7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
      31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
      130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
      544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
      2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
      9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
  static const int32_t adjust[8] = {-1, -1, -1, -1, 2, 4, 6, 8};
  // Reads the header by hand: the stereo flag from bit 0 of byte 28, and each channel's starting
  // predictor as a sign-extended 16-bit value from bytes 20 and 24. The frame count comes from
  // bytes 12 to 14, and both step indices start at 0.
  bool stereo = apc[28] & 1;
  int32_t pred[2] = {static_cast<int16_t>(apc[20] | apc[21] << 8), static_cast<int16_t>(apc[24] | apc[25] << 8)};
  int32_t index[2] = {0, 0};
  uint32_t total = apc[12] | apc[13] << 8 | apc[14] << 16;
  std::vector<int16_t> out;
  // One step computes d as step / 8, plus step, step / 2 and step / 4 for code bits 4, 2 and 1,
  // and bit 8 negates it. The int16 cast lets the predictor wrap instead of clamping, and the
  // index is held to 0..88, which pins the step at either end.
  auto step = [&](int ch, int code) {
    int32_t s = steps[index[ch]], d = s >> 3;
    if (code & 4) d += s;
    if (code & 2) d += s >> 1;
    if (code & 1) d += s >> 2;
    pred[ch] = static_cast<int16_t>(pred[ch] + ((code & 8) ? -d : d));
    index[ch] = std::clamp(index[ch] + adjust[code & 7], 0, 88);
    out.push_back(static_cast<int16_t>(pred[ch]));
  };
  // Mono packs two frames per byte, high nibble first, so it reads (total + 1) / 2 bytes and skips
  // the last low nibble when total is odd. Stereo takes one byte per frame, left in the high
  // nibble and right in the low.
  for (uint32_t i = 0; i < (stereo ? total : (total + 1) / 2); ++i) {
    uint8_t b = apc[32 + i];
    step(0, b >> 4);
    if (stereo) step(1, b & 15);
    else if (2 * i + 1 < total) step(0, b & 15);
  }
  return out;
}

TEST(AdpcmDecode, AnyCodesDecodeAsTheStepByStepArithmetic) {
  // Each case builds an image by hand with random codes. Mask 0x77 sets every magnitude bit, so
  // the index climbs to 88 and the predictor wraps; 0x88 makes every code negative; 0x08 makes
  // only the low nibble negative. Odd mono counts leave a half-used last byte. Blocks of 0, 1, 7,
  // 333 and 1000 split the decode.
  const struct {
    int32_t stereo;
    uint32_t frames;
    int16_t first_left, first_right;
    uint8_t code_mask;  // ORed into every byte: 0x77 climbs to the top step
    uint32_t block;
  } cases[] = {
      {0, 5001, 0, 0, 0x00, 0},       {0, 5001, -32768, 0, 0x77, 333},
      {0, 4000, 32767, 0, 0x88, 1},   {1, 3000, 100, -100, 0x00, 0},
      {1, 3000, 32767, -32768, 0x77, 7}, {1, 2999, -5, 5, 0x08, 1000},
  };
  // The seed carries on from case to case, so each image gets different codes. Each byte is bits
  // 16 to 23 of the linear congruential state, ORed with the case's mask.
  uint32_t seed = 12345;
  for (const auto& c : cases) {
    // The image is 32 header bytes plus one byte per stereo frame, or one per two mono frames
    // rounded up, with no spare byte. The count and the sign-extended first samples are written as
    // 32-bit little-endian values.
    std::vector<uint8_t> apc(32 + (c.stereo ? c.frames : (c.frames + 1) / 2));
    std::memcpy(apc.data(), "VORN_APC1.20", 12);
    for (int b = 0; b < 4; ++b) {
      apc[12 + b] = static_cast<uint8_t>(c.frames >> 8 * b);
      apc[20 + b] = static_cast<uint8_t>(static_cast<uint32_t>(c.first_left) >> 8 * b);
      apc[24 + b] = static_cast<uint8_t>(static_cast<uint32_t>(c.first_right) >> 8 * b);
    }
    apc[28] = static_cast<uint8_t>(c.stereo);
    for (size_t i = 32; i < apc.size(); ++i) {
      seed = seed * 1103515245 + 12345;
      apc[i] = static_cast<uint8_t>(seed >> 16) | c.code_mask;
    }
    EXPECT_EQ(decode_all(apc, c.block), decode_plain(apc)) << c.stereo << " " << int{c.code_mask};
  }
}

// A header that claims more samples than the data holds: decoding stops at
// the end of the data and reports the rest as shortfall.
TEST(AdpcmDecode, NeverReadsPastTheData) {
  // The header count's two low bytes become 0xFF, so the image claims 65535 frames per channel,
  // since its higher bytes are 0 for so short an input. Dropping the spare byte leaves 20 code
  // bytes, which hold 40 mono or 20 stereo frames. Only those frames are written, and the rest of
  // the 65535 asked for comes back as shortfall.
  for (int32_t stereo : {0, 1}) {
    auto apc = encode(std::vector<int16_t>(40, 500), stereo);
    apc[12] = 0xFF;  // samples per channel: far more than present
    apc[13] = 0xFF;
    std::vector<uint8_t> exact(apc.begin(), apc.end() - 1);  // drop the spare byte
    AdpcmStream s{};
    ASSERT_EQ(Adpcm_InitDecodeStream(exact.data(), static_cast<uint32_t>(exact.size()), &s), 0);
    std::vector<int16_t> out(70000 * 2);
    int16_t* p = out.data();
    uint32_t shortfall = 0;
    EXPECT_EQ(Adpcm_DecodeStream(&p, &s, 65535, &shortfall), 0);
    uint32_t frames = stereo ? 20 : 40;
    EXPECT_EQ(p - out.data(), static_cast<long>(frames * (stereo ? 2 : 1)));
    EXPECT_EQ(shortfall, 65535u - frames);
    EXPECT_EQ(s.remaining, 0u);
  }
}

}  // namespace
