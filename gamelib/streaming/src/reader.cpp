// The read-ahead ring of the installer build's players.
//
// A reader thread fills a 512 KB ring, one step per wake-up: the first
// step reads 512 KB at once, later ones read the free room up to the ring's
// end, or, when the free room lies before the oldest block still held, read
// it only once it reaches 16 KB.  The player takes whole frame blocks in
// place; a block that runs past the ring's end has its continuation copied
// from the ring's start into the spill area behind it.  At the end of the
// data the reader starts over from the first frame block: the frame count
// ends the video.
//
// Waking is a permit (an auto-reset event): a wake-up that comes while the
// reader is running makes its next wait return at once.  The positions and the count of
// buffered bytes are atomics; the player never reads the ring beyond the
// buffered bytes, the reader never writes into them.
//
// Safe on any file: the ring's allocation is checked; a largest block that the ring
// cannot hold together with a 16 KB refill is refused rather than waited
// for; a source that gives less than asked (a short file, a header that
// claims more than the file holds) ends the reading and the video ends
// where the data does; a zero length word or a block longer than the
// largest ends the video.
#include <cstring>
#include <new>

#include "streaming_internal.h"

namespace vorn::stream {

struct ReadRing::Thread {
  HANDLE handle = nullptr;
  HANDLE permit = nullptr;
};

ReadRing::~ReadRing() { stop(); }

bool ReadRing::start(Source source, uint32_t data_bytes, uint32_t largest, uint32_t frames) {
  stop();
  if (largest < 8 || largest > kRingBytes - kMinRefill) return false;
  ring_ = new (std::nothrow) uint8_t[kRingBytes + largest - 1];
  if (!ring_) return false;
  spill_ = ring_ + kRingBytes;
  source_ = std::move(source);
  data_bytes_ = data_bytes;
  largest_ = largest;
  frames_ = frames;
  counter_ = 0;
  length_ = 0;
  read_.store(nullptr);
  write_.store(nullptr);
  filled_.store(0);
  left_.store(data_bytes);
  end_.store(false);
  dry_.store(data_bytes == 0);
  error_.store(false);
  steps_.store(0);
  thread_ = new Thread;
  thread_->permit = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  DWORD id = 0;
  if (thread_->permit) thread_->handle = CreateThread(nullptr, 0, &ReadRing::reader_main, this, 0, &id);
  if (!thread_->handle) {
    if (thread_->permit) CloseHandle(thread_->permit);
    delete thread_;
    thread_ = nullptr;
    delete[] ring_;
    ring_ = spill_ = nullptr;
    return false;
  }
  SetThreadPriority(thread_->handle, THREAD_PRIORITY_BELOW_NORMAL);
  wake();
  return true;
}

void ReadRing::wake() {
  if (thread_) SetEvent(thread_->permit);
}

DWORD WINAPI ReadRing::reader_main(LPVOID self) {
  auto* r = static_cast<ReadRing*>(self);
  Thread* t = r->thread_;
  for (;;) {
    WaitForSingleObject(t->permit, INFINITE);
    if (r->end_.load()) return 0;
    r->reader_step();
    r->steps_.fetch_add(1);
  }
}

void ReadRing::reader_step() {
  if (dry_.load()) return;
  int64_t left = left_.load();
  if (left <= 0) {
    if (!source_.rewind || !source_.rewind()) {
      dry_.store(true);
      return;
    }
    left = data_bytes_;
  }
  uint8_t* const end = ring_ + kRingBytes;
  uint8_t* write = write_.load();
  auto fill = [&](uint8_t* at, uint32_t want) {
    const uint32_t got = source_.read(at, want);
    left -= got;
    left_.store(left);
    uint8_t* next = at + got;
    if (next == end) next = ring_;
    write_.store(next);
    filled_.fetch_add(got);
    if (got < want) dry_.store(true);
  };
  if (!write) {  // the first step
    fill(ring_, static_cast<uint32_t>(std::min<int64_t>(kRingBytes, left)));
    read_.store(ring_);
    return;
  }
  const uint32_t free_bytes = kRingBytes - filled_.load();
  const uint32_t to_end = static_cast<uint32_t>(end - write);
  if (free_bytes > to_end) {
    // The free room runs to the ring's end (and on from its start).
    fill(write, static_cast<uint32_t>(std::min<int64_t>(to_end, left)));
  } else if (free_bytes >= kMinRefill) {
    // The free room lies between the written data and the oldest block.
    fill(write, static_cast<uint32_t>(std::min<int64_t>(free_bytes, left)));
  }
}

uint32_t ReadRing::available() const { return filled_.load(); }

// Waits until `bytes` are buffered; false when they never will be.
bool ReadRing::wait_for(uint32_t bytes, const std::function<void()>& idle) {
  for (;;) {
    const bool dry = dry_.load();  // before the count: a dry reader adds nothing after it
    if (read_.load() && available() >= bytes) return true;
    if (dry || end_.load()) return false;
    wake();
    if (idle) idle();
    else Sleep(0);  // the reader's turn
  }
}

const uint8_t* ReadRing::next_block(const std::function<void()>& idle) {
  length_ = 0;
  if (!ring_ || end_.load() || !wait_for(4, idle)) return nullptr;
  uint8_t* const at = read_.load();
  const uint32_t to_end = static_cast<uint32_t>(ring_ + kRingBytes - at);
  if (to_end < 4) std::memcpy(spill_, ring_, 4 - to_end);  // the length word made whole
  const uint32_t word = vorn::rvf::load32(at);
  if (word == 0) return nullptr;
  const uint32_t length = word & 0xFFFFFF;
  if (length < 8 || length > largest_) {
    error_.store(true);
    return nullptr;
  }
  if (!wait_for(length, idle)) return nullptr;
  if (length > to_end) std::memcpy(spill_, ring_, length - to_end);
  length_ = length;
  return at;
}

bool ReadRing::skip_block() {
  if (!ring_ || !length_) return false;
  uint8_t* at = read_.load() + length_;
  if (at >= ring_ + kRingBytes) at -= kRingBytes;
  read_.store(at);
  filled_.fetch_sub(length_);
  length_ = 0;
  wake();
  if (counter_ >= frames_) {
    counter_ = 0;
    end_.store(true);
    return false;
  }
  return true;
}

void ReadRing::stop(const std::function<void()>& idle) {
  if (thread_) {
    end_.store(true);
    for (;;) {
      wake();
      DWORD code = STILL_ACTIVE;
      if (!GetExitCodeThread(thread_->handle, &code) || code != STILL_ACTIVE) break;
      if (idle) idle();
      else Sleep(0);
    }
    CloseHandle(thread_->handle);
    CloseHandle(thread_->permit);
    delete thread_;
    thread_ = nullptr;
  }
  delete[] ring_;
  ring_ = spill_ = nullptr;
  read_.store(nullptr);
  write_.store(nullptr);
  filled_.store(0);
  length_ = 0;
}

}  // namespace vorn::stream
