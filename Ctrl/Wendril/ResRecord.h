// The records of the registry's five tables. Each record owns its element or theme.
#pragma once

#include "Wendril/WendrilExport.h"
#include "base/CString.h"
#include "base/Types.h"

#include <memory>

class CArchive;
class CEXResMngr;
class CRFont;
class CRFontSet;
class IImage;
class ITheme;

struct WENDRIL_EXPORT SColor {
    UINT m_nID = 0;
    COLORREF m_color = 0;

    int Serialize(CArchive& ar);
};

struct WENDRIL_EXPORT SFont {
    SFont();
    ~SFont();

    UINT m_nID = 0;
    CString m_strName;
    std::unique_ptr<CRFont> m_pFont;

    int Serialize(CArchive& ar);
};

struct WENDRIL_EXPORT SFontSet {
    SFontSet();
    ~SFontSet();

    UINT m_nID = 0;
    CString m_strName;
    std::unique_ptr<CRFontSet> m_pFontSet;

    int Serialize(CArchive& ar, CEXResMngr* resMngr);
};

struct WENDRIL_EXPORT SImage {
    SImage();
    ~SImage();

    UINT m_nID = 0;
    UINT m_nClassCode = 0;
    CString m_strName;
    std::unique_ptr<IImage> m_pImage;

    // Loading returns 0 for a class code whose element cannot be made.
    int Serialize(CArchive& ar, CEXResMngr* resMngr);
};

struct WENDRIL_EXPORT STheme {
    STheme();
    ~STheme();

    UINT m_nID = 0;
    UINT m_nClassCode = 0;
    CString m_strName;
    std::unique_ptr<ITheme> m_pTheme; // null when read with a class code that is not made

    int Serialize(CArchive& ar, CEXResMngr* resMngr);
};
