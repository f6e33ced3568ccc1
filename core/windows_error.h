#pragma once

namespace quillow {

// The errno value that stands for the Windows error code `code` (a value of
// GetLastError()) in the error numbers the core reports on every platform:
// ENOENT for a missing file or folder, EACCES for a refusal, EEXIST, ENOSPC,
// ENOMEM, and EIO for anything without a closer match. Windows only.
int errnoFromWindowsError(unsigned long code);

// Sets errno from GetLastError() and returns it. Windows only.
int errnoFromLastWindowsError();

}  // namespace quillow
