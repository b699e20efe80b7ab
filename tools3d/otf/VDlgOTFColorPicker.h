// The colour picker of a colour point: 48 colour buttons, a swatch of the current colour and a
// preview switch that recolours the point while the user picks.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "Wendril/EXButton.h"
#include "Wendril/EXButtonTheme.h"
#include "Wendril/EXDialog.h"
#include "Wendril/RImage.h"

#include <array>
#include <memory>

class CVUIOTFColor;

class GORVANE_EXPORT CVDlgOTFColorPicker : public CEXDialog {
public:
    static constexpr UINT kTemplate = 2075;
    static constexpr UINT kFirstColour = 4031;
    static constexpr int kColours = 48;
    static constexpr UINT kCustom = 3;
    static constexpr UINT kPreview = 4025;
    static constexpr UINT kGroup = 4027;
    static const CRect kSwatch;
    static constexpr UINT kFrameBitmap = 2076;

    explicit CVDlgOTFColorPicker(CWnd* parent);
    ~CVDlgOTFColorPicker() override;

    // Before the dialog runs: the component to preview on, its point, the colour and where
    // the dialog's top-left corner goes on screen.
    void SetUp(CVUIOTFColor* component, int index, COLORREF colour, CPoint position);
    COLORREF GetColor() const { return m_colour; }
    // The colour of button i (0 to 47).
    static COLORREF TableColour(int i);
    // A colour picked by a button: the swatch and, with the preview on, the point follow.
    void SelectColor(COLORREF colour);
    int GetSwatchDraws() const { return m_swatchDraws; }

protected:
    BOOL OnInitDialog() override;
    void DrawDialog(CPaintDC* dc) override;
    afx_msg void OnPaint();
    afx_msg void OnColourButton(UINT id);
    afx_msg void OnCustomColour();
    DECLARE_MESSAGE_MAP()

private:
    void Layout();
    void DrawSwatch(CDC* dc) const;

    COLORREF m_colour = RGB(0, 0, 0);
    int m_preview = 1;
    CVUIOTFColor* m_component = nullptr;
    int m_index = -1;
    CPoint m_position;
    int m_swatchDraws = 0;
    // The colour buttons' frames: cells of bitmap 2076, keyed, so the button colour shows inside.
    std::array<CRImage, 2> m_frames;
    CEXButtonTheme m_buttonTheme;
    std::array<CEXButton, kColours> m_buttons;
    std::array<CEXButton, 5> m_controls;
};
