#pragma once

// The Windows headers as the window's files use them: Windows 10's API
// (per-monitor DPI), wide-character functions, and no min/max macros.
#ifndef WINVER
#define WINVER 0x0A00
#endif
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0A00
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
// core/notices.h names the message-box values as Windows does; it is read
// before windows.h, whose macros of the same names would replace them.
#include "core/notices.h"

#include <windows.h>
