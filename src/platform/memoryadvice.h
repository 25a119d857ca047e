#pragma once

#include <QtGlobal>

// Fresh memory costs a page fault for every 4 KB on its first touch, and on a virtual
// machine a fault takes about 10 µs: touching a 48 MB picture costs longer than decoding
// it. These requests keep that cost down where the system takes them; elsewhere they do
// nothing.

// Memory that is about to be written whole (a decoded picture, a file's bytes) is backed
// by large pages: one fault per 2 MB. Does nothing for memory smaller than a large page.
void AdviseLargePages(void *data, qint64 bytes);
// Memory for such a block, placed so that large pages can back all of it (released with
// std::free); null when there is none.
void *AllocateForLargePages(qint64 bytes);

// For a process that allocates and frees picture-sized blocks again and again and ends
// soon after (the headless export): freed memory stays with the process and serves the
// next block instead of going back to the system and being touched fresh.
void KeepFreedMemory();
