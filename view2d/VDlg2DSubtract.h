// The subtraction dialog of a multiframe image: the mask frames, the mask's shift, the range
// of frames subtracted and the sign of the difference.
#pragma once

#include "Wendril/EXDialog.h"
#include "base/CString.h"
#include "view2d/V2DSettingsPageKit.h"

#include <vector>

class CDcmObjectCommon;

class CVDlg2DSubtract : public CEXDialog {
public:
    enum {
        kTemplate = 30221,
        kRangeStart = 30319,
        kReference = 30320,
        kShiftX = 30321,
        kShiftY = 30322,
        kRangeEnd = 30323,
        kNegative = 30324,
        kReferenceLabel = 30315,
        kShiftLabel = 30317,
        kRangeLabel = 30318
    };

    explicit CVDlg2DSubtract(CWnd* parent = nullptr);
    ~CVDlg2DSubtract() override;
    INT_PTR DoModal() override;

    void SetReference(const CString& reference) { m_strReference = reference; }
    void SetShift(int x, int y)
    {
        m_nShiftX = x;
        m_nShiftY = y;
    }
    void SetNegative(int negative) { m_nNegative = negative; }
    void SetRange(int start, int end)
    {
        m_nRangeStart = start;
        m_nRangeEnd = end;
    }
    CString GetReference() const { return m_strReference; }
    int GetShiftX() const { return m_nShiftX; }
    int GetShiftY() const { return m_nShiftY; }
    int GetRangeStart() const { return m_nRangeStart; }
    int GetRangeEnd() const { return m_nRangeEnd; }
    int GetNegative() const { return m_nNegative; }

    // The fields from the first item of the image's Mask Subtraction Sequence; without the
    // sequence or an attribute, reference "1", no shift and the range 1 to frames.
    void PrefillFromHeader(CDcmObjectCommon* header, int frames);
    // The mask frames of a reference text, 1-based as typed, in order: every comma-separated
    // token read as a number (a token that is none reads as 0).
    static std::vector<int> ReferenceFrames(const CString& reference);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    int m_nShiftX = 0;
    int m_nShiftY = 0;
    int m_nRangeStart = 0;
    int m_nRangeEnd = 0;
    CString m_strReference = L"0";
    int m_nNegative = 0;
    v2dsettings::CThemedControls m_controls;
};
