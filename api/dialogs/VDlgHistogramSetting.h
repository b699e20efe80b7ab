// Which segmented objects the histogram counts: the temporary object, the shown ones, or one
// chosen object of those that exist and are not marked invalid.
#pragma once

#include "Wendril/EXButton.h"
#include "Wendril/EXDialog.h"
#include "api/host/CorbantExport.h"
#include "ui/DialogTemplate.h"

class CVParameter;

class CORBANT_EXPORT CVDlgHistogramSetting : public CEXDialog {
public:
    enum { kSelected = 4000, kShow = 4001, kSpecified = 4002, kFirstObject = 4003, kObjects = 6 };

    CVDlgHistogramSetting(CVParameter* volumeObject, CWnd* parent);
    ~CVDlgHistogramSetting() override;

    int GetHistogramTarget() const { return m_target; }
    int GetObjectIndex() const { return m_object; }
    // Whether object button i may be chosen: the target is "Specified", i is below the object
    // count and the object is not marked invalid.
    bool IsObjectSelectable(int index) const;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    static CDialogTemplate MakeTemplate();
    void ReadControls();
    void EnableObjects();

    CDialogTemplate m_template;
    CVParameter* m_volumeObject;
    int m_target = 0;
    int m_object = -1;
    CEXButton m_buttons[11];
};
