// A polyline (record kind 19, graphic type 2): the vertices live in image points in the record
// and in window pixels while shown. Made from a record (loading or applying a state) or drawn
// with the polyline tool, a click per vertex while the last follows the pointer, ended by a right
// click (with the vertex under it) or a double click (without); ended near its first vertex it
// closes. It can be selected and removed, and hands its record back unchanged.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/render2d/VUIAnnotate.h"
#include "api/render2d/VUIComponent.h"

#include <mutex>
#include <vector>

class CVUIAnnotateManager;

class FENDRIX_EXPORT CVUIAnnotatePolyline : public CVUIAnnotate, public CVUIComponent {
public:
    static constexpr int kNone = 0, kLine = 4;
    static constexpr int kDrawing = 1, kDone = 3;

    CVUIAnnotatePolyline(CVUIAnnotateManager* manager, int id);
    ~CVUIAnnotatePolyline() override;

    int SetAnnotateInfo(ANNOTATE_INFO* info, int fromOtherView) override;
    int IsRemovable() override;
    int IsThisInRect(CRect rect) override;
    int HitTestThis(CPoint point) override;
    void GetAnnotateInfo(int& type, int& graphicType, ANNOTATE_INFO* info) override;
    int UpdateImgData(int force) override;

    int Draw(CDC* dc) override;
    int Show(int show) override;
    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int DClick(unsigned int flags, CPoint point) override;
    int IsCancelable() override { return m_status == kDrawing ? 1 : 0; }
    // Starts collecting vertices: the next press places the first.
    void StartDrawing() { m_status = kDrawing; }
    int IsClosed() const { return m_closed; }
    int IsSelected() override;
    int UnSelectAll() override;

    // The shown vertices in window pixels.
    std::vector<CVPoint3D<double>> ShownPoints() const;

protected:
    int SetParamAnnotate(int flag) override;

private:
    ANNOTATE_INFO* MakeInfo() const;
    // Ends the drawing with the vertices collected; false when too few are left.
    bool FinishDrawing(bool withFollower);
    void FollowPointer(const POINT& point);

    CVUIAnnotateManager* m_manager;
    std::vector<CVPoint3D<double>> m_stored;  // image points, as the record holds them
    std::vector<CVPoint3D<double>> m_shown;   // window pixels
    int m_closed = 0;
    int m_filled = 0;
    int m_hitPart = kNone;
    float m_ratio = 1.0F;
    mutable std::recursive_mutex m_pointsLock;
};
