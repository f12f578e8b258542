#pragma once

#include <cstddef>

// The bytes held by operator new at this moment and at most since the last
// ResetHeapPeak. Counted by the replacement operator new and delete of
// heap_gauge.cpp, which only the test that measures links.
std::size_t HeapInUse();
std::size_t HeapPeak();
void ResetHeapPeak();
