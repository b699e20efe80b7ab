// The modeless panel of the 2D volume measurement: the three measured lengths and the volume
// that the manager pushes in, the formula chosen beforehand (kept in the viewer
// configuration), the measurement's title, and the redrawing of one line.
#pragma once

#include "Wendril/EXButton.h"
#include "Wendril/EXDialog.h"
#include "Wendril/EXEdit.h"
#include "api/host/CorbantExport.h"
#include "base/CString.h"
#include "ui/DialogTemplate.h"

class IVVolumeMeasureManager;
struct _VOLUME_MEASURE;

class CORBANT_EXPORT CVDlgSetVolumeMeasure : public CEXDialog {
public:
    enum {
        kFormulaGroup = 4010,
        kEllipsoid = 30198,
        kProlate = 30199,
        kLambert = 30200,
        kLength = 30201,
        kWidth = 30202,
        kVolume = 30203,
        kTitle = 30204,
        kHeight = 30205,
        kResetLength = 30207,
        kResetHeight = 30208,
        kResetWidth = 30209
    };
    // The labels beside the fields and their units.
    enum {
        kLengthLabel = 4011,
        kLengthUnit = 4012,
        kHeightLabel = 4013,
        kHeightUnit = 4014,
        kWidthLabel = 4015,
        kWidthUnit = 4016,
        kVolumeLabel = 4017,
        kVolumeUnit = 4018,
        kTitleLabel = 4019
    };

    explicit CVDlgSetVolumeMeasure(CWnd* parent);
    ~CVDlgSetVolumeMeasure() override;

    // Makes the hidden window from the panel's template (once).
    BOOL CreatePanel(CWnd* parent);

    void PrepareNewMeasure();
    int SetMeasureValue(double value, int type);
    void ShowMeasure(const _VOLUME_MEASURE* measure);
    void ClearValues();

    int GetFormulaMode() const { return m_formulaMode; }
    double GetLength() const { return m_length; }
    double GetHeight() const { return m_height; }
    double GetWidth() const { return m_width; }
    double GetVolume() const { return m_volume; }
    const CString& GetTitle() const { return m_title; }
    // Values enter the panel as the text "%.2f" makes of them.
    static double Rounded(double value);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static CDialogTemplate MakeTemplate();
    static IVVolumeMeasureManager* Manager();
    void ThemeControls();
    void ApplyFormula(int mode, IVVolumeMeasureManager* manager);
    void OnReset(UINT button);
    void ReadFormulaMode();
    void WriteFormulaMode();
    void ReadControls();
    void RefreshControls();
    void EnableRadios(BOOL enable);
    void Enable(UINT id, BOOL enable);

    CDialogTemplate m_template;
    int m_formulaMode = 0;
    double m_length = 0;
    double m_height = 0;
    double m_width = 0;
    double m_volume = 0;
    CString m_title;
    float m_zoom = 1.0f;
    CEXEdit m_edits[5];
    CEXButton m_buttons[9];
};
