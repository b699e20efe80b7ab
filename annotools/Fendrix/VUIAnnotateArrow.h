// An arrow between two points with a filled head at the point where drawing began (record
// kind 7). Its points live in window pixels; the record keeps them as image points.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/render2d/VUIAnnotate.h"
#include "api/render2d/VUIComponent.h"

#include <memory>
#include <mutex>

class CVUIAnnotateManager;

class FENDRIX_EXPORT CVUIAnnotateArrow : public CVUIAnnotate, public CVUIComponent {
public:
    // Hit parts.
    static constexpr int kNone = 0, kStart = 5, kEnd = 6, kLine = 7;
    // States.
    static constexpr int kNew = 0, kDone = 4, kSelected = 5, kDrawing = 6;

    CVUIAnnotateArrow(CVUIAnnotateManager* manager, int id);
    ~CVUIAnnotateArrow() override;

    // Annotation side.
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
    int UpdateImgData(int force) override;
    int UpdateVolData() override;

    // Component side.
    int Draw(CDC* dc) override;
    int Show(int show) override;
    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int DClick(unsigned int flags, CPoint point) override;
    int IsSelected() override;
    int Select(POINT* point) override;
    int UnSelectAll() override;
    int Enable(int enable) override;
    int Reset() override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    const CVPoint3D<double>& GetStart() const { return m_start; }
    const CVPoint3D<double>& GetEnd() const { return m_end; }
    const CVPoint3D<double>& GetStoredStart() const { return m_storedStart; }
    const CVPoint3D<double>& GetStoredEnd() const { return m_storedEnd; }
    int GetHitPart() const { return m_hitPart; }
    // The three corners of the head (apex first) for a head length; false for an arrow
    // shorter than a pixel.
    static bool HeadCorners(const CVPoint3D<double>& start, const CVPoint3D<double>& end, int length, POINT* corners);

protected:
    int SetParamAnnotate(int flag) override;
    // A new object of the same class for CopyThis.
    virtual std::unique_ptr<CVUIAnnotateArrow> MakeSibling(int id);
    virtual int HeadBase() const;
    virtual int LineTolerance() const;
    // The drawing end point for a mouse point while drawing.
    virtual CVPoint3D<double> DrawingEnd(const POINT& point);
    virtual int ReshapeMove(const POINT& point);
    // A selected arrow's drag step: the hit part follows the mouse.
    virtual int ReshapeDrag(const POINT& point);
    virtual void FinishReshape();
    virtual void ReadRecord(ANNOTATE_ANNOTATION_ARROW& record);
    void ReadLineOption(UINT option);
    void DrawArrow(CDC* dc);
    void DrawHead(CDC* dc, int offset, COLORREF colour);
    void DrawGhost(CDC* dc);
    ANNOTATE_INFO* MakeInfo(const CVPoint3D<double>& p0, const CVPoint3D<double>& p1, int status);
    int StartDrawingPress(const POINT& point);
    int SelectionPress(unsigned int flags);

    CVUIAnnotateManager* m_manager;
    int m_lastX = 0;
    int m_lastY = 0;
    int m_hitPart = 0;
    CVPoint3D<double> m_start;
    CVPoint3D<double> m_end;
    CVPoint3D<double> m_dragStart;
    CVPoint3D<double> m_dragEnd;
    CVPoint3D<double> m_storedStart;
    CVPoint3D<double> m_storedEnd;
    std::recursive_mutex m_pointsLock;
    int m_handlesDrawn = 0;
    float m_ratio = 1.0F;
};
