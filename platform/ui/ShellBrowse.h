// The shell's folder-browse dialog over Qt's directory chooser. Item-id lists stand for file
// system folders only: each is a copy of the folder's path that the caller frees with ILFree
// (or CoTaskMemFree). The callback gets BFFM_INITIALIZED with a window that takes
// BFFM_SETSELECTIONW (wParam TRUE, lParam the path) to pick the folder the dialog opens at.
#pragma once

#include "ui/UiExport.h"
#include "ui/WinDef.h"

struct ITEMIDLIST__;
using LPITEMIDLIST = ITEMIDLIST__*;
using LPCITEMIDLIST = const ITEMIDLIST__*;
using PIDLIST_ABSOLUTE = LPITEMIDLIST;
using BFFCALLBACK = int (*)(HWND hwnd, UINT message, LPARAM lParam, LPARAM data);

constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;
constexpr UINT BIF_EDITBOX = 0x0010;
constexpr UINT BIF_NEWDIALOGSTYLE = 0x0040;
constexpr UINT BFFM_INITIALIZED = 1;
constexpr UINT BFFM_SELCHANGED = 2;
constexpr UINT BFFM_SETSELECTIONW = 0x0400 + 103;

struct BROWSEINFOW {
    HWND hwndOwner;
    LPCITEMIDLIST pidlRoot;
    LPWSTR pszDisplayName;
    LPCWSTR lpszTitle;
    UINT ulFlags;
    BFFCALLBACK lpfn;
    LPARAM lParam;
    int iImage;
};

PLATFORM_UI_EXPORT LPITEMIDLIST SHBrowseForFolderW(BROWSEINFOW* info);
// The path of a list into a buffer of MAX_PATH characters.
PLATFORM_UI_EXPORT BOOL SHGetPathFromIDListW(LPCITEMIDLIST list, LPWSTR path);
// Null when the path names no existing folder.
PLATFORM_UI_EXPORT LPITEMIDLIST ILCreateFromPathW(LPCWSTR path);
PLATFORM_UI_EXPORT void ILFree(LPITEMIDLIST list);
PLATFORM_UI_EXPORT void CoTaskMemFree(void* memory);

// Answers for the dialog where nobody can answer it (tests): the hook gets the title and the
// folder the dialog would open at, writes the chosen folder (MAX_PATH characters) and returns
// TRUE, or returns FALSE for Cancel. Without a hook the offscreen platform answers Cancel.
using BrowseFolderHook = BOOL (*)(LPCWSTR title, LPCWSTR startFolder, LPWSTR chosen, void* user);
PLATFORM_UI_EXPORT void SetBrowseFolderHook(BrowseFolderHook hook, void* user);
