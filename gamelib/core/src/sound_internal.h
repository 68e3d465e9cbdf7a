// Shared by the WAV, slot and wave-out sources of the sound family.
#pragma once

#include <cstdint>

#include <compat/win32.h>

namespace vorn::sound {
// The data size of the header record (set by GL_OpenWAV).
uint32_t wav_data_size();
const uint8_t* wav_header();
// min(wanted, bytes left in the file after its current position).
uint32_t available(HANDLE h, uint32_t wanted);
}  // namespace vorn::sound
