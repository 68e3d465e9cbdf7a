// Sample pictures: the world atlas and its flooded version (1440 x 720
// 16-bit TGA), the credits background (640 x 480 PCX) and the splash
// pictures for the three screen sizes (8-bit BMP).  What they look like is
// in drawing_samples.cpp.
#include "drawing_art.h"
#include "mkdata/mkdata.h"
#include "platform/images.h"

static mkdata::Step pictures("21-pictures", [](const mkdata::Context& ctx) {
  const std::string d = ctx.disc + "/";
  return ctx.write(d + "atlasgui.tga", images::EncodeTGA(art::AtlasPicture(false))) &&
         ctx.write(d + "atlasgui2.tga", images::EncodeTGA(art::AtlasPicture(true))) &&
         ctx.write(d + "credits.pcx", images::EncodePCX(art::CreditsPicture())) &&
         ctx.write(d + "kvF1024.bmp", images::EncodeBMP(art::SplashPicture(1024, 768))) &&
         ctx.write(d + "kvF800.bmp", images::EncodeBMP(art::SplashPicture(800, 600))) &&
         ctx.write(d + "kvF640.bmp", images::EncodeBMP(art::SplashPicture(640, 480)));
});
