// The mouse, selection and record protocol that the drawn shapes (circle, ellipse, rectangle,
// target mark, point, line) share: drawn with one drag, selected and reshaped by handles, moved
// as a group, and written as one element of the image's annotation list after every change.
// Window points live here; the element keeps image points.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/render2d/VUIAnnotate.h"
#include "api/render2d/VUIComponent.h"

#include <memory>
#include <mutex>

class CVUIAnnotateManager;

class FENDRIX_EXPORT CVUIAnnotateShape : public CVUIAnnotate, public CVUIComponent {
public:
    // Hit parts: 4 while drawn, 5 to 8 the handles, 9 the outline, 10 the ellipse's knob.
    static constexpr int kNone = 0, kDrawingPart = 4, kHandle0 = 5, kHandle3 = 8, kOutline = 9, kKnob = 10;
    static constexpr int kNew = 0, kDone = 4, kSelected = 5, kDrawing = 6;

    CVUIAnnotateShape(CVUIAnnotateManager* manager, int id, int type, int graphicKind);
    ~CVUIAnnotateShape() override;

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
    int Update(CVSubject*, std::uint64_t) override { return 0; }

    int GetHitPart() const { return m_hitPart; }
    int IsHandlesDrawn() const { return m_handlesDrawn; }

protected:
    int SetParamAnnotate(int flag) override;

    // The part under a point of a placed shape.
    virtual int ShapeHit(const POINT& point) = 0;
    virtual void BeginDrawing(const POINT& point) = 0;
    virtual void DrawingStep(const POINT& point) = 0;
    // False when the shape has no size and is dropped.
    virtual bool FinishDrawing(const POINT& point) = 0;
    // A drag step of a selected shape on its hit part; false for a part it does not name.
    virtual bool Reshape(const POINT& point) = 0;
    virtual void CommitReshape() = 0;
    virtual void CopyToDragged() = 0;
    virtual void MoveDragged(double dx, double dy) = 0;
    virtual bool DraggedDiffers() const = 0;
    virtual bool InRect(const CRect& rect) const = 0;
    virtual void ClearGeometry() = 0;
    virtual void Paint(CDC* dc) = 0;
    virtual void PaintHandles(CDC* dc) = 0;
    virtual std::unique_ptr<CVUIAnnotateShape> MakeSibling(int id) = 0;
    // The kind record in image points (for graphic objects, the shape record).
    virtual ANNOTATE_BASIC* MakeShape() = 0;
    // False when the record is not one of this shape's.
    virtual bool ReadShape(const ANNOTATE_BASIC& shape) = 0;
    // The hit part that the group hit of a multi-selection answers on.
    virtual int GroupPart() const { return kOutline; }

    // Pens of the two paint passes: the drawing pen while drawn, else the line style.
    int PenStyle() const;
    int PenWidth() const;
    COLORREF PenColour() const;
    void ReadOptions(UINT lineOption, UINT fillOption);
    CVPoint3D<double> ToData(double x, double y) const;
    CVPoint3D<double> ToWindow(const CVPoint3D<double>& point) const;

    CVUIAnnotateManager* m_manager;
    int m_hitPart = kNone;
    int m_lastX = 0;
    int m_lastY = 0;
    int m_handlesDrawn = 0;
    float m_ratio = 1.0F;
    std::recursive_mutex m_lock;

private:
    ANNOTATE_INFO* MakeInfo();
    bool TakeShape(const ANNOTATE_BASIC& shape);
    // The shape as last written or read, in image points: the view's changes redraw it.
    std::unique_ptr<ANNOTATE_BASIC> m_kept;
};
