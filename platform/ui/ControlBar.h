// A bar docked along one side of a frame. Bars are child dialogs here: their controls come
// from a dialog template, and the frame lays them out and asks them to update their controls.
#pragma once

#include "ui/Dialog.h"
#include "ui/UiExport.h"

class CFrameWnd;

class PLATFORM_UI_EXPORT CControlBar : public CDialog {
    DECLARE_DYNAMIC(CControlBar)
public:
    CControlBar() = default;

    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD style) { m_dwStyle = style; }
    // The sides of the frame the bar may dock at (CBRS_ALIGN_...).
    void EnableDocking(DWORD style) { m_dwDockStyle = style; }
    DWORD GetDockingStyle() const { return m_dwDockStyle; }
    // The side it is docked at (one CBRS_ALIGN_ bit), 0 while floating.
    DWORD GetDockedSide() const { return m_dwDockedSide; }
    void SetDockedSide(DWORD side) { m_dwDockedSide = side; }
    // Shown in its frame (a hidden frame hides nothing of it).
    BOOL IsVisible() const { return m_hWnd != nullptr && (GetStyle() & WS_VISIBLE) != 0; }
    CFrameWnd* GetDockingFrame() const;

    // The size the bar takes along its side (its template's size).
    virtual SIZE CalcFixedLayout(BOOL stretch, BOOL horizontal);
    // Each control with an id asks the bar, then the target, whether it is enabled.
    virtual void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler);
    void UpdateDialogControls(CCmdTarget* target, BOOL disableIfNoHandler);

    // Enter and Escape do not end a bar.
    void OnOK() override {}
    void OnCancel() override {}

protected:
    DWORD m_dwStyle = 0;
    DWORD m_dwDockStyle = 0;
    DWORD m_dwDockedSide = 0;
    SIZE m_sizeDefault{0, 0};
};
