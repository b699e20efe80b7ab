// What the annotation property dialog shows and keeps: the four style groups, the lists'
// entries and selections, the three-state boxes, the swatches and which controls are enabled,
// derived from the groups as read from the target, and the groups as the user's changes leave
// them. The dialog binds its controls to this.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/annotation/AnnotateRecords.h"
#include "base/CString.h"

#include <vector>

class FENDRIX_EXPORT CVAnnotatePropertyForm {
public:
    // Control ids of the template.
    enum Control {
        kLineGroup = 1025,
        kLineSwatch = 1048,
        kWidthList = 30005,
        kStyleList = 30004,
        kFillGroup = 1050,
        kFillSwatch = 1051,
        kFillTransparency = 1052,
        kTextGroup = 1057,
        kNameList = 1033,
        kSizeList = 1037,
        kFontSwatch = 1049,
        kBold = 1038,
        kItalic = 1039,
        kBoxGroup = 1058,
        kBorderSwatch = 1064,
        kBackSwatch = 1061,
        kDisplay = 1059,
        kBoxTransparency = 1065,
        kCircleGroup = 1087,
        kDiameterLabel = 1088,
        kDiameter = 1085,
        // The labels beside the fields.
        kStyleLabel = 30001,
        kLineColourLabel = 30002,
        kWidthLabel = 30003,
        kFillColourLabel = 1054,
        kFontNameLabel = 1043,
        kFontSizeLabel = 1035,
        kFontColourLabel = 1042,
        kBorderLabel = 1063,
        kBackLabel = 1062,
    };
    // Three-state boxes.
    static constexpr int kCleared = 0, kChecked = 1, kIndeterminate = 2;

    CVAnnotatePropertyForm();

    // The groups as read from the target, with the installed font names.
    void SetUp(const _ANNOTATE_PROPERTY_LINE& line, const _ANNOTATE_PROPERTY_FONT& font,
               const _ANNOTATE_PROPERTY_FILL& fill, const _ANNOTATE_PROPERTY_TEXTBOX& box,
               const std::vector<CString>& fontNames);

    static const std::vector<CString>& StyleEntries();
    static const std::vector<CString>& SizeEntries();
    const std::vector<CString>& WidthEntries() const { return m_widths; }
    int StyleSelection() const { return m_styleSel; }
    int WidthSelection() const { return m_widthSel; }
    int SizeSelection() const { return m_sizeSel; }
    int NameSelection() const { return m_nameSel; }
    int CheckState(int control) const;
    bool IsEnabled(int control) const;
    // A swatch's colour, or -1 when it shows none.
    int SwatchColour(int control) const;

    // The user's changes.
    void ChooseStyle(int index);
    void ChooseWidth(int index);
    void ChooseSize(const CString& text);
    void ChooseName(const CString& name);
    // A click on a three-state box: the state the box went to, indeterminate read as cleared.
    // Returns the state kept.
    int Click(int control, int state);
    void ChooseColour(int swatch, int colour);
    // The colour a swatch's dialog starts at: the group's when set, else black.
    int StartColour(int swatch) const;

    const _ANNOTATE_PROPERTY_LINE& Line() const { return m_line; }
    const _ANNOTATE_PROPERTY_FONT& Font() const { return m_font; }
    const _ANNOTATE_PROPERTY_FILL& Fill() const { return m_fill; }
    const _ANNOTATE_PROPERTY_TEXTBOX& Box() const { return m_box; }

private:
    void SelectSize();
    void SelectName(const std::vector<CString>& names);
    void ShowSwatches();

    _ANNOTATE_PROPERTY_LINE m_line;
    _ANNOTATE_PROPERTY_FONT m_font;
    _ANNOTATE_PROPERTY_FILL m_fill;
    _ANNOTATE_PROPERTY_TEXTBOX m_box;
    std::vector<CString> m_widths;
    int m_styleSel = -1;
    int m_widthSel = -1;
    int m_sizeSel = -1;
    int m_nameSel = -1;
    int m_fillTransparency = kCleared;
    int m_bold = kCleared;
    int m_italic = kCleared;
    int m_display = kCleared;
    int m_boxTransparency = kCleared;
    int m_lineSwatch = -1;
    int m_fillSwatch = -1;
    int m_fontSwatch = -1;
    int m_borderSwatch = -1;
    int m_backSwatch = -1;
};
