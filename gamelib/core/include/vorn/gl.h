// The game library's exported interface (libvorn.so).  Exports are
// extern "C" under their plain names; each family has its own header.
#pragma once

#include <compat/win32.h>

#define GL_EXPORT extern "C" __attribute__((visibility("default")))

#if __has_include("vorn/gl_frame.h")
#include "vorn/gl_frame.h"  // host hand-over, window procedure, input, errors
#endif
#if __has_include("vorn/gl_screens.h")
#include "vorn/gl_screens.h"  // GDI screens and drawing
#endif
#if __has_include("vorn/gl_ddraw.h")
#include "vorn/gl_ddraw.h"  // DirectDraw screens
#endif
#if __has_include("vorn/gl_system.h")
#include "vorn/gl_system.h"  // system services, registry, threads, time
#endif
#if __has_include("vorn/gl_files.h")
#include "vorn/gl_files.h"  // file layer
#endif
#if __has_include("vorn/gl_bigfile.h")
#include "vorn/gl_bigfile.h"  // big-file archive
#endif
#if __has_include("vorn/gl_pack.h")
#include "vorn/gl_pack.h"  // LZ packing
#endif
#if __has_include("vorn/gl_lha.h")
#include "vorn/gl_lha.h"  // LHA archiver
#endif
#if __has_include("vorn/gl_tga.h")
#include "vorn/gl_tga.h"  // TGA images
#endif
#if __has_include("vorn/gl_sound.h")
#include "vorn/gl_sound.h"  // WAV files, DirectSound slots, wave-out
#endif
#if __has_include("vorn/gl_video.h")
#include "vorn/gl_video.h"  // RVF video player
#endif
