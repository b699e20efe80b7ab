// A text note of a 2D image (record kind 1): lines of text in a box with a leader line ending in
// a filled arrowhead at the annotated point. Drawn by a press on the point and a drag to where
// the text shall stand; the text is typed into the text dialog on release. A stored note whose
// point is the box's corner has no leader line.
#pragma once

#include "Fendrix/AnnotateMenuIds.h"
#include "Fendrix/FendrixExport.h"
#include "api/render2d/VUIAnnotate.h"
#include "api/render2d/VUIComponent.h"
#include "base/CString.h"

#include <memory>
#include <mutex>

class CVTextBox;
class CVUIAnnotateManager;
class CWnd;

class FENDRIX_EXPORT CVUIAnnotation2D : public CVUIAnnotate, public CVUIComponent {
public:
    static constexpr int kNone = 0, kAnchor = 5, kLeader = 6, kBox = 7;
    static constexpr int kNew = 0, kDone = 4, kSelected = 5, kDrawing = 6;
    static constexpr int kEditTextCommand = annotatemenu::kAnnotationEditText;

    CVUIAnnotation2D(CVUIAnnotateManager* manager, int id);
    ~CVUIAnnotation2D() override;

    int SetAnnotateInfo(ANNOTATE_INFO* info, int fromOtherView) override;
    int IsRemovable() override;
    int IsThisInRect(CRect rect) override;
    int HitTestThis(CPoint point) override;
    int SetMultiSelected(int flag) override;
    int MoveThis(CPoint offset) override;
    int ArrangeThis() override;
    CVUIAnnotate* CopyThis(int id) override;
    void GetAnnotateInfo(int& type, int& graphicType, ANNOTATE_INFO* info) override;
    void SetPropertyDiff(const _ANNOTATE_PROPERTY_LINE* line, const _ANNOTATE_PROPERTY_FONT* font,
                         const _ANNOTATE_PROPERTY_FILL* fill, const _ANNOTATE_PROPERTY_TEXTBOX* box) override;
    int ChangeStatusWithValue(int status) override;
    int UpdateImgData(int force) override;
    int UpdateVolData() override;

    int Draw(CDC* dc) override;
    int Show(int show) override;
    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int IsSelected() override;
    int Select(POINT* point) override;
    int UnSelectAll() override;
    int Enable(int enable) override;
    int Reset() override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    const CVPoint3D<double>& GetAnchor() const { return m_anchor; }
    const CVPoint3D<double>& GetStoredAnchor() const { return m_storedAnchor; }
    CVTextBox* GetTextBox() const { return m_box.get(); }
    int GetHitPart() const { return m_hitPart; }
    int HasLeader() const { return m_leader; }
    int GetEditMenuFlag() const { return m_editMenu; }
    // The arrowhead's three corners (tip first) toward a box point; false when they meet.
    static bool HeadCorners(const CVPoint3D<double>& anchor, CPoint toward, int length, POINT* corners);
    // Whether a point is within tolerance of the segment (ends included), measured along the
    // segment's longer axis.
    static bool NearSegment(POINT point, double x0, double y0, double x1, double y1, int tolerance);

protected:
    // The text note of 3D views: its kind, the line colour before the options (-1 keeps the
    // default) and the option its line block is read from.
    CVUIAnnotation2D(CVUIAnnotateManager* manager, int id, int kind, int lineColour, int lineOption);
    int SetParamAnnotate(int flag) override;
    // The stored anchor follows the anchor at the end of a move.
    virtual void AnchorMoved() { UpdateVolData(); }
    // The data point of a point drawn at the press that starts the note.
    virtual CVPoint3D<double> StoredPointOf(const CVPoint3D<double>& drawn);
    // A new box for the typed text, its top-left at the release point.
    virtual void PlaceNewBox(POINT release, const CString& text);
    // Runs the text dialog at a screen point; 1 with the text on OK. Tests stand in here.
    virtual int AskText(CPoint screen, CWnd* parent, CString& text);
    // The window of the view, null without one.
    CWnd* ViewWindow() const;
    // The popup menu with "View && Edit Text" at its top; 0 without the view's window.
    int ShowEditMenu();

    // The note's record and properties as stored: the image's plane here, the volume's in 3D.
    virtual ANNOTATE_INFO* MakeInfo(int status);
    int CreateOnRelease(POINT point);
    int EndMove();
    int SelectionPress(unsigned int flags);
    void MoveBoxNearestTo(const CVPoint3D<double>& anchor, CPoint target);
    CPoint BoxPointNear(const CVPoint3D<double>& anchor);
    void EditText();
    void DrawLeader(CDC* dc);
    void DrawLine(CDC* dc, CPoint from, CPoint to, int style, int width, COLORREF colour);
    void DrawCornerHandles(CDC* dc);
    int TolerancePixels() const;
    int HeadLength() const;
    // Pens and shapes of the drawing, shared with the 3D note.
    void DrawRubberBand(CDC* dc);
    void DrawGhostLine(CDC* dc);

    CVUIAnnotateManager* m_manager;
    CVPoint3D<double> m_anchor;
    CVPoint3D<double> m_storedAnchor;
    CPoint m_lineEndStart{0, 0};
    CVPoint3D<double> m_dragAnchor;
    CPoint m_dragLineEnd{0, 0};
    CPoint m_rubber{0, 0};
    CPoint m_press{0, 0};
    int m_hitPart = kNone;
    CPoint m_last{0, 0};
    std::unique_ptr<CVTextBox> m_box;
    int m_editMenu = 0;
    std::recursive_mutex m_lock;
    float m_ratio = 1.0F;
    int m_handlesDrawn = 0;
    int m_leader = 1;
};
