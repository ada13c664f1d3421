// Counting replacements of the global operator new and delete (see heap_meter.h).
// A block's size is read back with malloc_usable_size, so the unsized delete
// forms subtract exactly what their new added.
#include "support/heap_meter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

namespace {

// Bytes as malloc_usable_size reports them, which may exceed those requested.
std::atomic<size_t> inUse{0};
std::atomic<size_t> peak{0};

void* Take(size_t n) {
  // Zero becomes one byte so that a null return from malloc always means failure.
  void* p = std::malloc(n == 0 ? 1 : n);
  if (p == nullptr) return nullptr;
  // fetch_add returns the total before this block, so adding the block's size gives the total
  // after it: 100 held plus a 24-byte block gives 124.
  const size_t now = inUse.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p);
  size_t seen = peak.load(std::memory_order_relaxed);
  // On failure compare_exchange_weak reloads seen, so the loop ends once peak is at least now,
  // whichever thread raised it.
  while (now > seen && !peak.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
  }
  return p;
}

void Give(void* p) {
  if (p == nullptr) return;
  inUse.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
  std::free(p);
}

void* TakeOrThrow(size_t n) {
  void* p = Take(n);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

}  // namespace

void* operator new(size_t n) { return TakeOrThrow(n); }
void* operator new[](size_t n) { return TakeOrThrow(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept { return Take(n); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return Take(n); }
void operator delete(void* p) noexcept { Give(p); }
void operator delete[](void* p) noexcept { Give(p); }
// The passed size is ignored, and Give subtracts the usable size that Take added.
void operator delete(void* p, size_t) noexcept { Give(p); }
void operator delete[](void* p, size_t) noexcept { Give(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Give(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Give(p); }

namespace kovrex::test {

size_t HeapBytesInUse() { return inUse.load(std::memory_order_relaxed); }

size_t PeakHeapGrowth(const std::function<void()>& fn) {
  size_t growth = 0;
  std::thread worker([&] {
    const size_t start = inUse.load(std::memory_order_relaxed);
    // Peak restarts at the current total, so growth counts only what fn adds.
    peak.store(start, std::memory_order_relaxed);
    fn();
    growth = peak.load(std::memory_order_relaxed) - start;
  });
  // join makes growth, written on the worker, visible here.
  worker.join();
  return growth;
}

}  // namespace kovrex::test
