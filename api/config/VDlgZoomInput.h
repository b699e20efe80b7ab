// The editor of one custom zoom step: a description of at most 25 characters and a zoom value
// from 1% to 3000%. The caller hands in the descriptions of the list for the duplicate check.
#pragma once

#include "Wendril/EXDialog.h"
#include "api/host/CorbantExport.h"
#include "ui/DialogTemplate.h"

#include <vector>

class CORBANT_EXPORT CVDlgZoomInput : public CEXDialog {
public:
    // entry: the row being edited, or the row count for a new entry.
    CVDlgZoomInput(int entry, CWnd* parent);
    ~CVDlgZoomInput() override;

    void SetMode(int mode) { m_nMode = mode; }
    void SetDescriptions(const std::vector<CString>& descriptions) { m_descriptions = descriptions; }
    void SetDescription(const CString& text) { m_strDescription = text; }
    void SetZoomText(const CString& text) { m_strZoom = text; }
    CString GetDescription() const { return m_strDescription; }
    CString GetZoomText() const { return m_strZoom; }
    int IsReplace() const { return m_bReplace; }
    int GetReplaceIndex() const { return m_nReplaceIndex; }

    // The text id of what is wrong with the entry (both texts trimmed on the way), 0 when it
    // may be taken; focusZoom tells which field the user has to correct.
    static int CheckEntry(CString& description, CString& zoomText, bool& focusZoom);
    // The other rows (not the edited one) whose description equals the text exactly.
    std::vector<int> SameDescriptions(const CString& description) const;

    enum { kDescriptionEdit = 30186, kZoomEdit = 30189 };

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    static CDialogTemplate MakeTemplate();

    CDialogTemplate m_template;
    int m_nEntry;
    int m_nMode = 0;
    CString m_strDescription;
    CString m_strZoom;
    std::vector<CString> m_descriptions;
    int m_bReplace = 0;
    int m_nReplaceIndex = -1;
};
