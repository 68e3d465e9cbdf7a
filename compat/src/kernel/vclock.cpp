// The virtual clock's turns (kernel/vclock.h).
//
// The run's state is one record in a shared memory file: the time, whose
// turn it is, and a slot per participant thread of every program of the
// run.  A process-shared robust mutex guards it; each slot has a futex
// word its thread sleeps on.  The first program makes the file; the
// programs it starts find it through COMPAT_CLOCK_RUN ("FD:SLOT", the
// inherited descriptor and the slot reserved for their main thread).
//
// A program that ends marks its slots as ending: the clock stands still
// until it is gone, so that the programs waiting for its end see it at the
// same time in every run.  A thread that waits for its turn looks every
// 250 ms of real time (every 2 ms while a program ends) whether the
// programs of the run still live: a program that died (killed, or ended
// by _exit) gives its slots back that way.
#include "kernel/vclock.h"
#include "kernel/settings.h"

#include <fcntl.h>
#include <linux/futex.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace compat::vclock {
namespace {

constexpr int kSlots = 96;

enum State : int32_t { kFree = 0, kReady, kRunning, kWaiting, kEnding };

struct Slot {
  int32_t state;
  int32_t pid;      // the process (the parent's until a child's pid is known)
  int32_t tid;      // 0 until the thread entered
  uint32_t gen;     // bumped when the slot is given back
  int32_t counts;   // 0: its deadline alone does not keep the run going
  int32_t child;    // reserved for a program that has not joined yet (2: it may never join)
  int64_t started;  // when that program started, in ms of the machine's monotonic clock
  uint32_t permit;  // a notification came while it was not waiting
  uint32_t futex;   // bumped to wake its thread
  uint64_t order;   // creation order: threads due at once run in it
  uint64_t ready;   // the order among ready threads
  uint64_t deadline;
};

struct Run {
  pthread_mutex_t mu;
  uint64_t now;
  uint64_t readies;
  uint64_t orders;
  int32_t turn;    // the slot that runs, -1 none
  int32_t ended;   // non-zero: every thread waited for ever; the exit code
  int32_t ending;  // a program of the run is ending
  Slot slots[kSlots];
};

Run* g_run = nullptr;        // the run's state (kept mapped once made)
std::atomic<bool> g_on{false};  // the process is on the virtual clock
// Bumped by each run this process makes (tests make several): a thread's
// Id of an earlier run is not one of this run's.
std::atomic<uint32_t> g_epoch{0};
// Clock reads since the thread last waited (clock_read).
thread_local int t_reads = 0;
int g_fd = -1;
uint64_t g_origin = 0;
std::atomic<EndHook> g_end_hook{nullptr};
thread_local Id t_self;

int32_t my_tid() {
  static thread_local int32_t tid = static_cast<int32_t>(::syscall(SYS_gettid));
  return tid;
}

template <class T>
T load(const T& v) {
  return __atomic_load_n(&v, __ATOMIC_ACQUIRE);
}
template <class T>
void store(T& v, T x) {
  __atomic_store_n(&v, x, __ATOMIC_RELEASE);
}

void futex_wake(uint32_t* word) {
  __atomic_add_fetch(word, 1, __ATOMIC_ACQ_REL);
  ::syscall(SYS_futex, word, FUTEX_WAKE, INT32_MAX, nullptr, nullptr, 0);
}

// False when the wait timed out.
bool futex_wait(uint32_t* word, uint32_t seen, long ms) {
  timespec ts{ms / 1000, (ms % 1000) * 1000000L};
  long r = ::syscall(SYS_futex, word, FUTEX_WAIT, seen, &ts, nullptr, 0);
  return !(r != 0 && errno == ETIMEDOUT);
}

// A process that is gone or a zombie.
bool dead(int32_t pid) {
  if (pid <= 0) return false;
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return true;
  const size_t close = line.rfind(')');
  return close == std::string::npos || close + 2 >= line.size() || line[close + 2] == 'Z' ||
         line[close + 2] == 'X';
}

void give_back(Slot& s) {
  s.state = kFree;
  s.tid = 0;
  s.child = 0;
  s.permit = 0;
  ++s.gen;
  futex_wake(&s.futex);
}

void schedule_locked();

int64_t monotonic_ms() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// A program started through a script that has not joined after this long
// (of the machine's time) is not one of the layer's: the run goes on
// without it.
constexpr int64_t kJoinMs = 20000;

// Gives back the slots of programs that died, or that will not join.
void reap_locked() {
  bool freed = false;
  for (Slot& s : g_run->slots) {
    if (s.state == kFree || s.child != 2 || s.started == 0 || monotonic_ms() - s.started < kJoinMs) continue;
    if (g_run->turn >= 0 && &g_run->slots[g_run->turn] == &s) g_run->turn = -1;
    give_back(s);
    freed = true;
  }
  for (Slot& s : g_run->slots) {
    if (s.state == kFree || s.pid == getpid() || !dead(s.pid)) continue;
    const int32_t gone = s.pid;
    if (g_run->turn >= 0 && g_run->slots[g_run->turn].pid == gone) g_run->turn = -1;
    for (Slot& o : g_run->slots)
      if (o.state != kFree && o.pid == gone) give_back(o);
    freed = true;
  }
  if (freed && g_run->turn < 0) schedule_locked();
}

bool ending_locked() {
  for (const Slot& s : g_run->slots)
    if (s.state == kEnding) return true;
  return false;
}

class Locked {
 public:
  Locked() {
    int r = pthread_mutex_lock(&g_run->mu);
    if (r == EOWNERDEAD) {
      pthread_mutex_consistent(&g_run->mu);
      reap_locked();
    }
  }
  ~Locked() { pthread_mutex_unlock(&g_run->mu); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
};

bool mine(Id id) {
  if (!g_run || id.slot < 0 || id.slot >= kSlots || id.run != g_epoch.load()) return false;
  const Slot& s = g_run->slots[id.slot];
  const int32_t state = load(s.state);
  return state != kFree && state != kEnding && load(s.gen) == id.gen;
}

int32_t alloc_locked(int32_t state, bool counts) {
  for (int32_t i = 0; i < kSlots; ++i) {
    Slot& s = g_run->slots[i];
    if (s.state != kFree) continue;
    s.state = state;
    s.pid = getpid();
    s.tid = 0;
    s.counts = counts ? 1 : 0;
    s.child = 0;
    s.permit = 0;
    s.order = g_run->orders++;
    s.ready = g_run->readies++;
    s.deadline = kNever;
    return i;
  }
  std::fprintf(stderr, "compat: virtual clock: more than %d threads in the run\n", kSlots);
  std::fflush(stderr);
  std::abort();
}

void leave_process();

[[noreturn]] void end_process(int code, const char* message) {
  static std::atomic<bool> ending{false};
  if (ending.exchange(true)) {
    for (;;) ::pause();  // another thread of this process ends it
  }
  leave_process();
  if (message) std::fprintf(stderr, "%s\n", message);
  if (EndHook h = g_end_hook.load()) h(code, message);
  std::fflush(nullptr);
  _exit(code);
}

// Every thread waits for ever: the run is over.
void deadlock_locked() {
  g_run->ended = 4;
  for (Slot& s : g_run->slots)
    if (s.state != kFree) futex_wake(&s.futex);
}

// The turn goes to the first ready thread; with none, the clock moves to
// the earliest deadline and the threads due then become ready.
void schedule_locked() {
  Run& r = *g_run;
  r.turn = -1;
  if (ending_locked()) return;  // until the ending program is gone
  for (;;) {
    int32_t best = -1;
    for (int32_t i = 0; i < kSlots; ++i) {
      const Slot& s = r.slots[i];
      if (s.state == kReady && (best < 0 || s.ready < r.slots[best].ready)) best = i;
    }
    if (best >= 0) {
      r.slots[best].state = kRunning;
      r.turn = best;
      futex_wake(&r.slots[best].futex);
      return;
    }
    uint64_t next = kNever;
    bool waiting = false, alive = false;
    for (const Slot& s : r.slots) {
      if (s.state != kWaiting) continue;
      next = std::min(next, s.deadline);
      if (s.counts) {
        waiting = true;
        alive = alive || s.deadline != kNever;
      }
    }
    if (next == kNever) {
      if (waiting) deadlock_locked();
      return;
    }
    if (waiting && !alive) {
      deadlock_locked();
      return;
    }
    if (next > r.now) r.now = next;
    // Due now, by creation order.
    for (;;) {
      int32_t first = -1;
      for (int32_t i = 0; i < kSlots; ++i) {
        const Slot& s = r.slots[i];
        if (s.state == kWaiting && s.deadline <= r.now && (first < 0 || s.order < r.slots[first].order))
          first = i;
      }
      if (first < 0) break;
      r.slots[first].state = kReady;
      r.slots[first].ready = r.readies++;
    }
  }
}

[[noreturn]] void run_ended() {
  const int code = load(g_run->ended);
  end_process(code, code == 4 ? "compat: virtual clock: every thread of the run waits for ever (a deadlock); "
                                "the program ends"
                              : nullptr);
}

// Sleeps until the turn is this slot's.
void await_turn(Id id) {
  Slot& s = g_run->slots[id.slot];
  for (;;) {
    const uint32_t seen = load(s.futex);
    if (load(g_run->ended)) run_ended();
    // Its turn, or it left the run (its process ends: it runs free).
    if (load(g_run->turn) == id.slot || load(s.gen) != id.gen || load(s.state) == kEnding) return;
    if (!futex_wait(&s.futex, seen, load(g_run->ending) ? 2 : 250)) {
      Locked l;
      reap_locked();
      g_run->ending = ending_locked() ? 1 : 0;
    }
  }
}

// The process ends: its slots stay, ending, until it is gone.
void leave_process() {
  if (!g_run) return;
  Locked l;
  bool any = false;
  for (Slot& s : g_run->slots) {
    if (s.state == kFree || s.pid != getpid()) continue;
    s.state = kEnding;
    any = true;
  }
  if (!any) return;
  g_run->ending = 1;
  g_run->turn = -1;
  for (Slot& s : g_run->slots)
    if (s.state != kFree) futex_wake(&s.futex);
}

// The name the layer gives the run's shared memory.
constexpr char kRunName[] = "compat-clock";

Run* map_run(int fd) {
  void* p = ::mmap(nullptr, sizeof(Run), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  return p == MAP_FAILED ? nullptr : static_cast<Run*>(p);
}

// A new run at `now` ns, the calling thread first to run.
bool create_run(uint64_t now) {
  int fd = static_cast<int>(::syscall(SYS_memfd_create, kRunName, 0));
  if (fd < 0 || ::ftruncate(fd, sizeof(Run)) != 0) return false;
  Run* r = map_run(fd);
  if (!r) return false;
  std::memset(static_cast<void*>(r), 0, sizeof(Run));
  pthread_mutexattr_t a;
  pthread_mutexattr_init(&a);
  pthread_mutexattr_setpshared(&a, PTHREAD_PROCESS_SHARED);
  pthread_mutexattr_setrobust(&a, PTHREAD_MUTEX_ROBUST);
  pthread_mutex_init(&r->mu, &a);
  pthread_mutexattr_destroy(&a);
  r->now = now;
  ++g_epoch;
  g_run = r;
  g_fd = fd;
  Locked l;
  const int32_t i = alloc_locked(kRunning, true);
  r->slots[i].tid = my_tid();
  r->turn = i;
  t_self = {i, r->slots[i].gen, g_epoch.load()};
  g_on = true;
  return true;
}

// The run a parent handed over ("FD:SLOT"): its shared memory's
// descriptor and the slot reserved for this process (checked by
// check_run_handed_over).
struct HandedRun {
  int fd = -1;
  int slot = -1;
};

// Joins the run a parent reserved a slot in.
bool join_run(HandedRun h) {
  const int fd = h.fd, slot = h.slot;
  Run* r = map_run(fd);
  if (!r) return false;
  Slot& s = r->slots[slot];
  // The parent writes the pid just after starting the program.
  for (int i = 0; i < 5000 && load(s.pid) != getpid(); ++i) ::usleep(1000);
  if (load(s.pid) != getpid() || load(s.state) == kFree) {
    ::munmap(r, sizeof(Run));
    return false;
  }
  ++g_epoch;
  g_run = r;
  g_fd = fd;
  Id id;
  {
    Locked l;
    s.tid = my_tid();
    s.child = 0;
    id = {slot, s.gen, g_epoch.load()};
  }
  t_self = id;
  g_on = true;
  await_turn(id);
  return true;
}

bool headless_host() {
  const char* h = std::getenv("COMPAT_HOST");
  return h && std::strcmp(h, "headless") == 0;
}

// Gives a reserved slot back (a program that stays on the real clock).
void decline_run(HandedRun h) {
  const int slot = h.slot;
  Run* r = map_run(h.fd);
  if (!r) return;
  g_run = r;
  {
    Locked l;
    Slot& s = r->slots[slot];
    for (int i = 0; i < 5000 && load(s.pid) != getpid(); ++i) ::usleep(1000);
    if (s.state != kFree && s.pid == getpid()) {
      const bool had_turn = r->turn == slot;
      give_back(s);
      if (had_turn) schedule_locked();
    }
  }
  g_run = nullptr;
  ::munmap(r, sizeof(Run));
}

// Mend: the run a parent hands over ("FD:SLOT") is mapped only when FD is
// the layer's own run, the shared memory it made, and SLOT one of it;
// anything else is refused, named (whatever descriptor it named was
// mapped, and written into).
HandedRun check_run_handed_over(const std::string& spec) {
  constexpr char kTakes[] = "the run of the program that started this one, as the layer sets it";
  const size_t colon = spec.find(':');
  uint64_t fd = 0, slot = 0;
  if (colon == std::string::npos || !kernel::whole_number(spec.substr(0, colon), INT32_MAX, &fd) ||
      !kernel::whole_number(spec.substr(colon + 1), kSlots - 1, &slot))
    kernel::refuse_setting("COMPAT_CLOCK_RUN", spec, kTakes);
  char target[64] = {};
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
  struct stat st {};
  const std::string own = std::string("/memfd:") + kRunName + " (deleted)";
  if (n <= 0 || own != target || ::fstat(static_cast<int>(fd), &st) != 0 || !S_ISREG(st.st_mode) ||
      st.st_size != static_cast<off_t>(sizeof(Run)))
    kernel::refuse_setting("COMPAT_CLOCK_RUN", spec, kTakes);
  return {static_cast<int>(fd), static_cast<int>(slot)};
}

// At load, on the main thread: which clock, and the run to join.
__attribute__((constructor(101))) void choose_clock() {
  const char* want = std::getenv("COMPAT_CLOCK");
  const char* inherited = std::getenv("COMPAT_CLOCK_RUN");
  const std::string spec = inherited ? inherited : "";
  unsetenv("COMPAT_CLOCK_RUN");
  const HandedRun handed = spec.empty() ? HandedRun{} : check_run_handed_over(spec);
  bool virt;
  if (want && std::strcmp(want, "virtual") == 0) {
    virt = true;
  } else if (want && std::strcmp(want, "real") == 0) {
    virt = false;
  } else {
    if (want && *want) kernel::refuse_setting("COMPAT_CLOCK", want, "virtual or real");
    const char* input = std::getenv("COMPAT_INPUT");
    virt = !spec.empty() || (input && *input && headless_host());
  }
  if (!virt) {
    if (!spec.empty()) decline_run(handed);
    return;
  }
  if (!spec.empty() && join_run(handed)) {
    g_origin = now_ns();
  } else if (!create_run(0)) {
    std::fprintf(stderr, "compat: the virtual clock cannot be set up; the real clock is used\n");
    return;
  }
  std::atexit(leave_process);
}

}  // namespace

bool on() { return g_on.load(std::memory_order_acquire); }

bool here() { return on() && mine(t_self) && load(g_run->slots[t_self.slot].pid) == getpid(); }

uint64_t now_ns() { return on() ? load(g_run->now) : 0; }

uint64_t origin_ns() { return g_origin; }

Id self() { return here() ? t_self : Id{}; }

bool wait(uint64_t deadline_ns) {
  // A thread out of the run (its process ends) does not wait.
  if (!here()) return true;
  t_reads = 0;
  const Id me = t_self;
  Slot& s = g_run->slots[me.slot];
  {
    Locked l;
    if (!mine(me)) return true;
    if (s.permit) {
      s.permit = 0;
      return g_run->now >= deadline_ns;
    }
    s.state = kWaiting;
    s.deadline = deadline_ns;
    if (g_run->turn == me.slot) schedule_locked();
  }
  await_turn(me);
  Locked l;
  return g_run->now >= deadline_ns;
}

void clock_read() {
  if (++t_reads < 100 || !here()) return;
  const uint64_t until = now_ns() + 1'000'000;
  while (!wait(until)) {
  }
}

void notify(Id id) {
  if (!g_run || !id.valid()) return;
  Locked l;
  if (!mine(id)) return;
  Slot& s = g_run->slots[id.slot];
  if (s.state == kWaiting) {
    s.state = kReady;
    s.ready = g_run->readies++;
    if (g_run->turn < 0) schedule_locked();
  } else {
    s.permit = 1;
  }
}

Id reserve_thread(bool counts) {
  if (!here()) return {};
  Locked l;
  const int32_t i = alloc_locked(kReady, counts);
  return {i, g_run->slots[i].gen, g_epoch.load()};
}

void enter(Id id) {
  if (!g_run || !id.valid()) return;
  {
    Locked l;
    if (!mine(id)) return;
    g_run->slots[id.slot].tid = my_tid();
  }
  t_self = id;
  await_turn(id);
}

void leave() {
  if (!here()) return;
  const Id me = t_self;
  t_self = {};
  Locked l;
  if (!mine(me)) return;
  const bool had_turn = g_run->turn == me.slot;
  give_back(g_run->slots[me.slot]);
  if (had_turn) schedule_locked();
}

Id reserve_child(bool sure) {
  if (!here() || g_fd < 0) return {};
  Locked l;
  const int32_t i = alloc_locked(kReady, true);
  g_run->slots[i].child = sure ? 1 : 2;
  g_run->slots[i].started = 0;
  return {i, g_run->slots[i].gen, g_epoch.load()};
}

void child_started(Id id, pid_t pid) {
  if (!g_run || !id.valid()) return;
  Locked l;
  if (!mine(id)) return;
  g_run->slots[id.slot].started = monotonic_ms();
  store(g_run->slots[id.slot].pid, static_cast<int32_t>(pid));
}

void release(Id id) {
  if (!g_run || !id.valid()) return;
  Locked l;
  if (!mine(id)) return;
  const bool had_turn = g_run->turn == id.slot;
  give_back(g_run->slots[id.slot]);
  if (had_turn) schedule_locked();
}

std::string child_variable(Id id) {
  return "COMPAT_CLOCK_RUN=" + std::to_string(g_fd) + ":" + std::to_string(id.slot);
}

void use_here(bool on_) {
  if (on_ == on()) return;
  if (on_) {
    static bool registered = false;
    if (create_run(clock_ns()) && !registered) registered = std::atexit(leave_process) == 0;
    return;
  }
  // The process's threads run free from now on, the clock going on from
  // the run's time.
  const uint64_t now = now_ns();
  leave_process();
  g_on = false;
  resume_real_clock_at(now);
}

void set_end_hook(EndHook hook) { g_end_hook = hook; }

void ending() { leave_process(); }

void Signal::notify_all() {
  if (sleepers_.load() == 0) return;
  cv_.notify_all();
  std::vector<Id> list;
  {
    std::lock_guard l(mu_);
    list = waiting_;
  }
  for (Id id : list) notify(id);
}

void Signal::enlist(Id id) {
  std::lock_guard l(mu_);
  waiting_.push_back(id);
}

void Signal::delist(Id id) {
  std::lock_guard l(mu_);
  auto it = std::find_if(waiting_.begin(), waiting_.end(),
                         [&](const Id& w) { return w.slot == id.slot && w.gen == id.gen; });
  if (it != waiting_.end()) waiting_.erase(it);
}

}  // namespace compat::vclock
