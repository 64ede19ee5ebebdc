// Resource identifiers of m284.exe, shared by m284.rc and the Win32 backend.
// The resource compiler reads only the preprocessor, hence macros here.
#pragma once

#define IDI_MAINICON 100
