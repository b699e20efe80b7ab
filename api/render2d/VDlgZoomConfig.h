// The editor of a function unit's custom zoom steps: rows of a description and a zoom
// percentage that are added, edited and deleted; OK hands the whole list to the unit's settings
// (12114, then one 12112 a row, the last one stored). The settings keep a step's zoom as a
// factor, the rows show and take percentages.
#pragma once

#include "Wendril/EXDialog.h"
#include "api/config/ZoomTo.h"
#include "api/host/CorbantExport.h"
#include "ui/DialogTemplate.h"
#include "ui/ListCtrl.h"

#include <vector>

class CVProperties;
class CVView;

class CORBANT_EXPORT CVDlgZoomConfig : public CEXDialog {
public:
    // The settings are those of the view's state name, "2D" without a view or a name.
    CVDlgZoomConfig(CVView* view, CWnd* parent);
    CVDlgZoomConfig(const CString& stateName, CWnd* parent);
    ~CVDlgZoomConfig() override;

    // The selected row, -1 for none.
    int GetCurIndex() const;
    int GetNextIndex() const { return static_cast<int>(m_entries.size()); }
    // "%s - [%4.2f%%]": description and percentage.
    static CString GetItemString(const _ZOOM_TO& entry);
    // Removes the row and its description; the row.
    int RemoveItemData(int row);
    // Puts an entry in the row (appended at the row count), replacing what the row held.
    void SetRow(int row, const _ZOOM_TO& entry);
    const std::vector<_ZOOM_TO>& GetEntries() const { return m_entries; }
    // The rows from the settings, and back into them; 0 without the settings.
    int ReadEntries();
    int WriteEntries();
    // The input dialog's entry: its description and its percentage as a factor.
    static _ZOOM_TO EntryOfInput(const CString& description, const CString& zoomText);

    enum { kAddButton = 30182, kEditButton = 30183, kDeleteButton = 30184, kZoomList = 30185 };

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    static CDialogTemplate MakeTemplate();
    CVProperties* Settings() const;
    void OnBtnZoomADD();
    void OnBtnZoomEDIT();
    void OnBtnZoomDELETE();
    void ShowRows();

    CDialogTemplate m_template;
    CString m_strStateName;
    // Kept with the state name it came from; the edits go to the function unit, not the view.
    [[maybe_unused]] CVView* m_pView = nullptr;
    CListCtrl m_list;
    std::vector<_ZOOM_TO> m_entries;
};
