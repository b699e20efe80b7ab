// The segmentation box of the tool box's information area: one toggle per segmented object
// of the current volume (show or hide it, right click for its menu), two groups of
// segmentation tools, the threshold check box with its slider and edits, and the button that
// opens the advanced dialog, which it owns. It watches the plug-in's tools-info record and the
// current data unit; its tool commands go to the 2D GUI controller, which also keeps the
// slider and edits in step. It deletes itself when its window goes.
#pragma once

#include "api/framework/IVObserver.h"
#include "base/CString.h"
#include "ui/Wnd.h"

#include <memory>
#include <vector>

class CEXMultiSliderCtrl;
class CVDataUnit;
class CVDlgBasicSegmentAdvance;
class CVToolsInfoData;
class CXButtonGroup;
class CXTooltipWnd;

class CVToolsInfoBoxSegment : public CWnd, public IVObserver {
public:
    static constexpr UINT kAdvancedButton = 30044;

    // value: the user-interface ratio in percent (100 for none).
    explicit CVToolsInfoBoxSegment(int value);
    ~CVToolsInfoBoxSegment() override;
    CVToolsInfoBoxSegment(const CVToolsInfoBoxSegment&) = delete;
    CVToolsInfoBoxSegment& operator=(const CVToolsInfoBoxSegment&) = delete;

    // The record's notices reach the box until it goes.
    void Observe(CVToolsInfoData* record);
    BOOL CreatePanel(const CString& caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int Update(CVSubject* subject, std::uint64_t packedId) override;
    void DisablePanel() { EnableWindow(FALSE); }
    void EnablePanel() { EnableWindow(TRUE); }
    int GetRatio() const { return m_ratio; }

    int UpdateObjects(int hideAll);
    int AttachToDataUnit();
    int DetachFromDataUnit();
    void SetToolsCheck(int value);
    int ShowAdvancedDialog();
    int CloseAdvancedDialog();
    void NotifyAdvancedClosed();
    void OnAdvancedClosed();
    void ResetControls();
    void OnObjectCommand(UINT command, UINT toggleId);

    CVDlgBasicSegmentAdvance* GetAdvancedDialog() const { return m_advanced.get(); }
    CXButtonGroup* GetObjectGroup() const { return m_objects.get(); }
    CXButtonGroup* GetToolGroup() const { return m_tools.get(); }
    CXButtonGroup* GetObjectToolGroup() const { return m_objectTools.get(); }
    CVDataUnit* GetAttachedUnit() const { return m_unit; }
    int GetLastToggle() const { return m_lastToggle; }
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

private:
    bool CreateObjectToggles();
    bool CreateToolButtons();
    bool CreateControls();
    void ArrangeControls(int width, int height);
    void ArrangeWide(int width, int height);
    void ArrangeTall(int width, int height);
    void Paint();
    void Forward(UINT command);
    void OnDestroyWindow();
    void UpdateToolState(CVSubject* subject);
    void UpdateUnit(CVSubject* subject);
    void UpdateAdvancedState(CVSubject* subject);
    LRESULT ColourStatic(HDC dc, HWND control);

    int m_ratio;
    CVToolsInfoData* m_record = nullptr;
    CVDataUnit* m_unit = nullptr;
    std::unique_ptr<CXTooltipWnd> m_tooltip;
    std::unique_ptr<CXButtonGroup> m_tools;
    std::unique_ptr<CEXMultiSliderCtrl> m_slider;
    std::vector<std::unique_ptr<CWnd>> m_controls;
    std::unique_ptr<CXButtonGroup> m_objects;
    std::unique_ptr<CXButtonGroup> m_objectTools;
    std::unique_ptr<CVDlgBasicSegmentAdvance> m_advanced;
    int m_lastToggle = 0;
};
