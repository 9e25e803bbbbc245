// The search's workers: the pairs of plates of one block weighed at once on
// every core, each worker with its own scratch.
//
// The search goes through the pairs of plates in blocks of fixed sizes
// (PAIR_BLOCK_FIRST, twice that, ... up to PAIR_BLOCK). Every pair of a block is weighed against
// the bounds as they stood when the block began, and the results are taken in the pairs' own order
// once the block is done. What a pair gives thus depends on the pairs before its block only, never
// on how many workers there are or which finishes first: the plan is the same on one core as on
// sixteen, in the browser (which runs one) as on the command line.
#ifndef WORKSHOP_WORK_POOL_H_
#define WORKSHOP_WORK_POOL_H_

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace workshop {

// Pairs weighed against the same bounds: large enough that the workers
// share the block out evenly, small enough that the bounds a block starts
// from are nearly those its pairs would have met one by one. A pass whose
// result does not depend on the order of its pairs (only how soon its
// bounds tighten) takes larger blocks, so that a pass over a million cheap
// pairs does not wait a thousand times for the workers.
constexpr size_t PAIR_BLOCK = 1024;
constexpr size_t PAIR_BLOCK_ANY_ORDER = 16384;
// The first block of a pass, each next twice as large up to the largest.
constexpr size_t PAIR_BLOCK_FIRST = 16;
// At most this many workers, however many cores.
constexpr unsigned WORKERS_MAX = 16;

class WorkPool {
 public:
  // So many workers, or as many as the machine has cores for (0); one
  // where there are no threads (the browser), and then the caller does all
  // the work itself.
  explicit WorkPool(unsigned workers = 0);
  ~WorkPool();
  WorkPool(const WorkPool&) = delete;
  WorkPool& operator=(const WorkPool&) = delete;

  unsigned workers() const { return workers_; }

  // Calls job(i, worker) for every i in [0, count), spread over the
  // workers (worker in [0, workers())), and returns when all are done.
  void run(size_t count, const std::function<void(size_t, unsigned)>& job);

 private:
  void serve(unsigned worker);
  // The items of the current run, taken a few at a time by whichever
  // worker is free.
  void take_items(unsigned worker);

  unsigned workers_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable start_;
  std::condition_variable done_;
  const std::function<void(size_t, unsigned)>* job_ = nullptr;
  size_t count_ = 0;
  std::atomic<size_t> next_ = 0;
  std::atomic<size_t> finished_ = 0;
  // Workers inside a run's items: the next run waits for them, but never
  // for a worker that has yet to wake, which finds the items all taken.
  unsigned inside_ = 0;
  // Written under the mutex; read without it by a worker that waits a moment
  // before it sleeps, since the next block comes soon after the last.
  std::atomic<unsigned long> generation_ = 0;
  std::atomic<bool> stopping_ = false;
};

}  // namespace workshop

#endif  // WORKSHOP_WORK_POOL_H_
