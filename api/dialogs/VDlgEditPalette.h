// The editor of one palette's 256 colours as a 16 x 16 grid; a click on a cell opens the
// colour dialog on that entry. OK writes the copy back into the caller's buffer.
#pragma once

#include "Wendril/EXButton.h"
#include "Wendril/EXDialog.h"
#include "Wendril/EXEdit.h"
#include "api/host/CorbantExport.h"
#include "ui/DialogTemplate.h"

class CDC;
class CPaintDC;

#include <array>

class CORBANT_EXPORT CVDlgEditPalette : public CEXDialog {
public:
    enum { kNameEdit = 32776, kGrid = 32777 };

    CVDlgEditPalette(CWnd* parent, bool nameEditable, const CString& name, RGBQUAD* entries);
    ~CVDlgEditPalette() override;

    CString GetPaletteName() const { return m_name; }
    // The grid cell of entry k, in the dialog's client coordinates (empty before the window).
    CRect CellRect(int entry) const;
    const RGBQUAD* Entries() const { return m_copy.data(); }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void DrawDialog(CPaintDC* dc) override;

private:
    static CDialogTemplate MakeTemplate();
    CRect GridRect() const;
    void PaintGrid(CDC& dc);
    void OnClick(CPoint point);

    CDialogTemplate m_template;
    bool m_nameEditable;
    CString m_name;
    RGBQUAD* m_entries;
    std::array<RGBQUAD, 256> m_copy{};
    CEXEdit m_nameField;
    CEXButton m_ok;
    CEXButton m_cancel;
};
