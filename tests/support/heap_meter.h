// The bytes a program holds on its heap, and the most it held while a piece of
// work ran: for the working memory of the internal mesh check, which a stray
// digit once let grow to a gigabyte. Linking heap_meter.cpp into a program
// replaces its global operator new and delete, so every allocation is counted.
#pragma once

#include <cstddef>
#include <functional>

namespace kovrex::test {

// Bytes held on the heap through operator new now.
size_t HeapBytesInUse();

// Runs fn on a thread of its own, so that thread-local scratch starts empty as on
// a first keystroke, and returns the most bytes held beyond those held when it
// began. Nothing else may allocate meanwhile.
size_t PeakHeapGrowth(const std::function<void()>& fn);

}  // namespace kovrex::test
