/*
 * Replaces the global operator new and delete with versions over malloc and free that keep a
 * running total and its peak. Both sides count malloc_usable_size, so the total balances although
 * delete is not told the requested size.
 */
#include "tests/robustness/testing/heap_gauge.h"

#include <malloc.h>

#include <cstdlib>
#include <new>

namespace {

std::size_t inUse = 0;
std::size_t peak = 0;

}  // namespace

std::size_t HeapInUse() {
  return inUse;
}

std::size_t HeapPeak() {
  return peak;
}

void ResetHeapPeak() {
  peak = inUse;
}

// The array, nothrow and sized forms of the standard library all come here.
void* operator new(std::size_t size) {
  // malloc may return null for zero bytes, which would be taken for exhausted memory.
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  inUse += ::malloc_usable_size(block);
  if (inUse > peak) peak = inUse;
  return block;
}

void operator delete(void* block) noexcept {
  if (block == nullptr) return;
  // The size must be read before the block is freed.
  inUse -= ::malloc_usable_size(block);
  std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
  operator delete(block);
}
