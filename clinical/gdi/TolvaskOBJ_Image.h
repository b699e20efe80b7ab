// A picture on a page in the object's rectangle, at its pixel size or fitted, with the caption
// over it. The picture lives in memory only: the document XML keeps neither it nor the caption.
#pragma once

#include "gdi/TolvaskExport.h"
#include "gdi/TolvaskOBJ_Text.h"
#include "gdi/Tolvask_Image.h"

class TOLVASK_EXPORT TolvaskOBJ_Image : public TolvaskOBJ_Text, public Tolvask_Image {
    DECLARE_DYNCREATE(TolvaskOBJ_Image)

public:
    explicit TolvaskOBJ_Image(Gdiplus::Unit unit = Gdiplus::UnitPixel);
    ~TolvaskOBJ_Image() override;
    TolvaskOBJ_Image& operator=(const TolvaskOBJ_Image& other);

    CString GetClassNameW() const override;
    int ReadClassFromXML(VyxXml& xml, IXMLDOMNodePtr& node) override;
    int WriteClassToXML(VyxXml& xml, IXMLDOMNodePtr& node) override;
    int Copy(Tolvask_Object* source) override;

    void CenterImage(int center);
    void StretchImage(int stretch);
    int IsCenterImage() const { return m_bCenter; }
    int IsStretchImage() const { return m_bStretch; }
    Gdiplus::SizeF SetDesignSize_FitToImage();
    Gdiplus::SizeF SetDesignSize_Fit(Gdiplus::Unit unit, float width, float height);
    // The two alignments are not used: the fitted rectangle is always centred.
    Gdiplus::RectF SetDesignRect_Fit(Gdiplus::Unit unit, float x, float y, float width, float height,
                                     TOLVASK_ALIGNMENT horizontal, TOLVASK_ALIGNMENT vertical);

    Gdiplus::SizeF FitToSize(float width, float height) const;
    Gdiplus::RectF FitToRect(float x, float y, float width, float height, TOLVASK_ALIGNMENT horizontal,
                             TOLVASK_ALIGNMENT vertical) const;

protected:
    void OnDraw(Gdiplus::Graphics* graphics, Gdiplus::RectF clip, Gdiplus::RectF objectRect, int zoom,
                int pixelsPerMM) override;

private:
    int m_bCenter = 1;
    int m_bStretch = 1;
};
