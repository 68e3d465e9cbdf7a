// The game library's exported interface (libvorn.so).  Exports are
// extern "C" under their plain names; each family has its own header.
#pragma once

#include <compat/win32.h>

#define GL_EXPORT extern "C" __attribute__((visibility("default")))

#include "vorn/gl_frame.h"  // host hand-over, window procedure, input, errors
#include "vorn/gl_screens.h"  // GDI screens and drawing
#include "vorn/gl_ddraw.h"  // DirectDraw screens
#include "vorn/gl_system.h"  // system services, registry, threads, time
#include "vorn/gl_files.h"  // file layer
#include "vorn/gl_bigfile.h"  // big-file archive
#include "vorn/gl_pack.h"  // LZ packing
#include "vorn/gl_lha.h"  // LHA archiver
#include "vorn/gl_tga.h"  // TGA images
#include "vorn/gl_sound.h"  // WAV files, DirectSound slots, wave-out
// The RVF video player, built on these, has its own: vorn/gl_video.h
// (gamelib/video).
