// The virtual clock (COMPAT_CLOCK=virtual; README.md): time that moves
// only when every thread of the run waits in the layer, and then straight
// to the earliest deadline.
//
// The threads that take part ("participants": the main thread, threads of
// CreateThread, the layer's own timer, audio and watch threads) run one at
// a time: a thread runs until it waits, then the next ready one runs, in
// the order they became ready; when none is ready, the clock jumps to the
// earliest deadline and the threads due then run in the order they were
// created.  A run therefore does the same thing on any machine at any
// load.  The programs a participant starts (CreateProcessA and what calls
// it) join the same run: the state lives in a shared memory file that
// they inherit.
//
// Every wait of the layer goes through Signal (or wait() itself); a
// participant must never block on anything else for long while it runs.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace compat::vclock {

constexpr uint64_t kNever = UINT64_MAX;

// A participant: its slot in the run and the slot's generation.
struct Id {
  int32_t slot = -1;
  uint32_t gen = 0;
  uint32_t run = 0;  // which of the process's runs
  bool valid() const { return slot >= 0; }
};

// True when this process runs on the virtual clock.
bool on();
// True when the calling thread is a participant.
bool here();
// Nanoseconds of the run's clock (virtual only).
uint64_t now_ns();
// The run's time when this process joined it (0 for the first program).
uint64_t origin_ns();

// The calling participant lets the others run until it is notified or the
// clock reaches deadline_ns; true when the deadline came (or the thread is
// not, or no longer, in the run).  Returns at once (false) when a
// notification came since it last waited.
bool wait(uint64_t deadline_ns);
// A program read the clock: a thread that reads it a hundred times without
// waiting spins on it, and waits 1 ms (time passes while it spins).
void clock_read();
// Wakes a participant that waits (or makes its next wait return at once).
void notify(Id id);
Id self();

// A thread about to be created by a participant: its place among the
// ready ones is taken now.  enter() on the new thread waits for its turn;
// leave() when it ends.  `counts`: false for a watch whose deadline must
// not hide that every other thread waits for ever.
Id reserve_thread(bool counts = true);
void enter(Id id);
void leave();

// A program about to be started by a participant: reserve_child, then
// child_started with its pid, or release when it could not start.  Its
// environment gets child_variable() ("NAME=VALUE").  `sure`: the program
// runs on this layer; else (a script) the run waits for it to join 20 s
// of the machine's time at most.
Id reserve_child(bool sure);
void child_started(Id id, pid_t pid);
void release(Id id);
std::string child_variable(Id id);

// Tests: the calling thread starts a run of its own in this process (the
// threads started from then on take part), or ends it (every thread runs
// free, the real clock going on from the run's time).
void use_here(bool on);

// Ends the run's processes (exit code `code`, after `message` on standard
// error) when every thread waits for ever; set by the user layer, which
// saves the screenshot and ends the children first.
using EndHook = void (*)(int code, const char* message);
void set_end_hook(EndHook hook);
// The process is about to end (by _exit): the run's clock waits until it
// is gone.
void ending();

// Something threads wait on until another signals it: a condition
// variable on the real clock, the run's turns on the virtual one.
class Signal {
 public:
  void notify_all();
  // Waits, `lock` released meanwhile, until notify_all or the clock reaches
  // deadline_ns (kNever: no deadline).  Returns early at times: callers
  // test their condition again.
  template <class Lock>
  void wait_until(Lock& lock, uint64_t deadline_ns);

 private:
  void enlist(Id id);
  void delist(Id id);
  std::condition_variable_any cv_;
  std::mutex mu_;
  std::vector<Id> waiting_;
  // Threads in wait_until: counted before the caller's lock is let go, so
  // a notification made under that lock with none counted has no one to wake.
  std::atomic<int> sleepers_{0};
};

// The platform clock in ns (kernel/time.cpp): virtual, manual or real.
}  // namespace compat::vclock

namespace compat {
uint64_t clock_ns();
// The real clock goes on from ns (kernel/time.cpp).
void resume_real_clock_at(uint64_t ns);
}

namespace compat::vclock {

template <class Lock>
void Signal::wait_until(Lock& lock, uint64_t deadline_ns) {
  if (here()) {
    Id me = self();
    enlist(me);
    sleepers_.fetch_add(1);
    lock.unlock();
    wait(deadline_ns);
    lock.lock();
    sleepers_.fetch_sub(1);
    delist(me);
    return;
  }
  if (deadline_ns == kNever && !on()) {
    sleepers_.fetch_add(1);
    cv_.wait(lock);
    sleepers_.fetch_sub(1);
    return;
  }
  const uint64_t now = clock_ns();
  if (deadline_ns <= now) return;
  // Outside the run on the virtual clock, poll it.
  uint64_t ns = deadline_ns - now;
  if (on() && ns > 10'000'000) ns = 10'000'000;
  sleepers_.fetch_add(1);
  cv_.wait_for(lock, std::chrono::nanoseconds(ns));
  sleepers_.fetch_sub(1);
}

}  // namespace compat::vclock
