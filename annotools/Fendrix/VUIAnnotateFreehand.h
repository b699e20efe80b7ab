// A line traced with the button held (graphic object, type 7); a closed one may be filled.
// Picked on its line with the selection tool and moved whole.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/render2d/VUIAnnotate.h"
#include "api/render2d/VUIFreehand.h"

#include <mutex>

class CVUIAnnotateManager;

// Both bases have a member m_line and a member m_fill: the CVUIAnnotate ones are drawing
// properties, the CVUIFreehand ones are the traced points and the fill flag. An unqualified name
// would be ambiguous, so name the base at each use.
class FENDRIX_EXPORT CVUIAnnotateFreehand : public CVUIAnnotate, public CVUIFreehand {
public:
    CVUIAnnotateFreehand(CVUIAnnotateManager* manager, int id);
    ~CVUIAnnotateFreehand() override;

    int SetAnnotateInfo(ANNOTATE_INFO* info, int fromOtherView) override;
    // The manager scans this after a right click to find the object that its menu works on.
    int IsRemovable() override { return m_hit != 0 || m_multiSelected != 0 ? 1 : 0; }
    int IsThisInRect(CRect rect) override;
    int HitTestThis(CPoint point) override;
    int MoveThis(CPoint offset) override;
    int ArrangeThis() override { return m_multiSelected != 0 ? 2 : 0; }
    CVUIAnnotate* CopyThis(int id) override;
    void GetAnnotateInfo(int& type, int& graphicType, ANNOTATE_INFO* info) override;
    void SetPropertyDiff(const _ANNOTATE_PROPERTY_LINE* line, const _ANNOTATE_PROPERTY_FONT* font,
                         const _ANNOTATE_PROPERTY_FILL* fill, const _ANNOTATE_PROPERTY_TEXTBOX* box) override;
    int ChangeStatusOnly(int status) override;
    int UpdateImgData(int force) override;
    int UpdateVolData() override { return SetParamAnnotate(0); }

    int Draw(CDC* dc) override;
    int HitTest(POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int DClick(unsigned int flags, CPoint point) override;

    const CVFreehandLine& GetLine() const { return CVUIFreehand::m_line; }
    int GetMode() const { return m_mode; }
    int IsClosed() const { return m_closed; }

protected:
    int SetParamAnnotate(int flag) override;

private:
    ANNOTATE_INFO* MakeInfo(bool data);
    // Returns false, with the line untouched, for a record of another type or with filled outside
    // 0 to 1.
    bool TakeRecord(const ANNOTATE_INFO& info);

    // May be null, so methods test it before use.
    CVUIAnnotateManager* m_manager;
    // Read once in the constructor; it scales the pick tolerance and the line width.
    float m_ratio = 1.0F;
    std::recursive_mutex m_lock;
};
