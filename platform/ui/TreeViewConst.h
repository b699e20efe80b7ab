// Tree-view messages and styles beyond the basic item ones.
#pragma once

#include "ui/WinMessages.h"

constexpr UINT TVM_SETBKCOLOR = TV_FIRST + 29;
constexpr UINT TVM_GETBKCOLOR = TV_FIRST + 31;

constexpr DWORD TVS_DISABLEDRAGDROP = 0x0010;
constexpr DWORD TVS_NOTOOLTIPS = 0x0080;
constexpr DWORD TVS_SINGLEEXPAND = 0x0400;
