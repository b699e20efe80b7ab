// Asks which kinds of image change to save when an exam closes: one box per kind that changed,
// usable where the stored save option allows it, and the always-confirm switch, which is stored
// at once.
#pragma once

#include "Wendril/EXButton.h"
#include "Wendril/EXDialog.h"
#include "api/host/CorbantExport.h"
#include "ui/DialogTemplate.h"

class CVProperties;

class CORBANT_EXPORT CVDlgConfirmSaveOption : public CEXDialog {
public:
    enum { kAlwaysConfirm = 30286, kFirstKind = 30287 };  // the six kinds: 30287 to 30292
    enum { kFirstOption = 10121, kAlwaysConfirmOption = 10127 };
    static constexpr int kKinds = 6;

    CVDlgConfirmSaveOption(int windowing, int calibration, int ordinal, int annotation, int rotation, int inverse,
                           CWnd* parent);
    ~CVDlgConfirmSaveOption() override;

    // 10121-10126: that kind's box after OK and its stored option; 10127: the always-confirm box.
    int GetDlgValue(int id) const;
    void OnCheckAlwaysConfirm();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    static CDialogTemplate MakeTemplate();
    static CVProperties* Properties2D();
    void ReadStoredOptions();

    CDialogTemplate m_template;
    int m_changes[kKinds];
    int m_options[kKinds] = {1, 1, 1, 1, 1, 1};
    int m_nAlwaysConfirm = 1;
    CEXButton m_buttons[9];
};
