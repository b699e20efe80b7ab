// The general resource library of the clinical libraries (texts, menus, the result texts), one
// per language under "Res" beside the program. One process-wide instance; all operations are
// static. Callbacks registered here are told of every change of language.
#pragma once

#include "common/BrevantExport.h"
#include "common/VyxTypes.h"

#include "base/CString.h"
#include "base/MapPtrToPtr.h"
#include "ui/WinDef.h"

class CMenu;

using VyxLanguageEventProc = int (*)(Vyx_LANGUAGE language, DWORD user);

class BREVANT_EXPORT VyxLibRes {
public:
    static int SetResourceDll(LPCTSTR path);
    static int SetLanguage(Vyx_LANGUAGE language);
    static Vyx_LANGUAGE GetLanguage();
    static HINSTANCE GetResource();
    static CString GetString(UINT id);
    static CString GetStringUpper(UINT id);
    static CString GetStringLower(UINT id);
    static CString GetFormatString(UINT id, ...);
    static CString GetFormatID(UINT id, ...);
    static int LoadMenuW(UINT id, CMenu& menu);
    static DWORD_PTR RegisterEvent(VyxLanguageEventProc callback, DWORD user);
    static void RemoveEvent(DWORD_PTR identifier);

    // The file of a language, relative to the program folder; empty for an unknown one.
    static CString LanguageFile(Vyx_LANGUAGE language, int modality);

private:
    friend struct VyxLibResInstances;
    VyxLibRes();
    ~VyxLibRes();
    VyxLibRes(const VyxLibRes&) = delete;
    VyxLibRes& operator=(const VyxLibRes&) = delete;

    static VyxLibRes& Instance();

    HINSTANCE m_hResource = nullptr;
    Vyx_LANGUAGE m_nLanguage = Vyx_LANGUAGE_ENGLISH;
    CMapPtrToPtr m_mapCallback;
};
