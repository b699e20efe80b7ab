// The drawing object that shows one text in its rectangle, and the base of the objects that
// carry a caption. An unclipped text wider than its box widens the object away from its
// alignment.
#pragma once

#include "gdi/TolvaskExport.h"
#include "gdi/Tolvask_Font.h"
#include "gdi/Tolvask_Object.h"
#include "gdi/Tolvask_Text.h"

struct __TOLVASK_TEXT_MARGIN {
    Gdiplus::Unit nUnit = Gdiplus::UnitMillimeter;
    float fLeft = 1.0f;
    float fTop = 1.0f;
    float fRight = 1.0f;
    float fBottom = 1.0f;
};

class TOLVASK_EXPORT TolvaskOBJ_Text : public Tolvask_Object, public Tolvask_Text, public Tolvask_Font {
    DECLARE_DYNCREATE(TolvaskOBJ_Text)

public:
    explicit TolvaskOBJ_Text(Gdiplus::Unit unit = Gdiplus::UnitPixel, Tolvask_Page* page = nullptr);
    TolvaskOBJ_Text(Gdiplus::Unit unit, float x, float y, float width, float height, Tolvask_Page* page = nullptr);
    ~TolvaskOBJ_Text() override;
    TolvaskOBJ_Text(const TolvaskOBJ_Text&) = delete;
    TolvaskOBJ_Text& operator=(const TolvaskOBJ_Text& other);

    CString GetClassNameW() const override;
    int ReadClassFromXML(VyxXml& xml, IXMLDOMNodePtr& node) override;
    int WriteClassToXML(VyxXml& xml, IXMLDOMNodePtr& node) override;
    void ResetData() override;
    void SetDataValue(Tolvask_DataSource* source) override;
    int Copy(Tolvask_Object* source) override;

    void SetTextMargin(Gdiplus::Unit unit, float left, float top, float right, float bottom);
    const __TOLVASK_TEXT_MARGIN& GetTextMargin() const { return m_Margin; }
    const Gdiplus::RectF& GetTextRect() const { return m_rcText; }
    Gdiplus::SizeF GetTextSize(Gdiplus::Graphics* graphics, int zoom);
    float GetTextWidth(Gdiplus::Graphics* graphics, int zoom);
    float GetFontHeight(Gdiplus::Unit unit, int zoom);

    // The content of the class element, for classes that keep it in an element of their own.
    int ReadTextContent(VyxXml& xml, IXMLDOMNodePtr& node);
    int WriteTextContent(VyxXml& xml, IXMLDOMNodePtr& node);

protected:
    Gdiplus::RectF OnCalculateObjectRect(__TOLVASK_OBJECT_INFO& info, Gdiplus::Unit unit, int zoom,
                                         int pixelsPerMM) override;
    Gdiplus::RectF OnCalculateFinished(Gdiplus::RectF rect, __TOLVASK_OBJECT_INFO& info, Gdiplus::Unit unit, int zoom,
                                       int pixelsPerMM) override;
    void OnDraw(Gdiplus::Graphics* graphics, Gdiplus::RectF clip, Gdiplus::RectF objectRect, int zoom,
                int pixelsPerMM) override;

private:
    __TOLVASK_TEXT_MARGIN m_Margin;
    Gdiplus::RectF m_rcText;
};
