// The pseudo-colour dialog over a 2D view: a palette picked by name (added, edited, deleted),
// a band of grey values masked in one colour, the masked pixels counted. Every change goes to
// the view at once; the caller puts the view's former palette back when it ends with Cancel.
#pragma once

#include "Wendril/EXButton.h"
#include "Wendril/EXComboBox.h"
#include "Wendril/EXDialog.h"
#include "Wendril/EXEdit.h"
#include "Wendril/EXStatic.h"
#include "api/dialogs/VPaletteList.h"
#include "api/host/CorbantExport.h"
#include "ui/DialogTemplate.h"

class CDC;
class CPaintDC;

#include <array>
#include <vector>

class CVView;

class CORBANT_EXPORT CVDlgPseudoColor : public CEXDialog {
public:
    enum {
        kNone = 16013,
        kInside = 16014,
        kOutside = 16015,
        kMaskColour = 16016,
        kPaletteList = 16017,
        kAdd = 16018,
        kEdit = 16019,
        kDelete = 16020,
        kRemove = 30028,
        kCountField = 30064,
        kAreaField = 30066,
        kShareField = 30067,
        kCalculate = 30068,
        kUpperField = 30213,
        kLowerField = 30214,
        kPaletteGroup = 4001,
        kMaskGroup = 4002,
        kAnalysisGroup = 4003
    };
    enum Drag { kNoDrag, kDragLower, kDragUpper };

    CVDlgPseudoColor(CVView* view, const CString& paletteName, CWnd* parent);
    ~CVDlgPseudoColor() override;

    int LoadPalette();
    int SavePalette();
    void UpdatePaletteCombo(int index);
    void PaletteUpdate();
    RGBQUAD* GetPalette(const CString& name) { return m_list.GetPalette(name); }
    CString GetNewPaletteName(const CString& name) const { return m_list.GetNewPaletteName(name); }
    int SavePaletteChangeToList(int mode, const CString& name, const RGBQUAD* entries)
    {
        return m_list.SavePaletteChangeToList(mode, name, entries);
    }
    void RemovePalette() { m_list.RemovePalette(); }

    // What tests and the caller read.
    const CVPaletteList& List() const { return m_list; }
    const RGBQUAD* WorkingPalette() const { return m_working.data(); }
    const CString& CurrentName() const { return m_currentName; }
    bool IsChanged() const { return m_changed; }
    int GetMaskMode() const { return m_maskMode; }
    int GetLower() const { return m_lower; }
    int GetUpper() const { return m_upper; }
    CRect GetBarRect() const { return m_bar; }
    // The client y of a band limit's line on the bar.
    int LimitY(int value) const;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void DrawDialog(CPaintDC* dc) override;

private:
    static CDialogTemplate MakeTemplate();
    void ThemeControls();
    void PlaceBar();
    void OnAdd();
    void OnEdit();
    void OnDelete();
    void OnMaskRadio();
    void OnMaskColour();
    void OnCalculate();
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(CPoint point);
    void PaintBar(CDC& dc);
    void RefreshFields();
    int StripeHeight() const;
    int ValueAt(int y) const;

    CDialogTemplate m_template;
    CVView* m_view;
    CString m_currentName;
    CVPaletteList m_list;
    std::array<RGBQUAD, CVPaletteObject::kEntries> m_working{};
    bool m_changed = false;
    int m_maskMode = 0;
    int m_lower = 100;
    int m_upper = 156;
    COLORREF m_maskColour = RGB(255, 0, 0);
    Drag m_drag = kNoDrag;
    CRect m_bar;
    COLORREF m_barBackground = RGB(108, 111, 133);
    CEXComboBox m_combo;
    CEXButton m_buttons[8];
    CEXButton m_colourButton;
    CEXButton m_groups[3];
    CEXEdit m_fields[5];
    CEXStatic m_units[3];
};
