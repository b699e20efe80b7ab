// The annotation side of every drawable annotation and measurement object, carried beside its
// UI-component base: identity (id, kind, graphic type), interaction status and selection
// flags, and the drawing style in the four property groups of the annotation records.
#pragma once

#include "api/annotation/AnnotateRecords.h"
#include "api/host/CorbantExport.h"
#include "ui/Rect.h"

class CFont;

class CORBANT_EXPORT CVUIAnnotate {
public:
    CVUIAnnotate();
    virtual ~CVUIAnnotate();
    CVUIAnnotate(const CVUIAnnotate&) = default;
    CVUIAnnotate& operator=(const CVUIAnnotate&) = default;

    virtual int SetAnnotateInfo(ANNOTATE_INFO* info, int fromOtherView) = 0;
    virtual int IsRemovable() = 0;
    virtual int IsCancelable() { return 0; }
    virtual int GetID() { return m_id; }
    virtual int GetType() { return m_type; }
    virtual int GetGraphicType() { return m_graphicType; }
    virtual int IsThisInRect(CRect rect) { (void)rect; return 0; }
    virtual int HitTestThis(CPoint point) { (void)point; return 0; }
    virtual int SetMultiSelected(int flag);
    virtual int GetMultiSelected() { return m_multiSelected; }
    virtual int MoveThis(CPoint offset) { (void)offset; return 0; }
    virtual int ResiseThis(CPoint offset) { (void)offset; return 0; }
    virtual int ArrangeThis() { return 0; }
    virtual CVUIAnnotate* CopyThis(int id) { (void)id; return nullptr; }
    virtual void GetAnnotateInfo(int& type, int& graphicType, ANNOTATE_INFO* info);
    virtual void UpdateAnnotateValue() {}
    virtual void GetProperty(_ANNOTATE_PROPERTY_LINE* line, _ANNOTATE_PROPERTY_FONT* font,
                             _ANNOTATE_PROPERTY_FILL* fill, _ANNOTATE_PROPERTY_TEXTBOX* box);
    virtual void GetProperty(_ANNOTATE_PROPERTY* property);
    virtual void GetPropertyDiff(_ANNOTATE_PROPERTY_LINE* line, _ANNOTATE_PROPERTY_FONT* font,
                                 _ANNOTATE_PROPERTY_FILL* fill, _ANNOTATE_PROPERTY_TEXTBOX* box);
    virtual void SetProperty(const _ANNOTATE_PROPERTY_LINE* line, const _ANNOTATE_PROPERTY_FONT* font,
                             const _ANNOTATE_PROPERTY_FILL* fill, const _ANNOTATE_PROPERTY_TEXTBOX* box);
    virtual void SetProperty(const _ANNOTATE_PROPERTY* property);
    virtual void SetPropertyDiff(const _ANNOTATE_PROPERTY_LINE* line, const _ANNOTATE_PROPERTY_FONT* font,
                                 const _ANNOTATE_PROPERTY_FILL* fill, const _ANNOTATE_PROPERTY_TEXTBOX* box);
    virtual void GetFontProperty(_ANNOTATE_PROPERTY_FONT* font);
    virtual void GetTextBoxProperty(_ANNOTATE_PROPERTY_TEXTBOX* box);
    // A new font at the resource manager's zoom, scaled to the rectangle's width when given;
    // handed back to ReleaseFont.
    virtual CFont* GetFont(RECT* rect);
    virtual void ReleaseFont(CFont* font);
    virtual int GetStatus() { return m_status; }
    // 1 when the status changed, 0 when it already was that value.
    virtual int ChangeStatusOnly(int status);
    virtual int ChangeStatusWithValue(int status) { (void)status; return 0; }
    virtual int UpdateImgData(int force) { (void)force; return 0; }
    virtual int UpdateVolData() { return 0; }
    virtual int UpdateParam() { return SetParamAnnotate(1); }
    virtual void SetPopupMenuOwner() { m_popupMenuOwner = 1; }
    virtual int GetPopupMenuOwner() { return m_popupMenuOwner; }
    // Writes the object into its own cell's image, whichever cell opened a popup menu last.
    int StoreInOwnImage() { return SetParamAnnotate(0); }

    // The height GetFont makes for a font size at a zoom (rect: its width, or null).
    static int FontHeight(float zoom, const RECT* rect, int size);

protected:
    virtual int SetParamAnnotate(int flag) = 0;

    int m_id = 0;
    int m_type = 0;
    int m_graphicType = 0;
    int m_status = 0;
    int m_multiSelected = 0;
    int m_popupMenuOwner = 0;
    _ANNOTATE_PROPERTY_LINE m_line;
    // The pen of drawing in progress and of ghost lines; copied with the object only.
    _ANNOTATE_PROPERTY_LINE m_drawingPen;
    _ANNOTATE_PROPERTY_FILL m_fill;
    _ANNOTATE_PROPERTY_FONT m_font;
    _ANNOTATE_PROPERTY_TEXTBOX m_textBox;
};
