// Global memory blocks: movable blocks reached through a handle and locked for access, as the
// clipboard and drag-and-drop data are handed around.
#pragma once

#include "base/BaseExport.h"
#include "base/Types.h"

struct HGLOBAL__;
using HGLOBAL = HGLOBAL__*;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_SHARE = 0x2000;
constexpr UINT GMEM_DDESHARE = GMEM_SHARE;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// A block of `bytes` bytes (zeroed with GMEM_ZEROINIT); null when it cannot be had.
PLATFORM_BASE_EXPORT HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// Resizes the block, keeping its content (new bytes zeroed with GMEM_ZEROINIT); null when the
// handle is unknown or the block is locked.
PLATFORM_BASE_EXPORT HGLOBAL GlobalReAlloc(HGLOBAL block, SIZE_T bytes, UINT flags);
PLATFORM_BASE_EXPORT void* GlobalLock(HGLOBAL block);
// FALSE once the block is no longer locked.
PLATFORM_BASE_EXPORT BOOL GlobalUnlock(HGLOBAL block);
PLATFORM_BASE_EXPORT SIZE_T GlobalSize(HGLOBAL block);
// Null when freed; the handle itself for an unknown handle.
PLATFORM_BASE_EXPORT HGLOBAL GlobalFree(HGLOBAL block);
