// The search's workers: see work_pool.h.
#include "workshop/work_pool.h"

#include <algorithm>

namespace workshop {

namespace {

// A worker takes a 1/(SHARES * workers) share of the items left at once.
constexpr size_t SHARES = 4;
// How often an idle worker gives up its time slice before it sleeps.
constexpr unsigned YIELDS_BEFORE_SLEEP = 200;

// The browser's build has no threads, and a build may ask for one worker
// (WORKSHOP_ONE_WORKER: the fuzzers').
#if (defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)) || defined(WORKSHOP_ONE_WORKER)
constexpr bool HAS_THREADS = false;
#else
constexpr bool HAS_THREADS = true;
#endif

unsigned machine_workers(unsigned asked) {
  if (!HAS_THREADS) return 1;
  return std::clamp(asked != 0 ? asked : std::thread::hardware_concurrency(), 1u, WORKERS_MAX);
}

}  // namespace

WorkPool::WorkPool(unsigned workers) : workers_(machine_workers(workers)) {
  if constexpr (HAS_THREADS) {
    for (unsigned w = 1; w < workers_; ++w) threads_.emplace_back([this, w] { serve(w); });
  }
}

WorkPool::~WorkPool() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  start_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void WorkPool::run(size_t count, const std::function<void(size_t, unsigned)>& job) {
  if (workers_ == 1 || count == 1) {
    for (size_t i = 0; i < count; ++i) job(i, 0);
    return;
  }
  {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return inside_ == 0; });
    job_ = &job;
    count_ = count;
    next_ = 0;
    finished_ = 0;
    ++generation_;
  }
  start_.notify_all();
  take_items(0);
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [this] { return finished_ == count_; });
}

void WorkPool::serve(unsigned worker) {
  unsigned long seen = 0;
  for (;;) {
    // The search hands out blocks one after another: a worker that gives
    // up its time slice a few times before it sleeps is there for the next
    // one without the wait to be woken.
    for (unsigned i = 0; i < YIELDS_BEFORE_SLEEP; ++i) {
      if (stopping_ || generation_ != seen) break;
      std::this_thread::yield();
    }
    {
      std::unique_lock<std::mutex> lock(mutex_);
      start_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) return;
      seen = generation_;
      ++inside_;
    }
    take_items(worker);
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      --inside_;
    }
    done_.notify_all();
  }
}

void WorkPool::take_items(unsigned worker) {
  for (;;) {
    // A share of what is left, so that the items are taken in few goes
    // while many are left and one at a time at the end, when an item that
    // costs much more than the others must not hold the rest up.
    size_t first = next_.load();
    size_t taken = 0;
    do {
      if (first >= count_) return;
      taken = std::max<size_t>(1, (count_ - first) / (SHARES * workers_));
    } while (!next_.compare_exchange_weak(first, first + taken));
    const size_t last = std::min(count_, first + taken);
    for (size_t i = first; i < last; ++i) (*job_)(i, worker);
    if (finished_.fetch_add(last - first) + (last - first) == count_) {
      // The last items of the run: the caller may be waiting for them.
      const std::lock_guard<std::mutex> lock(mutex_);
      done_.notify_all();
    }
  }
}

}  // namespace workshop
