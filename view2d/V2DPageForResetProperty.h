// The "Reset" page of the 2D settings sheet: what the reset of a 2D view restores (windowing,
// display area, annotation, filter).
#pragma once

#include "Wendril/EXPropertyPage.h"
#include "view2d/V2DSettingsPageKit.h"

class CV2DPageForResetProperty : public CEXPropertyPage {
    DECLARE_DYNCREATE(CV2DPageForResetProperty)
public:
    enum { kTemplate = 30023, kGroup = 65535, kWindowing = 4000, kArea = 4001, kAnnotation = 4004, kFilter = 4003 };

    CV2DPageForResetProperty();
    explicit CV2DPageForResetProperty(const CString& caption);

    BOOL OnInitDialog() override;
    BOOL OnApply() override;

    // Windowing, area, annotation, filter: properties 10300 to 10303.
    int m_flags[4] = {1, 1, 1, 1};

protected:
    void DoDataExchange(CDataExchange* dx) override;

private:
    CString m_strCaption;
    v2dsettings::CThemedControls m_controls;
};
