#include "platform/memoryadvice.h"

#include <cstdlib>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#include <unistd.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

constexpr qint64 LargePageBytes = 2 * 1024 * 1024;

} // namespace

void *AllocateForLargePages(qint64 bytes)
{
    if (bytes <= 0)
        return nullptr;
    // Aligned to a large page, so that large pages can back all of it.
    const qint64 rounded = (bytes + LargePageBytes - 1) / LargePageBytes * LargePageBytes;
    void *data = std::aligned_alloc(std::size_t(LargePageBytes), std::size_t(rounded));
    AdviseLargePages(data, rounded);
    return data;
}

void AdviseLargePages(void *data, qint64 bytes)
{
    if (!data || bytes < LargePageBytes)
        return;
#ifdef Q_OS_LINUX
    // The advice takes whole pages; the rest of a page that the range only partly holds
    // stays as it is.
    const auto page = quintptr(sysconf(_SC_PAGESIZE));
    const quintptr begin = (quintptr(data) + page - 1) & ~(page - 1);
    const quintptr end = (quintptr(data) + quintptr(bytes)) & ~(page - 1);
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

void KeepFreedMemory()
{
#ifdef __GLIBC__
    // glibc gives blocks above a threshold mappings of their own, which go back to the
    // system when freed (32 MB is the highest threshold it takes), and gives back the free
    // end of its heap beyond another.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
#endif
}
