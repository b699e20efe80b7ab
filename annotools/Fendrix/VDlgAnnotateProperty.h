// The annotation property dialog: line, fill, font and text box of the selected annotations of
// a view (or of a spine label or a volume measurement) and the diameter of a selected circle
// area; OK and Apply hand the groups to the target.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "Fendrix/VAnnotatePropertyForm.h"
#include "Wendril/EXButton.h"
#include "Wendril/EXComboBox.h"
#include "Wendril/EXComboBox4Font.h"
#include "Fendrix/VFendrixDialog.h"
#include "Wendril/EXEdit.h"
#include "Wendril/EXStatic.h"
#include "ui/DialogTemplate.h"

#include <map>
#include <memory>
#include <vector>

class CVUIAnnotateManager;
class CVUISpineLabel;
class CVUIVolumeMeasure;

class FENDRIX_EXPORT CVDlgAnnotateProperty : public CVFendrixDialog {
public:
    static constexpr int kApply = 1031, kOk = 1029, kCancel = 1030;

    CVDlgAnnotateProperty(CVUIAnnotateManager* manager, CWnd* parent);
    ~CVDlgAnnotateProperty() override;

    void SetSpineLabel(CVUISpineLabel* label) { m_spine = label; }
    void SetVolumeMeasure(CVUIVolumeMeasure* measure) { m_volume = measure; }
    const CVAnnotatePropertyForm& GetForm() const { return m_form; }
    // Opens the dialog without a modal loop (a host that pumps its own messages).
    BOOL OpenModeless(CWnd* parent) { return CreateIndirect(&m_template, parent); }
    // The colour dialog for a swatch; 1 with the colour on OK. Tests stand in here.
    virtual int AskColour(int start, int& colour);
    // Hands the groups (and a changed diameter) to the target.
    void Apply();

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void ReadTarget();
    void ShowForm();
    void FillList(int id, const std::vector<CString>& entries, int selection);
    void OnCheckClick(int id);
    void OnSwatch(int id);
    void OnListChange(int id);

    CDialogTemplate m_template;
    CVUIAnnotateManager* m_manager = nullptr;
    CVUISpineLabel* m_spine = nullptr;
    CVUIVolumeMeasure* m_volume = nullptr;
    CVAnnotatePropertyForm m_form;
    int m_circle = 0;
    std::vector<CString> m_fontNames;
    std::map<int, std::unique_ptr<CEXButton>> m_buttons;
    std::map<int, std::unique_ptr<CEXStatic>> m_statics;
    CEXComboBox m_style;
    CEXComboBox m_width;
    CEXComboBox m_size;
    CEXComboBox4Font m_names;
    CEXEdit m_diameter;
};
