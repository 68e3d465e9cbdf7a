// The drawing surface's face entry points: a face surface carries the face
// renderer from its construction to its destruction, and its Visage3d_
// calls reach the engine.
#include <gtest/gtest.h>

#include <cstdint>

#include "faces3d/visage_state.h"
#include "platform/bitmap.h"

TEST(FaceSurface, BindsTheEngineForwardsAndEndsIt) {
  {
    CBitmap face(30, 30, 0, uint8_t{1});
    EXPECT_EQ(face.Width, 32u);
    EXPECT_EQ(face.BitCount(), 16);
    EXPECT_EQ(face.bVisage, 1);
    EXPECT_EQ(faces3d::buffer, face.pBits);
    EXPECT_EQ(faces3d::size_x, 32);
    uint8_t code[28] = {};
    // Without face data, no head can be built (the engine keeps the names
    // it was asked for).
    EXPECT_NE(face.Visage3d_GenVisageMob(code, 0, 0, 0, 0, "af.bmp", "ac.bmp"), 0);
    EXPECT_NE(face.Visage3d_GenMob(code, "af.bmp", "ac.bmp"), 0);
    EXPECT_NE(faces3d::NomMapVisage, nullptr);
    face.Visage3d_NewFrame(0);
  }
  // The surface gone, the engine is ended.
  EXPECT_EQ(faces3d::NomMapVisage, nullptr);
  // A plain surface binds nothing and ends nothing.
  CBitmap plain(30, 30, 0, FALSE, 16);
  EXPECT_EQ(plain.bVisage, 0);
  EXPECT_EQ(plain.FinVisage, nullptr);
}
