// The "VOI Properties" dialog: the VOI mode ("Slab", "Cut Plane", "MPR") and, for a slab, its
// thickness and step in millimetres. The calling unit sets the values, runs it and, after OK,
// applies what it reads back; the dialog itself writes no parameter.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "Wendril/EXButton.h"
#include "Wendril/EXDialog.h"
#include "Wendril/EXEdit.h"

#include <array>

class GORVANE_EXPORT CVUIDisplayVOI3DDlg : public CEXDialog {
public:
    static constexpr UINT kTemplate = 2044;
    static constexpr UINT kGroup = 3000;
    static constexpr UINT kSlab = 4020;
    static constexpr UINT kCutPlane = 4021;
    static constexpr UINT kMPR = 4022;
    static constexpr UINT kThickness = 4023;
    static constexpr UINT kStep = 4024;

    explicit CVUIDisplayVOI3DDlg(CWnd* parent);
    ~CVUIDisplayVOI3DDlg() override;

    // With this library's resources for the time of the modal loop.
    INT_PTR DoModal() override;
    void SetEditReadonly(int readonly);

    int m_nMode = 0;
    int m_nStep = 10;
    float m_fThickness = 5.0f;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    afx_msg void OnBtnVOIMode(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    std::array<CEXButton, 6> m_buttons;
    std::array<CEXEdit, 2> m_edits;
};
