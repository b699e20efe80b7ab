// The exam-information dialog (template 6343) that a right click on a toolbox's patient
// information opens at the cursor. Its pages come with the exam-information work; until then it
// is the modal frame with OK and Cancel, placed at the point within the bounds; Escape ends it.
#pragma once

#include "ui/Dialog.h"
#include "viewer/module/HalvexExport.h"

class HALVEX_EXPORT CVDlgExamInfoContainer : public CDialog {
public:
    static constexpr UINT kTemplate = 6343;

    CVDlgExamInfoContainer(CPoint point, CRect bounds, int mode, CWnd* parent);
    int GetMode() const { return m_mode; }

protected:
    BOOL OnInitDialog() override;

private:
    CPoint m_point;
    CRect m_bounds;
    int m_mode;
};
