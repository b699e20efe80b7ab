// The modality resource library: a second set of texts that follows the general library's
// language. One process-wide instance; all public operations are static.
#pragma once

#include "common/BrevantExport.h"
#include "common/VyxTypes.h"

#include "base/CString.h"
#include "ui/WinDef.h"

class CMenu;

class BREVANT_EXPORT VyxModalityLibRes {
public:
    static int LanguageChangeEventProc(Vyx_LANGUAGE language, DWORD user);
    static HINSTANCE GetResource();
    static CString GetString(UINT id);
    static CString GetStringUpper(UINT id);
    static CString GetStringLower(UINT id);
    static CString GetFormatString(UINT id, ...);
    static CString GetFormatID(UINT id, ...);
    static int LoadMenuW(UINT id, CMenu& menu);

    VyxModalityLibRes& operator=(const VyxModalityLibRes& other);

private:
    friend struct VyxLibResInstances;
    VyxModalityLibRes();
    ~VyxModalityLibRes();
    VyxModalityLibRes(const VyxModalityLibRes&) = delete;

    static VyxModalityLibRes& Instance();
    int SetLanguage(Vyx_LANGUAGE language);

    HINSTANCE m_hResource = nullptr;
    DWORD_PTR m_nEventId = 0;
};
