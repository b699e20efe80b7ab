// One measured value as three texts in a row: label, value and unit. Only the value part is
// bound to the data source; the widths are kept here and always sum to the design width.
#pragma once

#include "gdi/TolvaskExport.h"
#include "gdi/TolvaskOBJ_Text.h"

// Derives from the general object and owns its three texts as members, so base settings such as
// position and value id belong to the row as a whole.
class TOLVASK_EXPORT TolvaskOBJ_Value : public Tolvask_Object {
    DECLARE_DYNCREATE(TolvaskOBJ_Value)

public:
    explicit TolvaskOBJ_Value(Gdiplus::Unit unit = Gdiplus::UnitPixel, Tolvask_Page* page = nullptr);
    TolvaskOBJ_Value(Gdiplus::Unit unit, float x, float y, float width, float height, Tolvask_Page* page = nullptr);
    ~TolvaskOBJ_Value() override;
    // Copies are made by constructing an object and then using assignment or Copy.
    TolvaskOBJ_Value(const TolvaskOBJ_Value&) = delete;
    TolvaskOBJ_Value& operator=(const TolvaskOBJ_Value& other);

    using Tolvask_Object::SetDesignRect;
    using Tolvask_Object::SetDesignSize;
    // Splits the width into equal thirds, discarding any widths set through SetDesignSizeEx.
    void SetDesignSize(float width, float height) override;
    void SetDesignRect(float x, float y, float width, float height, unsigned referenceId = 0,
                       TOLVASK_ALIGNMENT anchorX = TOLVASK_ALIGN_NEAR,
                       TOLVASK_ALIGNMENT anchorY = TOLVASK_ALIGN_NEAR) override;
    void SetDesignInfo(__TOLVASK_OBJECT_INFO& info) override;
    CString GetClassNameW() const override;
    int ReadClassFromXML(VyxXml& xml, IXMLDOMNodePtr& node) override;
    int WriteClassToXML(VyxXml& xml, IXMLDOMNodePtr& node) override;
    void ResetData() override;
    void SetDataValue(Tolvask_DataSource* source) override;
    int Copy(Tolvask_Object* source) override;

    // The three getters give direct access to the parts, for fonts or fixed texts. A design
    // rectangle set on a part this way does not last, since the next layout overwrites it.
    TolvaskOBJ_Text& GetLabel() { return m_Label; }
    TolvaskOBJ_Text& GetValue() { return m_Value; }
    TolvaskOBJ_Text& GetUnit() { return m_Unit; }
    float GetLabelWidth() const { return m_fLabelWidth; }
    float GetValueWidth() const { return m_fValueWidth; }
    float GetUnitWidth() const { return m_fUnitWidth; }
    // Sets each part's width and makes the design width their sum; use it last, after any setter
    // that takes a total size.
    void SetDesignSizeEx(float labelWidth, float valueWidth, float unitWidth, float height);
    void SetTextAlignHorizontal(Gdiplus::StringAlignment label, Gdiplus::StringAlignment value,
                                Gdiplus::StringAlignment unit);
    void SetTextAlignHorizontal(Gdiplus::StringAlignment alignment);
    // Applies one setting to all three parts; the constructors switch clipping off.
    void ClipText(int clip);

protected:
    // Hands each part its rectangle and unit, then leaves the object's own rectangle to the base
    // class.
    Gdiplus::RectF OnCalculateObjectRect(__TOLVASK_OBJECT_INFO& info, Gdiplus::Unit unit, int zoom,
                                         int pixelsPerMM) override;
    void OnDraw(Gdiplus::Graphics* graphics, Gdiplus::RectF clip, Gdiplus::RectF objectRect, int zoom,
                int pixelsPerMM) override;

private:
    void InitParts();

    TolvaskOBJ_Text m_Label;
    TolvaskOBJ_Text m_Value;
    TolvaskOBJ_Text m_Unit;
    // The three widths are in design units and stay 0 until a size setter or the XML reader fills
    // them.
    float m_fLabelWidth = 0;
    float m_fValueWidth = 0;
    float m_fUnitWidth = 0;
};
