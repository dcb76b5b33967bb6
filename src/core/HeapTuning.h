#pragma once

// Prepares the heap of the calling process for loading spelling dictionaries: Hunspell makes
// hundreds of thousands of small allocations while it loads one, and on a virtual machine the
// first touch of each page of them costs a fault of several microseconds. A block of the heap
// is set aside and advised to be backed by huge pages, where the system leaves that to the
// program (transparent huge pages in "madvise" mode); elsewhere this does nothing. Call it once,
// early, from the thread that loads the dictionaries.
void PrepareHeapForDictionaries();
