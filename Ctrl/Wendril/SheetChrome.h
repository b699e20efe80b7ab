// What the two themed property sheets share: the themed frame and client background from a
// dialog theme, the themed tab strip, the standard buttons with their fixed captions, the
// child records and the zoom handed to the pages.
#pragma once

#include "Wendril/EXButton.h"
#include "Wendril/EXTabCtrl.h"
#include "Wendril/NcFramePainter.h"
#include "Wendril/ThemedChildren.h"
#include "Wendril/WendrilExport.h"

#include <optional>

class CEXButtonTheme;
class CEXDialogTheme;
class CEXTabCtrlTheme;
class CPropertySheet;

class WENDRIL_EXPORT CSheetChrome {
public:
    enum { BTN_BACK, BTN_NEXT, BTN_FINISH, BTN_OK, BTN_APPLY, BTN_CANCEL, BTN_HELP, BTN_COUNT };

    CSheetChrome();
    ~CSheetChrome();

    // 1 when the tab strip is attached (now or before), 0 when the sheet has none.
    int SubClassTab(CPropertySheet& sheet, CEXTabCtrlTheme* theme);
    // Attaches and retitles every standard button not attached yet.
    void SubClassButtons(CPropertySheet& sheet, CEXButtonTheme* theme);
    void SubClassChildButton(CPropertySheet& sheet, CEXButton* button, UINT id, const CString& text, CEXButtonTheme* theme);
    CWnd* GetDlgItem(const CPropertySheet& sheet, int id) const;
    CEXButton* AttachedButton(int id) const;

    void CalcElementPos(CPropertySheet& sheet, CEXDialogTheme* theme);
    // The frame's and client's messages of a themed sheet; empty when the sheet goes on.
    std::optional<LRESULT> FrameMessage(CPropertySheet& sheet, CEXDialogTheme* theme, UINT message, WPARAM wParam, LPARAM lParam);
    void DrawNc(CPropertySheet& sheet, CEXDialogTheme* theme);
    void DrawClient(CPropertySheet& sheet, CEXDialogTheme* theme);

    void RegChildInfo(CPropertySheet& sheet);
    void EmptyChildInfo() { m_records.Empty(); }
    // The sheet's own children, then every themed page from the last to the first.
    void MoveChildByChildInfo(CPropertySheet& sheet, float zoom);

    CEXTabCtrl m_tab;
    CEXButton m_buttons[BTN_COUNT];
    SNcElements m_elements;
    CChildRecords m_records;

private:
    static SNcFrameLook Look(const CEXDialogTheme& theme);
    bool m_locked = false;
};

// The ids and fixed captions of the standard buttons, in the order of CSheetChrome's buttons.
struct SSheetButton {
    int id;
    const wchar_t* text;
};
WENDRIL_EXPORT const SSheetButton& SheetButton(int index);
