#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

namespace quillow::driver {

// A block of memory inside another process, for the common controls'
// messages that hand back their answer through a pointer (SB_GETTEXTW,
// TB_GETITEMRECT): the pointer must be valid in the control's own process.
// Freed with the object; valid() is false when the process could not be
// opened or the block not allocated.
class RemoteBuffer {
public:
    RemoteBuffer(DWORD processId, std::size_t size);
    ~RemoteBuffer();
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;

    bool valid() const { return m_address != nullptr; }
    LPARAM address() const { return reinterpret_cast<LPARAM>(m_address); }
    // Copies `size` bytes of the block into `out`; false on failure.
    bool read(void* out, std::size_t size) const;
    // Copies `data` into the block at `offset`; false on failure.
    bool write(const void* data, std::size_t size, std::size_t offset = 0);

private:
    HANDLE m_process = nullptr;
    void* m_address = nullptr;
    std::size_t m_size = 0;
};

}  // namespace quillow::driver
