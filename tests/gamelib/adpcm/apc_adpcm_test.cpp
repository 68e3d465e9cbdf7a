// The APC codec: sizes and their checks, header checks, the error names,
// and encode/decode round trips.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "vorn/adpcm.h"

namespace {

std::vector<uint8_t> encode(const std::vector<int16_t>& pcm, int32_t stereo, uint32_t rate = 22050) {
  uint32_t bytes = static_cast<uint32_t>(pcm.size() * 2), size = 0;
  EXPECT_EQ(Adpcm_GetAdpcmSize(bytes, &size, stereo), 0);
  std::vector<uint8_t> out(size);
  EXPECT_EQ(Adpcm_Encode(pcm.data(), bytes, out.data(), size, rate, stereo), 0);
  return out;
}

std::vector<int16_t> decode_all(const std::vector<uint8_t>& apc, uint32_t block = 0) {
  AdpcmStream s{};
  EXPECT_EQ(Adpcm_InitDecodeStream(apc.data(), static_cast<uint32_t>(apc.size()), &s), 0);
  std::vector<int16_t> out(static_cast<size_t>(s.total) * (s.stereo ? 2 : 1));
  int16_t* p = out.data();
  uint32_t left = s.total;
  while (left > 0) {
    uint32_t n = block ? std::min(block, left) : left, shortfall = 99;
    EXPECT_EQ(Adpcm_DecodeStream(&p, &s, n, &shortfall), 0);
    EXPECT_EQ(shortfall, 0u);
    left -= n;
  }
  EXPECT_EQ(p, out.data() + out.size());
  return out;
}

TEST(AdpcmSizes, ChecksInOrder) {
  uint32_t size = 0;
  EXPECT_EQ(Adpcm_GetAdpcmSize(4000, &size, 0), 0);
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
  auto apc = encode({0, 100, 100, -100}, 0, 11025);
  ASSERT_EQ(apc.size(), 8u / 4 + 33);
  EXPECT_EQ(std::memcmp(apc.data(), "VORN_APC1.20", 12), 0);
  EXPECT_EQ(apc[12], 4);   // samples per channel
  EXPECT_EQ(apc[16] | apc[17] << 8, 11025);
  EXPECT_EQ(apc[28], 0);   // mono
  EXPECT_EQ(apc[32], 0x07);
  EXPECT_EQ(apc[33], 0x7F);
  EXPECT_EQ(decode_all(apc), (std::vector<int16_t>{0, 11, 41, -22}));
  auto st = encode({-5, 7, -5, 7}, 1);
  EXPECT_EQ(st[20], 0xFB);  // first left sample, -5
  EXPECT_EQ(st[24], 7);
  EXPECT_EQ(st[28], 1);
}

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
  for (int code = 1; code <= 12; ++code) {
    Adpcm_GetErrorString(code, text);
    EXPECT_EQ(std::string(text), std::string("Adpcm Error : ") + names[code - 1]);
  }
  for (int code : {0, 13, -1}) {
    Adpcm_GetErrorString(code, text);
    EXPECT_STREQ(text, "Adpcm Error : Unknown Error");
  }
}

// A full-scale square wave: the fallback codes keep the predictor in range,
// so the decoded signal follows the input without ever wrapping round.
TEST(AdpcmRoundTrip, FullScaleSquareNeverWraps) {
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
  for (int i = 0; i < 8000; ++i) pcm.push_back(static_cast<int16_t>(12000 * std::sin(i * 0.05)));
  auto out = decode_all(encode(pcm, 0));
  double err = 0;
  for (size_t i = 0; i < pcm.size(); ++i) err += std::abs(out[i] - pcm[i]);
  EXPECT_LT(err / pcm.size(), 200.0);
}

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
  int16_t* null_out = nullptr;
  EXPECT_EQ(Adpcm_DecodeStream(&null_out, &s, 1, &shortfall), ADPCMERR_INVALIDPCMBUFPTR);
  EXPECT_EQ(Adpcm_DecodeStream(nullptr, &s, 1, &shortfall), ADPCMERR_INVALIDPCMBUFPTR);
  EXPECT_EQ(Adpcm_DecodeStream(&p, nullptr, 1, &shortfall), ADPCMERR_INVALIDSTREAMSTRUCTPTR);
}

// A header that claims more samples than the data holds: decoding stops at
// the end of the data and reports the rest as shortfall.
TEST(AdpcmDecode, NeverReadsPastTheData) {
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
