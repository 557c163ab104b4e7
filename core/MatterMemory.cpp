// Memory the matter can give back between uses without changing any
// rendered bit.

#include "Matter.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

void Matter::ReleaseRubberBuffer()
{
    if (m_init_status != 0 || m_rubber_buffer == nullptr)
        return;
    const uintptr_t page = (uintptr_t)sysconf(_SC_PAGESIZE);
    const uintptr_t begin = ((uintptr_t)m_rubber_buffer + page - 1) & ~(page - 1);
    const uintptr_t end =
        ((uintptr_t)(m_rubber_buffer + (size_t)m_rubber_width * m_rubber_height)) & ~(page - 1);
    // Only whole pages that lie inside the buffer: its neighbours in the
    // heap keep theirs.
    if (end > begin)
        madvise((void*)begin, end - begin, MADV_DONTNEED);
}
