// A curve through clicked points (record kind 32) with an arrow head at its start, its end,
// both or neither, chosen in its own right-click menu. Inside a calibrated ultrasound region
// its drawing shows the region's outline.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/render2d/VUIAnnotate.h"
#include "api/render2d/VUICurve.h"
#include "base/CString.h"
#include "ui/WinDef.h"

#include <mutex>

class CVUIAnnotateManager;

class FENDRIX_EXPORT CVUIAnnotateCurve : public CVUIAnnotate, public CVUICurve {
public:
    // Line-end styles.
    static constexpr int kPlain = 100, kStart = 101, kEnd = 102, kBoth = 103;
    // The menu's commands, in the order shown.
    static constexpr UINT kMenuStart = 51003, kMenuEnd = 51004, kMenuBoth = 51005, kMenuPlain = 51006;

    CVUIAnnotateCurve(CVUIAnnotateManager* manager, int id);
    ~CVUIAnnotateCurve() override;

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
    void SetPropertyDiff(const _ANNOTATE_PROPERTY_LINE* line, const _ANNOTATE_PROPERTY_FONT* font,
                         const _ANNOTATE_PROPERTY_FILL* fill, const _ANNOTATE_PROPERTY_TEXTBOX* box) override;
    int ChangeStatusOnly(int status) override;
    int UpdateImgData(int force) override;
    int UpdateVolData() override;

    int Draw(CDC* dc) override;
    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int DClick(unsigned int flags, CPoint point) override;
    int IsSelected() override;
    int Select(POINT* point) override;
    int UnSelectAll() override;
    int Reset() override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    int GetHeadStyle() const { return m_headStyle; }
    void SetHeadStyle(int style) { m_headStyle = style; }
    // The head's corners (tip first) pointing from one drawn point to a tip; false when they
    // are less than a pixel apart.
    static bool HeadCorners(const CVPoint3D<double>& from, const CVPoint3D<double>& tip, int length, POINT* corners);
    // The menu's popup of line-end styles, its current style checked; the caller owns it.
    static HMENU MakeStyleMenu(int style);
    // The texts of the style menu, in order, with their marks.
    static CString StyleItemText(int item, int style);
    static void CopyPoints(const CVCurve& from, CVCurve& to);

protected:
    int SetParamAnnotate(int flag) override;
    virtual CVUIAnnotateCurve* MakeSibling(int id);
    virtual ANNOTATE_BASIC* MakeRecord(const CVCurve& dataCurve);
    virtual bool ReadRecord(const ANNOTATE_BASIC& record, CVCurve& dataCurve, bool refresh);
    virtual void DrawHeads(CDC* dc);
    // The pen of both passes: the drawing pen while collecting for the interpolated curve.
    virtual void PassPen(int& style, int& width, COLORREF& colour) const;
    void DrawPasses(CDC* dc, bool fill);
    int ShowStyleMenu();
    int StoreAfter(int result);
    ANNOTATE_INFO* MakeInfo();

    CVUIAnnotateManager* m_manager;
    int m_headStyle = kPlain;
    int m_caliFlag = 0;
    CString m_unitX;
    CString m_unitY;
    float m_scaleX = 0.0F;
    float m_scaleY = 0.0F;
    CRect m_caliRect;
    int m_regionOutline = 1;
    float m_ratio = 1.0F;
    // The drawing fills the inside of a closed curve.
    int m_fillFlag = 0;
    std::recursive_mutex m_lock;

private:
    void FetchCalibration(const POINT& point);
};
