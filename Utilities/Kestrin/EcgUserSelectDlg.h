// The user channel dialog: the labels of the document's channels, several of which the user
// selects for the user layout. The chosen positions are rows of that list.
#pragma once

#include "Kestrin/KestrinIds.h"

#include "ui/Dialog.h"
#include "ui/ListBox.h"

class CJqEcgDoc;

class CEcgUserSelectDlg : public CDialog {
public:
    explicit CEcgUserSelectDlg(CWnd* parent = nullptr);

    const CJqEcgDoc* m_pDoc = nullptr;
    int m_nCount = 0;
    int m_positions[kestrin::kMaxChannels] = {};

    // The window the dialog belongs to while it runs.
    void SetOwnerWindow(CWnd* owner) { m_pParentWnd = owner; }

    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CListBox m_list;
};
