/*
 * Reserves a block in another process on construction, copies bytes to and from it, and frees it
 * on destruction. A failed open or allocation does not throw: it leaves a null address, which
 * makes read and write return false.
 */
#include "remote_buffer.h"

namespace quillow::driver {

RemoteBuffer::RemoteBuffer(DWORD processId, std::size_t size) : m_size(size)
{
    m_process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (m_process != nullptr) {
        m_address = VirtualAllocEx(m_process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    }
}

RemoteBuffer::~RemoteBuffer()
{
    if (m_address != nullptr) {
        // MEM_RELEASE needs a size of 0 and the open process handle, so this comes before
        // CloseHandle.
        VirtualFreeEx(m_process, m_address, 0, MEM_RELEASE);
    }
    if (m_process != nullptr) {
        CloseHandle(m_process);
    }
}

bool RemoteBuffer::read(void* out, std::size_t size) const
{
    SIZE_T done = 0;
    return valid() && size <= m_size && ReadProcessMemory(m_process, m_address, out, size, &done) && done == size;
}

bool RemoteBuffer::write(const void* data, std::size_t size, std::size_t offset)
{
    SIZE_T done = 0;
    return valid() && offset + size <= m_size &&
           WriteProcessMemory(m_process, static_cast<char*>(m_address) + offset, data, size, &done) && done == size;
}

}  // namespace quillow::driver
