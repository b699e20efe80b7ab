// An object whose look the page it lies on gives: a name and numbered texts, placed and stored
// like any object. Until a page class draws it, it shows a notice that its drawing is missing.
#pragma once

#include "gdi/TolvaskExport.h"
#include "gdi/Tolvask_Object.h"

#include "base/Bstr.h"

#include <map>

class TOLVASK_EXPORT TolvaskOBJ_Custom : public Tolvask_Object {
    DECLARE_DYNCREATE(TolvaskOBJ_Custom)

public:
    explicit TolvaskOBJ_Custom(Gdiplus::Unit unit = Gdiplus::UnitPixel, Tolvask_Page* page = nullptr);
    TolvaskOBJ_Custom(Gdiplus::Unit unit, float x, float y, float width, float height, Tolvask_Page* page = nullptr);
    ~TolvaskOBJ_Custom() override;
    // The object and its name; the data stays.
    TolvaskOBJ_Custom& operator=(const TolvaskOBJ_Custom& other);

    void SetName(const wchar_t* name) { m_strName = name ? name : L""; }
    void SetName(const _bstr_t& name) { m_strName = name; }
    const _bstr_t& GetName() const { return m_strName; }

    // An empty value keeps an entry without text. Always 1.
    int SetCustomData(unsigned id, const _bstr_t& value);
    // 0, the value as it was, for an id never set.
    int GetCustomData(unsigned id, _bstr_t& value) const;
    void ResetCustomData() { m_data.clear(); }
    // By ascending id, the order of the file and of the notice.
    const std::map<unsigned, _bstr_t>& GetCustomDataAll() const { return m_data; }

    // The notice of a missing drawing over the rectangle, in the surface's unit.
    void DrawPlaceholder(Gdiplus::Graphics* graphics, const Gdiplus::RectF& rect) const;

    CString GetClassNameW() const override;
    int ReadClassFromXML(VyxXml& xml, IXMLDOMNodePtr& node) override;
    int WriteClassToXML(VyxXml& xml, IXMLDOMNodePtr& node) override;
    // Takes a custom source's name, not its data.
    int Copy(Tolvask_Object* source) override;

protected:
    void OnDraw(Gdiplus::Graphics* graphics, Gdiplus::RectF clip, Gdiplus::RectF objectRect, int zoom,
                int pixelsPerMM) override;

private:
    _bstr_t m_strName;
    std::map<unsigned, _bstr_t> m_data;
};
