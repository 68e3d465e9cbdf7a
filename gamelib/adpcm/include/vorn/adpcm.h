// The APC sound format and its IMA ADPCM codec.
//
// An APC file is a 32-byte little-endian header (magic "VORN_APC", version
// "1.20", samples per channel, rate, first left and right samples, flags
// with bit 0 = stereo) followed by 4-bit codes: mono two samples per byte,
// high nibble first; stereo one frame per byte, left in the high nibble.
// Every function returns 0 or one of the ADPCMERR_ codes below.
#pragma once

#include <cstddef>
#include <cstdint>

#define ADPCMERR_ODDPCMSIZE 1
#define ADPCMERR_INVALIDPCMSIZE 2
#define ADPCMERR_INVALIDPCMSIZEPTR 3
#define ADPCMERR_INVALIDPCMBUFPTR 4
#define ADPCMERR_INVALIDFREQUENCYPTR 5
#define ADPCMERR_INVALIDADPCMSIZE 6
#define ADPCMERR_INVALIDADPCMSIZEPTR 7
#define ADPCMERR_INVALIDADPCMBUFPTR 8
#define ADPCMERR_INVALIDSTEREOPTR 9
#define ADPCMERR_INVALIDSTREAMSTRUCTPTR 10
#define ADPCMERR_INVALIDFILETYPE 11
#define ADPCMERR_INVALIDFILEVERS 12

constexpr uint32_t kApcHeaderSize = 32;

// Decode-stream state, kept by the caller between calls.  `end` bounds the
// code bytes: decoding stops there whatever the header claims.  A streamer
// that points `next` at each new block of a ring sets `end` to that block's
// end as well.
struct AdpcmStream {
  int32_t stereo;
  const uint8_t* next;  // next code byte
  int32_t phase;        // 0: the next code starts a new byte
  uint32_t rate;
  uint32_t total;      // samples per channel
  uint32_t remaining;  // samples per channel still to decode
  int32_t predictor[2];
  int32_t index[2];
  int32_t step[2];
  int16_t pending;  // byte whose low nibble is still to decode (mono)
  const uint8_t* end;
};

// Output size of Adpcm_Encode for `pcm_bytes` of 16-bit samples:
// pcm_bytes / 4 + 33.
int32_t Adpcm_GetAdpcmSize(uint32_t pcm_bytes, uint32_t* adpcm_size, int32_t stereo);
int32_t Adpcm_Encode(const int16_t* samples, uint32_t pcm_bytes, uint8_t* out, uint32_t out_size,
                     uint32_t rate, int32_t stereo);
// Reads a header: PCM bytes once decoded, rate and stereo flag.
int32_t Adpcm_GetPcmSize(const uint8_t* header, uint32_t* pcm_bytes, uint32_t* rate, int32_t* stereo);
// Checks the header and starts a stream over the codes that follow it.
// `bytes` is the size of the data at `header` (header included); a stream
// never reads beyond it.
int32_t Adpcm_InitDecodeStream(const uint8_t* header, uint32_t bytes, AdpcmStream* s);
// Decodes min(wanted, remaining) frames at *out (interleaved in stereo) and
// leaves *out after the last sample written; *shortfall = frames wanted
// but not decoded because the stream ended (or its data did).
int32_t Adpcm_DecodeStream(int16_t** out, AdpcmStream* s, uint32_t wanted, uint32_t* shortfall);
// The same decoder, for the music timer thread.
int32_t Adpcm_DecodeStream_Music(int16_t** out, AdpcmStream* s, uint32_t wanted, uint32_t* shortfall);
// Writes "Adpcm Error : <name>" into text (256 bytes at least).
void Adpcm_GetErrorString(int32_t code, char* text);
// The same, then a line naming the file whose codes failed, as the library
// names a file: "Sur le fichier : <file>"; cut to `size` bytes.
void Adpcm_GetErrorStringFile(int32_t code, const char* file, char* text, size_t size);
