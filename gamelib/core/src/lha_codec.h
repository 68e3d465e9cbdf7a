// The -lh5- coder's interface lives with the archiver's (vorn/gl_lha.h).
#pragma once

#include "vorn/gl_lha.h"
