// The pixel-spacing calibration's input: the measured pixel count, the real length the user
// knows, the current spacings, and whether a one-axis calibration makes both sides equal. OK
// hands the length and the count to the calibration tool.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "Wendril/EXButton.h"
#include "Fendrix/VFendrixDialog.h"
#include "Wendril/EXStatic.h"
#include "api/dialogs/VMaskEdit.h"
#include "ui/Button.h"
#include "ui/DialogTemplate.h"

class CVUIMeasureCalibration;

class FENDRIX_EXPORT CVDlgMeasureCalibration : public CVFendrixDialog {
public:
    static constexpr int kPixelCount = 16178, kRealLength = 16179, kSpacingX = 16180, kSpacingY = 16181,
                         kEqualSides = 1082;

    CVDlgMeasureCalibration(CVUIMeasureCalibration* tool, CWnd* parent);
    ~CVDlgMeasureCalibration() override;

    void SetMeasureInfo(double realLength, int pixelCount, double spacingX, double spacingY, int mode);
    BOOL OpenModeless(CWnd* parent) { return CreateIndirect(&m_template, parent); }

    double GetPixelCount() const { return m_pixelCount; }
    double GetRealLength() const { return m_realLength; }
    int GetEqualSides() const { return m_equalSides; }
    // A box's number as the platform reads it; false (the value kept) for a text that is none.
    static bool ReadNumber(const CString& text, double& value);
    // The number in the platform's default form.
    static CString NumberText(double value);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

private:
    void ReadBoxes();

    CDialogTemplate m_template;
    CVUIMeasureCalibration* m_tool;
    double m_pixelCount = 0.0;
    double m_realLength = 0.0;
    double m_spacingX = 0.0;
    double m_spacingY = 0.0;
    int m_mode = 0;
    int m_equalSides = 1;
    CVMaskEdit m_boxes[4];
    CEXStatic m_labels[8];
    CEXButton m_buttons[2];
};
