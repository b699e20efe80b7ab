// Font families and fonts of the GDI+ stand-in. Faces resolve through the layer's font
// mapper ("Arial" to its metric twin); a face not installed falls back to the sans face.
#pragma once

#include "ui/GdiPlusTypes.h"

#include "base/CString.h"

namespace Gdiplus {

constexpr int LF_FACESIZE_GDIPLUS = 32;

class PLATFORM_UI_EXPORT FontFamily {
public:
    FontFamily() = default;
    explicit FontFamily(const WCHAR* name);
    FontFamily* Clone() const { return new FontFamily(*this); }
    static const FontFamily* GenericSansSerif();
    Status GetFamilyName(WCHAR name[LF_FACESIZE_GDIPLUS], WCHAR language = 0) const;
    // The installed family the name resolved to.
    const CString& GetName() const { return m_name; }
    bool IsAvailable() const { return !m_name.IsEmpty(); }
    Status GetLastStatus() const { return m_status; }

private:
    CString m_name;
    Status m_status = Ok;
};

class PLATFORM_UI_EXPORT Font {
public:
    // Sizes in UnitPixel or UnitWorld are world units of the surface drawn on.
    Font(const WCHAR* familyName, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint);
    Font(const FontFamily* family, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint);
    Font* Clone() const { return new Font(*this); }

    REAL GetSize() const { return m_size; }
    INT GetStyle() const { return m_style; }
    Unit GetUnit() const { return m_unit; }
    Status GetFamily(FontFamily* family) const;
    const CString& GetFamilyName() const { return m_family.GetName(); }
    bool IsAvailable() const { return m_status == Ok; }
    Status GetLastStatus() const { return m_status; }
    // Line spacing in pixels at that resolution.
    REAL GetHeight(REAL dpi) const;
    // The em size in pixels at that resolution.
    REAL EmPixels(REAL dpi) const;

private:
    FontFamily m_family;
    REAL m_size;
    INT m_style;
    Unit m_unit;
    Status m_status = Ok;
};

}  // namespace Gdiplus
