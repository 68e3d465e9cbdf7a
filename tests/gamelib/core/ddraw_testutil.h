// For the DirectDraw screens' tests: a surface whose faults the test
// chooses, and the desktop's pixels.
#pragma once

#include <compat/ddraw.h>
#include <compat/detail/desktop.h>

#include <cstring>
#include <deque>
#include <mutex>

namespace ddtest {

// Reads the 16-bit pixel at (x, y) while holding the desktop's lock, at byte y * pitch + x * 2;
// with a pitch of 1280, (3, 2) is byte 2566. The caller keeps x and y inside the framebuffer.
inline uint16_t desktop_pixel(int x, int y) {
  std::lock_guard<std::recursive_mutex> lock(compat::desktop::mutex());
  auto fb = compat::desktop::framebuffer();
  uint16_t v;
  std::memcpy(&v, fb.bits + y * fb.pitch + x * 2, 2);
  return v;
}

// A surface that answers IsLost, Restore, Lock and Unlock as the test says
// and hands everything else to the real one.
class Faulty final : public IDirectDrawSurface {
 public:
  // Keeps the real surface without taking a reference of its own, so the real one must outlive
  // this object. Release only forwards the call, and the object itself is freed by whoever holds
  // it.
  explicit Faulty(LPDIRECTDRAWSURFACE real) : real_(real) {}
  HRESULT lost = DD_OK;             // what IsLost answers
  // Each Restore takes the front entry. With {DDERR_WRONGMODE, DD_OK}, the first call fails and
  // leaves lost set, and the second succeeds and clears it, so restored ends at 2.
  std::deque<HRESULT> restores;     // what Restore answers, in turn (then DD_OK)
  // Any other value is returned as it is, and the call never reaches the real surface.
  HRESULT lock_result = DD_OK;      // DD_OK: the real Lock
  // Counters for the tests to read: each call counts, whether it succeeded, failed or was faked.
  int restored = 0, locks = 0, released = 0;

  ULONG AddRef() override { return real_->AddRef(); }
  ULONG Release() override {
    ++released;
    return real_->Release();
  }
  HRESULT QueryInterface(REFIID riid, void** object) override { return real_->QueryInterface(riid, object); }
  HRESULT AddAttachedSurface(LPDIRECTDRAWSURFACE s) override { return real_->AddAttachedSurface(s); }
  HRESULT Blt(LPRECT d, LPDIRECTDRAWSURFACE s, LPRECT r, DWORD f, LPDDBLTFX fx) override {
    return real_->Blt(d, s, r, f, fx);
  }
  HRESULT BltFast(DWORD x, DWORD y, LPDIRECTDRAWSURFACE s, LPRECT r, DWORD f) override {
    return real_->BltFast(x, y, s, r, f);
  }
  HRESULT Flip(LPDIRECTDRAWSURFACE t, DWORD f) override { return real_->Flip(t, f); }
  HRESULT GetAttachedSurface(LPDDSCAPS c, LPDIRECTDRAWSURFACE* s) override { return real_->GetAttachedSurface(c, s); }
  HRESULT GetBltStatus(DWORD f) override { return real_->GetBltStatus(f); }
  HRESULT GetCaps(LPDDSCAPS c) override { return real_->GetCaps(c); }
  HRESULT GetColorKey(DWORD f, LPDDCOLORKEY k) override { return real_->GetColorKey(f, k); }
  HRESULT GetDC(HDC* dc) override { return real_->GetDC(dc); }
  HRESULT GetFlipStatus(DWORD f) override { return real_->GetFlipStatus(f); }
  HRESULT GetPalette(LPDIRECTDRAWPALETTE* p) override { return real_->GetPalette(p); }
  HRESULT GetPixelFormat(LPDDPIXELFORMAT f) override { return real_->GetPixelFormat(f); }
  HRESULT GetSurfaceDesc(LPDDSURFACEDESC d) override { return real_->GetSurfaceDesc(d); }
  // Answers only from lost, whatever state the real surface is in.
  HRESULT IsLost() override { return lost; }
  HRESULT Lock(LPRECT r, LPDDSURFACEDESC d, DWORD f, HANDLE e) override {
    ++locks;
    return lock_result == DD_OK ? real_->Lock(r, d, f, e) : lock_result;
  }
  HRESULT ReleaseDC(HDC dc) override { return real_->ReleaseDC(dc); }
  // Within the class, only success clears lost, whether it comes from an empty queue or from a
  // DD_OK entry.
  HRESULT Restore() override {
    ++restored;
    if (restores.empty()) {
      lost = DD_OK;
      return DD_OK;
    }
    HRESULT r = restores.front();
    restores.pop_front();
    if (r == DD_OK) lost = DD_OK;
    return r;
  }
  HRESULT SetClipper(LPDIRECTDRAWCLIPPER c) override { return real_->SetClipper(c); }
  HRESULT SetColorKey(DWORD f, LPDDCOLORKEY k) override { return real_->SetColorKey(f, k); }
  HRESULT SetPalette(LPDIRECTDRAWPALETTE p) override { return real_->SetPalette(p); }
  HRESULT Unlock(LPVOID bits) override { return real_->Unlock(bits); }

 private:
  LPDIRECTDRAWSURFACE real_;
};

}  // namespace ddtest
