// The dialog that hides the selected images of a study or shows all its hidden images again,
// each choice offered only to a user with the right to it.
#pragma once

#include "Wendril/EXDialog.h"
#include "base/CString.h"
#include "view2d/V2DSettingsPageKit.h"

class CVDlgHideShowImage : public CEXDialog {
public:
    enum {
        kTemplate = 30201,
        kHideSelected = 30266,
        kShowAll = 30267,
        kSelectGroup = 30268,
        kHiddenLabel = 30269
    };
    static constexpr int kPrivilegeHide = 301;
    static constexpr int kPrivilegeShowHidden = 302;

    explicit CVDlgHideShowImage(int hiddenCount, CWnd* parent = nullptr);
    ~CVDlgHideShowImage() override;
    INT_PTR DoModal() override;

    // "( Hidden : %d %s )" for a count above 0, else empty.
    static CString HiddenText(int count);
    // Whether the mode (1 hide, 0 show all) is one the dialog offers under these rights.
    static bool IsOffered(int mode, bool mayHide, bool mayShow, int hiddenCount);
    // The rights, asked of the system; a test may answer instead.
    virtual int HasPrivilege(int code);

    CString m_strHidden;
    int m_nHiddenCount = 0;
    // 1 hide the selected images, 0 show all images.
    int m_nMode = 0;
    float m_fRatio = 1.0F;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    v2dsettings::CThemedControls m_controls;
};
