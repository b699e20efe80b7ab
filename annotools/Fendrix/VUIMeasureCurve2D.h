// The length along a curve drawn click by click on a 2D image: a spline through its control
// points, each point from the second on carrying a text box with the length from the first
// point up to it, so the last box holds the whole length.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/render2d/VTextBox.h"
#include "api/render2d/VUIAnnotate.h"
#include "api/render2d/VUICurve.h"
#include "base/CString.h"
#include "ui/WinDef.h"

#include <memory>
#include <mutex>
#include <vector>

class CVUIAnnotateManager;

class FENDRIX_EXPORT CVUIMeasureCurve2D : public CVUIAnnotate, public CVUICurve {
public:
    // The hit code of a text box, beside the curve component's own.
    static constexpr int kHitTextBox = 5;

    CVUIMeasureCurve2D(CVUIAnnotateManager* manager, int id);
    ~CVUIMeasureCurve2D() override;

    int SetAnnotateInfo(ANNOTATE_INFO* info, int fromOtherView) override;
    int IsRemovable() override;
    int IsCancelable() override { return m_curveMode < kModeEditable ? 1 : 0; }
    int IsThisInRect(CRect rect) override;
    int HitTestThis(CPoint point) override;
    int SetMultiSelected(int flag) override;
    int MoveThis(CPoint offset) override;
    int ArrangeThis() override { return m_multiSelected != 0 ? 2 : 0; }
    CVUIAnnotate* CopyThis(int id) override;
    void GetAnnotateInfo(int& type, int& graphicType, ANNOTATE_INFO* info) override;
    void UpdateAnnotateValue() override { CalcLength(0); }
    void SetPropertyDiff(const _ANNOTATE_PROPERTY_LINE* line, const _ANNOTATE_PROPERTY_FONT* font,
                         const _ANNOTATE_PROPERTY_FILL* fill, const _ANNOTATE_PROPERTY_TEXTBOX* box) override;
    int ChangeStatusOnly(int status) override;
    int UpdateImgData(int force) override;
    int UpdateVolData() override;

    int Draw(CDC* dc) override;
    int Show(int show) override;
    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int KeyDown(unsigned int key, unsigned int repeat, unsigned int flags) override;
    int DClick(unsigned int flags, CPoint point) override;
    int IsSelected() override;
    int Select(POINT* point) override;
    int UnSelectAll() override;
    int Reset() override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    int GetTextBoxCount() const { return static_cast<int>(m_boxes.size()); }
    CVTextBox* GetTextBox(int i) const { return m_boxes[static_cast<size_t>(i)].get(); }
    const std::vector<double>& GetLengths() const { return m_lengths; }
    int HitTestTextBox(POINT* point);

protected:
    // 100 for a double click on a placed curve's handles or text box, else the curve's answer
    // with the status following the curve's mode.
    int CurveDClick(unsigned int flags, CPoint point);
    int SetParamAnnotate(int flag) override;
    int AddTextBox(int index, int recalc);
    int SyncTextBoxes();
    void DeleteTextBoxes();
    void MoveTextBoxes(int dx, int dy);
    void DrawTextBoxes(CDC* dc);
    int CalcLength(int leaveLast);
    CString GetUnitText();
    void LoadCurveFromRecord(const ANNOTATE_MEASURE_CURVE& record);
    // Boxes 1 on from a record's text positions; the positions missing are made afresh.
    void BoxesFromPositions(const ANNOTATE_MEASURE_CURVE& record);

    CVUIAnnotateManager* m_manager;
    int m_lastBoxX = 0;
    int m_lastBoxY = 0;
    std::vector<std::unique_ptr<CVTextBox>> m_boxes;
    int m_grabbedBox = -1;
    std::recursive_mutex m_curveLock;
    std::recursive_mutex m_boxLock;
    float m_ratio = 1.0F;
    int m_caliFlag = 0;
    CString m_unitX;
    CString m_unitY;
    float m_scaleX = 0.0F;
    float m_scaleY = 0.0F;
    CRect m_caliRect;
    int m_regionOutline = 1;
    std::vector<double> m_lengths;

private:
    ANNOTATE_INFO* MakeInfo();
    std::unique_ptr<CVTextBox> NewBox(int index);
    CString LengthText(int box, double& length, int result);
    CString ValueText(double value, const CString& unit);
};
