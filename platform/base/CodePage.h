// Code-page conversion with the Windows contract (MultiByteToWideChar and
// WideCharToMultiByte), over iconv. The system ANSI and OEM code pages are settings:
// PELIDOR_ACP and PELIDOR_OEMCP in the environment, else 1252 and 437.
#pragma once

#include "base/BaseExport.h"
#include "base/Types.h"

#include <string>
#include <string_view>

PLATFORM_BASE_EXPORT_BEGIN

constexpr UINT CP_ACP = 0;
constexpr UINT CP_OEMCP = 1;
constexpr UINT CP_MACCP = 2;
constexpr UINT CP_THREAD_ACP = 3;
constexpr UINT CP_UTF8 = 65001;

constexpr DWORD MB_PRECOMPOSED = 0x00000001;
constexpr DWORD MB_ERR_INVALID_CHARS = 0x00000008;
constexpr DWORD WC_NO_BEST_FIT_CHARS = 0x00000400;

// Windows semantics: a source length of -1 means zero-terminated (the terminator is then
// converted and counted); a destination size of 0 asks for the size needed; a destination
// that is too small, or a code page that is not supported, gives 0.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source, int sourceBytes,
                        LPWSTR target, int targetChars);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR source, int sourceChars,
                        LPSTR target, int targetBytes, LPCSTR defaultChar, BOOL* usedDefaultChar);

UINT GetACP();
UINT GetOEMCP();
BOOL IsValidCodePage(UINT codePage);

namespace base {

// Code page of CP_THREAD_ACP for the calling thread; 0 restores the system ANSI code page.
void SetThreadAnsiCodePage(UINT codePage);
UINT GetThreadAnsiCodePage();
// Changes the system ANSI or OEM code page of this process (tests and start-up settings).
void SetSystemAnsiCodePage(UINT codePage);
void SetSystemOemCodePage(UINT codePage);

// Whole-text conversions; characters that cannot be converted become the code page's
// default character, as with the Windows functions.
std::wstring ToWide(std::string_view text, UINT codePage = CP_ACP);
std::string ToNarrow(std::wstring_view text, UINT codePage = CP_ACP);

} // namespace base

PLATFORM_BASE_EXPORT_END
