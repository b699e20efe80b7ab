// The exam-information pop-up: hosts one column list with Up and Down, OK and Cancel, and
// opens at the given point, turned towards the inside of the bounding rectangle.
#pragma once

#include "Wendril/EXButton.h"
#include "Wendril/EXDialog.h"
#include "viewer/module/HalvexExport.h"

#include <memory>

class CRImage;
class CVDlgExamInfo;

class HALVEX_EXPORT CVDlgExamInfoContainer : public CEXDialog {
public:
    static constexpr UINT kTemplate = 6343;
    static constexpr UINT kUp = 7172;
    static constexpr UINT kDown = 7173;

    CVDlgExamInfoContainer(const POINT& point, const RECT& bounds, int kind, CWnd* parent);
    ~CVDlgExamInfoContainer() override;

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    int GetMode() const { return m_kind; }
    CVDlgExamInfo* GetExamInfo() const { return m_info.get(); }

    // The top-left corner of a window of that size opened at the point within the bounds.
    static CPoint Placement(const CPoint& point, const CSize& size, const CRect& bounds);

    void OnOK() override;


private:
    void LoadButtonImages(float ratio);

    CPoint m_point;
    CRect m_bounds;
    int m_kind;
    std::unique_ptr<CVDlgExamInfo> m_info;
    std::unique_ptr<CRImage> m_upImage;
    std::unique_ptr<CRImage> m_downImage;
};
