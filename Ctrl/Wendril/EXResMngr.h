// The theme and resource registry: colours, fonts, font sets, images and control themes
// registered by id or by name, the bitmap library they are drawn from and the zoom with
// which themes are fitted. The registry owns every registered object.
#pragma once

#include "Wendril/WendrilExport.h"
#include "base/CString.h"
#include "base/Types.h"
#include "ui/Point.h"
#include "ui/Rect.h"
#include "ui/Size.h"

#include <memory>
#include <vector>

class CArchive;
class CRFont;
class CRFontSet;
class CRGrip;
class CRImage;
class CRImageMap;
class IImage;
class ITheme;
struct SColor;
struct SFont;
struct SFontSet;
struct SImage;
struct STheme;

class WENDRIL_EXPORT CEXResMngr {
public:
    CEXResMngr();
    virtual void Serialize(CArchive& ar);
    virtual ~CEXResMngr();

    CEXResMngr(const CEXResMngr&) = delete;
    CEXResMngr& operator=(const CEXResMngr&) = delete;

    void EmptyResource();
    void EmptyResourceTheme();
    void EmptyResourceImage();
    void EmptyResourceFont();
    void EmptyResourceFontSet();
    void EmptyResourceColor();

    // 1 when the file is found and the name stored; 0 (keeping the old name) otherwise.
    int SetResModuleNm(const CString& fileName);
    CString GetResModuleNm() const { return m_resModuleName; }
    void SetZoom(float zoom) { m_zoom = zoom; }
    float GetZoom() const { return m_zoom; }
    // Pixel size of a bitmap of the module (the registry's module for an empty name).
    CSize GetResourceSize(const CString& module, UINT resId) const;

    // Registration of ready objects: the new index, or -1 (the caller keeps the object).
    int RegColor(UINT id, COLORREF color);
    int RegFont(UINT id, CRFont* font);
    int RegFontSet(UINT id, CRFontSet* fontSet);
    int RegImage(UINT id, UINT classCode, IImage* image);
    int RegTheme(UINT id, UINT classCode, ITheme* theme, int fitToZoom);
    int RegFont(const CString& name, CRFont* font);
    int RegFontSet(const CString& name, CRFontSet* fontSet);
    int RegImage(const CString& name, IImage* image);
    int RegTheme(const CString& name, ITheme* theme);

    // Registration with creation: the new registered element, or null.
    CRImage* RegRImageAfterCreate(const CString& module, const CString& name, UINT resId,
                                  CSize cell, int col, int row);
    CRImage* RegRImageAfterCreate(const CString& module, UINT id, UINT resId, CSize cell,
                                  int col, int row);
    CRImage* RegRImageAfterCreate(const CString& module, const CString& name, UINT resId,
                                  int cols, int rows, int col, int row);
    CRImage* RegRImageAfterCreate(const CString& module, UINT id, UINT resId, int cols,
                                  int rows, int col, int row);
    CRImageMap* RegRImageMapAfterCreate(const CString& module, const CString& name, UINT resId,
                                        CSize cell, int col, int row);
    CRImageMap* RegRImageMapAfterCreate(const CString& module, UINT id, UINT resId, CSize cell,
                                        int col, int row);
    CRImageMap* RegRImageMapAfterCreate(const CString& module, const CString& name, UINT resId,
                                        int cols, int rows, int col, int row);
    CRImageMap* RegRImageMapAfterCreate(const CString& module, UINT id, UINT resId, int cols,
                                        int rows, int col, int row);
    CRGrip* RegRGripAfterCreate(const CString& module, UINT id, UINT resId, CSize cell, int col,
                                int row);
    CRGrip* RegRGripAfterCreate(const CString& module, UINT id, UINT resId, int cols, int rows,
                                int col, int row);
    CRGrip* RegRGripAfterCreate(const CString& module, UINT id, UINT resId, CSize cell,
                                CPoint hitSpot, int col, int row);
    CRGrip* RegRGripAfterCreate(const CString& module, UINT id, UINT resId, CPoint hitSpot,
                                int cols, int rows, int col, int row);
    CRFont* RegRFontAfterCreate(const CString& name, const CString& face, int size,
                                COLORREF text, COLORREF shadow, UINT style, UINT align,
                                CSize shift);
    CRFont* RegRFontAfterCreate(UINT id, const CString& face, int size, UINT textColorId,
                                UINT shadowColorId, UINT style, UINT align, CSize shift);
    const CRFontSet* RegRFontSetAfterCreate(UINT id, UINT font0, UINT font1, UINT font2,
                                            UINT font3);

    // Look-ups: the lowest matching index, -1 when none; the object, null when none.
    int GetThemeIndex(const CString& name) const;
    int GetThemeIndex(UINT id) const;
    ITheme* GetThemeByIndex(int index) const;
    ITheme* GetTheme(const CString& name) const;
    ITheme* GetTheme(UINT id) const;
    int GetImageIndex(const CString& name) const;
    int GetImageIndex(UINT id) const;
    IImage* GetImageByIndex(int index) const;
    IImage* GetImage(const CString& name) const;
    IImage* GetImage(UINT id) const;
    int GetFontIndex(const CString& name) const;
    int GetFontIndex(UINT id) const;
    CRFont* GetFontByIndex(int index) const;
    CRFont* GetFont(const CString& name) const;
    CRFont* GetFont(UINT id) const;
    int GetFontSetIndex(const CString& name) const;
    int GetFontSetIndex(UINT id) const;
    CRFontSet* GetFontSetByIndex(int index) const;
    CRFontSet* GetFontSet(const CString& name) const;
    CRFontSet* GetFontSet(UINT id) const;
    // 0 (black) for an id that is not registered.
    COLORREF GetColor(UINT id) const;

protected:
    int FindColorIndex(UINT id) const;

    int SerializeFormatVersion(CArchive& ar);
    int SerializeResModuleNm(CArchive& ar);
    int SerializeColor(CArchive& ar);
    int SerializeFont(CArchive& ar);
    int SerializeFontSet(CArchive& ar);
    int SerializeImage(CArchive& ar);
    int SerializeTheme(CArchive& ar);

private:
    template <class Element>
    Element* RegisterCreatedImage(std::unique_ptr<Element> element, const CString& name,
                                  UINT id, UINT classCode, bool byName);
    template <class Element>
    Element* CreateImage(const CString& module, const CString& name, UINT id, UINT classCode,
                         bool byName, UINT resId, CSize cell, int col, int row);
    CSize GridCell(const CString& module, UINT resId, int cols, int rows) const;
    void Store(CArchive& ar);
    // Reads into a scratch registry and takes its tables only when the whole file was read,
    // so a refused or damaged file leaves this registry as it was.
    void Load(CArchive& ar);
    void TakeTables(CEXResMngr& loaded);

    float m_zoom = 1.0f;
    CString m_resModuleName;
    std::vector<std::unique_ptr<SColor>> m_colors;
    std::vector<std::unique_ptr<SFont>> m_fonts;
    std::vector<std::unique_ptr<SFontSet>> m_fontSets;
    std::vector<std::unique_ptr<SImage>> m_images;
    std::vector<std::unique_ptr<STheme>> m_themes;
};
