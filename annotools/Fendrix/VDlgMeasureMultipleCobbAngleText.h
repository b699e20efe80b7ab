// "Display Angle Info": every pair of a multiple Cobb angle's lines with the angle between
// them, each with a check box; after OK the ticked pairs are the ones the tool lists.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "base/CString.h"
#include "ui/Dialog.h"
#include "ui/DialogTemplate.h"
#include "ui/ListCtrl.h"

#include <functional>
#include <vector>

class CVUIAnnotate;

class FENDRIX_EXPORT CVDlgMeasureMultipleCobbAngleText : public CDialog {
public:
    static constexpr int kList = 1084;
    // Runs the dialog in place of the modal loop (tests); null restores the loop.
    using RunHook = std::function<INT_PTR(CVDlgMeasureMultipleCobbAngleText&)>;
    static void SetRunHook(RunHook hook);

    CVDlgMeasureMultipleCobbAngleText(CVUIAnnotate* tool, CWnd* parent);
    // The dialog's layout, for a run of one's own.
    static const CDialogTemplate& Template();

    // One flag per pair (1 shown), the number of lines and one angle text per pair; nothing
    // for fewer than two lines.
    void SetAngleInfo(const std::vector<int>& flags, int lines, const std::vector<CString>& texts);
    const std::vector<int>& GetFlags() const { return m_flags; }
    int GetLineCount() const { return m_lines; }
    // The item text of pair k, as the list shows it.
    CString PairText(int k) const;

    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    CListCtrl& List() { return m_list; }

private:
    void FitColumn();

    std::vector<int> m_flags;
    std::vector<CString> m_texts;
    int m_lines = 0;
    CListCtrl m_list;
};
