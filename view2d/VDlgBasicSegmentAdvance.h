// The advanced segmentation dialog: a floating modeless dialog with every segmentation control
// of the plug-in (object toggles with their menu, both tool groups, the threshold or tolerance
// slider and edits, the object lists for operations between objects, the morphology count).
// Its commands go to the GUI controller, which reads its controls by id; the dialog keeps only
// the toggles, lists and tool groups in step. The segmentation box owns it.
#pragma once

#include "Wendril/EXDialog.h"
#include "ui/Rect.h"

#include <memory>
#include <vector>

class CEXComboBox;
class CEXMultiSliderCtrl;
class CVToolsInfoBoxSegment;
class CXButtonBmp;
class CXButtonGroup;
class CXTooltipWnd;

class CVDlgBasicSegmentAdvance : public CEXDialog {
public:
    static constexpr UINT kTemplate = 30150;
    static constexpr UINT kMorphCount = 50300;

    CVDlgBasicSegmentAdvance(int ratio, const CRect& design, CVToolsInfoBoxSegment* box, CWnd* parent);
    ~CVDlgBasicSegmentAdvance() override;

    BOOL Create(UINT templateId, CWnd* parent) override;
    int UpdateObjects(int hideAll);
    void SetToolsCheck(int check);
    void ClearToolsCheck(int flag);
    int GetMorphCount() const;
    void SetMorphCount(int value);
    int GetLastToggle() const { return m_lastToggle; }
    int GetRatio() const { return m_ratio; }
    CXButtonGroup* GetObjectGroup() const { return m_objects.get(); }
    CXButtonGroup* GetToolGroup() const { return m_tools.get(); }
    CXButtonGroup* GetObjectToolGroup() const { return m_objectTools.get(); }
    // False once the dialog's object is gone.
    std::shared_ptr<const bool> Lifetime() const { return m_alive; }
    // While a command it sent is carried out.
    bool IsRunningCommand() const { return m_running > 0; }
    // Opens the menu of the toggle (remembered for the command that follows).
    void ShowObjectMenu(UINT toggleId);
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int OnCreateWindow();
    void DestroyControls();
    bool CreateObjectToggles();
    bool CreateToolButtons();
    bool CreateControls();
    void CreateSliderAndEdits(int tolerance);
    void CreateLowerControls();
    void ArrangeControls();
    void ArrangeLowerRows(int w, int h, int y5);
    void Paint();
    void NotifyClosed();
    void EnableControls(bool enable);
    void FillObjectLists(int count, class CVVolumeObject* object);
    void PlaceTool(CXButtonGroup* group, UINT id, int x, int y, int u);
    CWnd* Item(UINT id) const;

    CVToolsInfoBoxSegment* m_box;
    CRect m_design;
    int m_lastToggle = 0;
    int m_ratio;
    std::unique_ptr<CXTooltipWnd> m_tooltip;
    std::unique_ptr<CXButtonGroup> m_tools;
    std::unique_ptr<CXButtonGroup> m_objects;
    std::unique_ptr<CXButtonGroup> m_objectTools;
    std::unique_ptr<CXButtonGroup> m_setTools;
    std::unique_ptr<CEXMultiSliderCtrl> m_slider;
    std::vector<std::unique_ptr<CWnd>> m_controls;
    bool m_closing = false;
    int m_running = 0;
    // Cleared when the dialog goes: a command may end in a notice that deletes it.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
