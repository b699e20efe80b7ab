// Advanced graphics mode: a world transform (rotation, scaling, shear) between a device
// context's logical space and its page space. Block transfers and filled drawing follow it;
// single pixels and one-pixel lines stay in the plain mapping.
#pragma once

#include "ui/UiExport.h"
#include "ui/WinDef.h"

struct XFORM {
    float eM11, eM12, eM21, eM22, eDx, eDy;
};

constexpr int GM_COMPATIBLE = 1;
constexpr int GM_ADVANCED = 2;
constexpr DWORD MWT_IDENTITY = 1;
constexpr DWORD MWT_LEFTMULTIPLY = 2;
constexpr DWORD MWT_RIGHTMULTIPLY = 3;

// The previous mode, 0 for a bad context or mode. Back to GM_COMPATIBLE resets the transform.
PLATFORM_UI_EXPORT int SetGraphicsMode(HDC dc, int mode);
PLATFORM_UI_EXPORT int GetGraphicsMode(HDC dc);
// x' = x * eM11 + y * eM21 + eDx, y' = x * eM12 + y * eM22 + eDy; only in GM_ADVANCED.
PLATFORM_UI_EXPORT BOOL SetWorldTransform(HDC dc, const XFORM* xform);
PLATFORM_UI_EXPORT BOOL GetWorldTransform(HDC dc, XFORM* xform);
PLATFORM_UI_EXPORT BOOL ModifyWorldTransform(HDC dc, const XFORM* xform, DWORD mode);
