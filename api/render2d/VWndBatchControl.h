// The batch strip at the top of a view cell: type, number of images, angle or interval,
// projection mode and slab thickness of the batch component's series, with "Make" and "Cancel"
// (or "Stop") and the progress dialog of the making.
#pragma once

#include "api/host/CorbantExport.h"
#include "ui/Rect.h"
#include "ui/Wnd.h"

#include <memory>

class CEXButton;
class CEXComboBox;
class CEXMaskEdit;
class CEXStatic;
class CVDlgBatchProgress;
class CVUIBatch;

class CORBANT_EXPORT CVWndBatchControl : public CWnd {
public:
    static constexpr UINT kControlId = 3511;
    enum : UINT {
        kTypeLabel = 8060,
        kNumberLabel = 8061,
        kAngleLabel = 8062,
        kTypeBox = 8063,
        kNumberBox = 8064,
        kAngleBox = 8065,
        kMake = 8066,
        kCancel = 8067,
        kModeLabel = 8068,
        kModeBox = 8069,
        kDirectionLabel = 8070,
        kThicknessLabel = 8071,
        kThicknessBox = 8072,
    };

    CVWndBatchControl();
    ~CVWndBatchControl() override;
    CVWndBatchControl(const CVWndBatchControl&) = delete;
    CVWndBatchControl& operator=(const CVWndBatchControl&) = delete;

    void SetBatchUI(CVUIBatch* batch);
    // Pulls the component's values into the boxes.
    void UpdateValue();
    void EnableBatchButton(int enable, int keep);
    void SetBatchProgress(int unused, int value);
    void ResizeWindow(CSize size);
    // Hands the current values to the component.
    void SetBatchInfo();

    // The values as the bar keeps them.
    int GetNumber() const { return m_number; }
    int GetAngle() const { return m_angle; }
    int GetBatchMode() const { return m_batchMode; }
    int GetModeIndex() const { return m_modeIndex; }
    double GetThickness() const { return m_thickness; }
    int GetBatchViewType() const { return m_batchViewType; }
    int GetMonitorRatio() const { return m_monitorRatio; }
    CVDlgBatchProgress* GetProgressDialog() const { return m_progress.get(); }
    CEXComboBox* GetTypeBox() const { return m_typeBox.get(); }
    CEXComboBox* GetModeBox() const { return m_modeBox.get(); }
    CEXMaskEdit* GetNumberBox() const { return m_numberBox.get(); }
    CEXMaskEdit* GetAngleBox() const { return m_angleBox.get(); }
    CEXButton* GetCancelButton() const { return m_cancel.get(); }
    CWnd* GetControl(UINT id) const;
    // Limits the number or the angle so that their product stays within the type's limit.
    static int LimitOf(int type, int mode);
    static int Limited(int value, int other, int limit);

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;

private:
    int OnCreate();
    void CreateLabels();
    void CreateBoxes();
    void ApplyThemes();
    void MeasureLabels();
    void ReArrangeControls();
    void RecalcLayout();
    void RecalcFullLayout(const CRect& client, int h);
    void RecalcSimpleLayout(const CRect& client, int h);
    void ShowModeLabels(int mode);
    void OnTypeChange();
    void OnNumberChange();
    void OnAngleChange();
    void OnMake();
    void OnCancel();
    int ReadBox(CEXMaskEdit* box) const;
    void WriteBox(CEXMaskEdit* box, int value);
    void SetCursorOverBar();
    int ModeOffset() const;
    void PlaceLabel(CEXStatic* label, int index, int x, int top, int height, CSize& last);

    CVUIBatch* m_batch = nullptr;
    std::unique_ptr<CEXStatic> m_typeLabel;
    std::unique_ptr<CEXStatic> m_numberLabel;
    std::unique_ptr<CEXStatic> m_angleLabel;
    std::unique_ptr<CEXStatic> m_intervalLabel;
    std::unique_ptr<CEXStatic> m_modeLabel;
    std::unique_ptr<CEXStatic> m_directionLabel;
    std::unique_ptr<CEXStatic> m_thicknessLabel;
    std::unique_ptr<CEXComboBox> m_typeBox;
    std::unique_ptr<CEXMaskEdit> m_numberBox;
    std::unique_ptr<CEXMaskEdit> m_angleBox;
    std::unique_ptr<CEXComboBox> m_modeBox;
    std::unique_ptr<CEXMaskEdit> m_thicknessBox;
    std::unique_ptr<CEXButton> m_make;
    std::unique_ptr<CEXButton> m_cancel;
    std::unique_ptr<CVDlgBatchProgress> m_progress;
    CSize m_labelSizes[7];
    int m_number = 7;
    int m_angle = 10;
    int m_modeIndex = 0;
    double m_thickness = 0.0;
    int m_batchViewType = 0;
    int m_batchMode = 0;
    int m_monitorRatio = 0;
};
