// The segmentation tool panel: the threshold slider and edits, the option check boxes, the
// reset buttons and the object lists. Its commands go to the 2D GUI controller, which also
// sets the controls; it watches the tool-information record and refreshes when told. It
// deletes itself when its window goes.
#pragma once

#include "api/framework/IVObserver.h"
#include "base/CString.h"
#include "ui/Wnd.h"

#include <memory>
#include <vector>

class CVToolsInfoData;

class CVToolsInfoBoxSegment : public CWnd, public IVObserver {
public:
    // value: the user-interface ratio in percent (100 for none).
    explicit CVToolsInfoBoxSegment(int value);
    ~CVToolsInfoBoxSegment() override;
    CVToolsInfoBoxSegment(const CVToolsInfoBoxSegment&) = delete;
    CVToolsInfoBoxSegment& operator=(const CVToolsInfoBoxSegment&) = delete;

    // The record's refreshes reach the panel until it goes.
    void Observe(CVToolsInfoData* record);
    BOOL CreatePanel(const CString& caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int Update(CVSubject* subject, std::uint64_t packedId) override;
    void DisablePanel() { EnableWindow(FALSE); }
    void EnablePanel() { EnableWindow(TRUE); }
    int GetRatio() const { return m_ratio; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

private:
    void CreateControls();
    void Forward(UINT command);

    int m_ratio;
    CVToolsInfoData* m_record = nullptr;
    std::vector<std::unique_ptr<CWnd>> m_controls;
};
