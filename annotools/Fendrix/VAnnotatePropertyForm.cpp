/*
 * The state behind the property dialog is kept here without touching a window. SetUp takes the
 * four groups read from a target and derives selections, box states and swatch colours from them;
 * the Choose methods and Click then change a group and its display state together. The caller
 * reads the display state back after each change and finally takes the groups to write them to the
 * target. A selection or swatch of -1 means that nothing is shown, which is how mixed or unlisted
 * values appear.
 */
#include "Fendrix/VAnnotatePropertyForm.h"

namespace vannotatepropertyform {

std::vector<CString> Widths(bool dotted)
{
    // Entry i holds width i + 1, and SetUp and ChooseWidth rely on that. A dotted line gets only
    // width 1, because GDI pens draw dots at no other width.
    std::vector<CString> widths;
    for (int i = 1; i <= (dotted ? 1 : 10); ++i) {
        CString text;
        text.Format(L"%d", i);
        widths.push_back(text);
    }
    return widths;
}

// The first entry beginning with the text, searched from the second to the last, then the
// first; -1 when none does.
int FirstBeginningWith(const std::vector<CString>& entries, const CString& text, bool ignoreCase)
{
    // With 3 entries the order tried is 1, 2, 0. An empty list skips the loop, so the modulo never
    // sees a zero.
    const int n = static_cast<int>(entries.size());
    for (int k = 1; k <= n; ++k) {
        const int i = k % n;
        // Cutting the entry to the text's length makes this a prefix test; an entry shorter than
        // the text cannot match.
        CString head = entries[static_cast<size_t>(i)].Left(text.GetLength());
        if (ignoreCase ? head.CompareNoCase(text) == 0 : head == text)
            return i;
    }
    return -1;
}

int Tristate(int flag)
{
    // Values other than 1 and 2 read as cleared.
    return flag == 1 ? CVAnnotatePropertyForm::kChecked
                     : (flag == 2 ? CVAnnotatePropertyForm::kIndeterminate : CVAnnotatePropertyForm::kCleared);
}

} // namespace vannotatepropertyform

CVAnnotatePropertyForm::CVAnnotatePropertyForm()
{
    // These defaults matter beyond an unused form: the dialog passes copies of them to the target
    // to fill in, so a field the target leaves alone keeps its value from here.
    m_line.applicable = 1;
    // Colours are in COLORREF order, blue in the high byte: 0x50FFFF is red 255, green 255, blue
    // 80, a light yellow.
    m_line.colour = 0x50FFFF;
    m_line.colourSet = 1;
    m_line.width = 1;
    m_line.style = 0;
    m_font.applicable = 1;
    m_font.colour = 0xFFFFFF;
    m_font.colourSet = 1;
    m_font.size = 9;
    m_font.faceName = L"Tahoma";
    m_fill.applicable = 1;
    m_fill.noFill = 1;
    m_fill.colour = 0xFFFFFF;
    m_fill.colourSet = 1;
    m_box.applicable = 1;
    m_box.boxShown = 0;
    m_box.noFill = 1;
    m_box.borderColour = 0xFFFFFF;
    m_box.borderColourSet = 1;
    m_box.backgroundColour = 0xFFFFFF;
    m_box.backgroundColourSet = 1;
    m_widths = vannotatepropertyform::Widths(false);
}

const std::vector<CString>& CVAnnotatePropertyForm::StyleEntries()
{
    // The index is not the stored style: entry 0 stands for style 0 and entry 1 for style 2, the
    // values of PS_SOLID and PS_DOT. SetUp and ChooseStyle do the conversion.
    static const std::vector<CString> styles = {L"SOLID", L"DOT"};
    return styles;
}

const std::vector<CString>& CVAnnotatePropertyForm::SizeEntries()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<CString> sizes = [] {
        std::vector<CString> out;
        for (int size : {8, 9, 10, 12, 14, 16, 18, 20, 24, 28, 32, 36, 40, 44, 48}) {
            CString text;
            text.Format(L"%d", size);
            out.push_back(text);
        }
        return out;
    }();
    return sizes;
}

void CVAnnotatePropertyForm::SelectSize()
{
    // A size of 0 or less leaves nothing selected. Size 12, for example, finds entry 3.
    if (m_font.size <= 0)
        return;
    CString text;
    text.Format(L"%d", m_font.size);
    const int found = vannotatepropertyform::FirstBeginningWith(SizeEntries(), text, false);
    if (found >= 0)
        m_sizeSel = found;
}

void CVAnnotatePropertyForm::SelectName(const std::vector<CString>& names)
{
    // An empty name is a prefix of every entry and would select one at random, so it is turned
    // away first.
    if (m_font.faceName.IsEmpty() || names.empty())
        return;
    const int found = vannotatepropertyform::FirstBeginningWith(names, m_font.faceName, true);
    if (found >= 0)
        m_nameSel = found;
}

void CVAnnotatePropertyForm::ShowSwatches()
{
    // Run after the groups are in place, since each swatch is derived from them. The fill and back
    // swatches also need their noFill flag to be exactly 0, so a mixed flag shows no colour.
    m_lineSwatch = m_line.colourSet != 0 ? m_line.colour : -1;
    m_fillSwatch = m_fill.noFill == 0 && m_fill.colourSet != 0 ? m_fill.colour : -1;
    m_fontSwatch = m_font.colourSet != 0 ? m_font.colour : -1;
    m_backSwatch = m_box.noFill == 0 && m_box.backgroundColourSet != 0 ? m_box.backgroundColour : -1;
    // While the box is hidden the border colour shows whether or not it is marked as set. A mixed
    // boxShown of 2 shows none.
    m_borderSwatch = (m_box.boxShown == 1 && m_box.borderColourSet != 0) || m_box.boxShown == 0 ? m_box.borderColour
                                                                                                   : -1;
}

void CVAnnotatePropertyForm::SetUp(const _ANNOTATE_PROPERTY_LINE& line, const _ANNOTATE_PROPERTY_FONT& font,
                                   const _ANNOTATE_PROPERTY_FILL& fill, const _ANNOTATE_PROPERTY_TEXTBOX& box,
                                   const std::vector<CString>& fontNames)
{
    m_line = line;
    m_font = font;
    m_fill = fill;
    m_box = box;
    m_widths = vannotatepropertyform::Widths(false);
    // Selections are cleared first because the blocks below assign them only for groups that apply
    // and values that are listed.
    m_styleSel = m_widthSel = m_sizeSel = m_nameSel = -1;
    m_fillTransparency = kCleared;
    if (m_line.applicable == 1) {
        // Any style other than 0 and 2 leaves the list without a selection.
        m_styleSel = m_line.style == 0 ? 0 : (m_line.style == 2 ? 1 : -1);
        // The only width entry is selected, but m_line.width keeps the value read until the user
        // picks a style or width.
        if (m_line.style == 2) {
            m_widths = vannotatepropertyform::Widths(true);
            m_widthSel = 0;
        } else if (m_line.width > 0) {
            // Width 3 selects entry 2; width 12 is past the ten entries and selects nothing.
            m_widthSel = m_line.width - 1 < static_cast<int>(m_widths.size()) ? m_line.width - 1 : -1;
        }
    }
    if (m_fill.applicable == 1)
        m_fillTransparency = vannotatepropertyform::Tristate(m_fill.noFill);
    // A value of 3 means the font applies only in part: its values are still shown, but IsEnabled
    // opens only the name and colour to change.
    if (m_font.applicable == 1 || m_font.applicable == 3) {
        SelectSize();
        SelectName(fontNames);
        m_bold = vannotatepropertyform::Tristate(m_font.bold);
        m_italic = vannotatepropertyform::Tristate(m_font.italic);
    }
    if (m_box.applicable == 1) {
        m_display = vannotatepropertyform::Tristate(m_box.boxShown);
        m_boxTransparency = vannotatepropertyform::Tristate(m_box.noFill);
    } else if (m_box.boxShown == 2) {
        m_display = m_boxTransparency = kCleared;
    }
    ShowSwatches();
}

int CVAnnotatePropertyForm::CheckState(int control) const
{
    switch (control) {
    case kFillTransparency: return m_fillTransparency;
    case kBold: return m_bold;
    case kItalic: return m_italic;
    case kDisplay: return m_display;
    case kBoxTransparency: return m_boxTransparency;
    default: return kCleared;
    }
}

bool CVAnnotatePropertyForm::IsEnabled(int control) const
{
    const bool line = m_line.applicable != 0;
    const bool fill = m_fill.applicable != 0;
    // Size, bold and italic need the whole font group, while name and colour also work with the
    // partial value 3.
    const bool fontAll = m_font.applicable != 0 && m_font.applicable != 3;
    const bool fontSome = m_font.applicable != 0;
    const bool box = m_box.applicable != 0;
    switch (control) {
    case kLineGroup: case kLineSwatch: case kStyleList: case kWidthList: return line;
    case kFillGroup: case kFillTransparency: return fill;
    // Only a checked box blocks the swatch; with an indeterminate one a colour can still be
    // chosen.
    case kFillSwatch: return fill && m_fillTransparency != kChecked;
    case kTextGroup: case kFontSwatch: case kNameList: return fontSome;
    case kSizeList: case kBold: case kItalic: return fontAll;
    case kBoxGroup: case kDisplay: return box;
    // These depend on Display being checked, so an indeterminate Display disables them as well.
    case kBoxTransparency: case kBorderSwatch: return box && m_display == kChecked;
    case kBackSwatch: return box && m_display == kChecked && m_boxTransparency != kChecked;
    default: return true;
    }
}

int CVAnnotatePropertyForm::SwatchColour(int control) const
{
    switch (control) {
    case kLineSwatch: return m_lineSwatch;
    case kFillSwatch: return m_fillSwatch;
    case kFontSwatch: return m_fontSwatch;
    case kBorderSwatch: return m_borderSwatch;
    case kBackSwatch: return m_backSwatch;
    default: return -1;
    }
}

void CVAnnotatePropertyForm::ChooseStyle(int index)
{
    // Also turns away the -1 of a list without a selection.
    if (index < 0 || index >= static_cast<int>(StyleEntries().size()))
        return;
    m_styleSel = index;
    m_line.style = index == 0 ? 0 : 2;
    // The width list depends on the style, so it is rebuilt and the width goes back to 1 in either
    // direction. Going from a solid width of 5 to DOT and back gives 1, not 5.
    m_widths = vannotatepropertyform::Widths(index == 1);
    m_widthSel = 0;
    m_line.width = 1;
}

void CVAnnotatePropertyForm::ChooseWidth(int index)
{
    // The limit follows the current style: with DOT only index 0 passes.
    if (index < 0 || index >= static_cast<int>(m_widths.size()))
        return;
    m_widthSel = index;
    m_line.width = index + 1;
}

void CVAnnotatePropertyForm::ChooseSize(const CString& text)
{
    // This needs an exact match, unlike SelectSize. Text outside the list still sets the size but
    // leaves the selection as it was.
    for (size_t i = 0; i < SizeEntries().size(); ++i)
        if (SizeEntries()[i] == text)
            m_sizeSel = static_cast<int>(i);
    m_font.size = static_cast<int>(std::wcstol(text.GetString(), nullptr, 10));
}

void CVAnnotatePropertyForm::ChooseName(const CString& name)
{
    m_font.faceName = name;
}

int CVAnnotatePropertyForm::Click(int control, int state)
{
    // kChecked and kCleared are 1 and 0, so the same value serves as box state and as group flag.
    // Indeterminate comes only from SetUp, never from a click.
    const int kept = state == kChecked ? kChecked : kCleared;
    switch (control) {
    case kFillTransparency:
        m_fillTransparency = kept;
        m_fill.noFill = kept;
        // Clearing transparency brings back the group's colour, which SetUp may have left at -1.
        // Checking it keeps the swatch colour, as IsEnabled then disables the control.
        m_fillSwatch = kept == kCleared && m_fill.colourSet != 0 ? m_fill.colour : m_fillSwatch;
        break;
    case kBold:
        m_bold = kept;
        m_font.bold = kept;
        break;
    case kItalic:
        m_italic = kept;
        m_font.italic = kept;
        break;
    case kDisplay:
        m_display = kept;
        m_box.boxShown = kept;
        // Showing the box reveals the background colour only when the box is not transparent too.
        if (kept == kChecked && m_boxTransparency != kChecked && m_box.backgroundColourSet != 0)
            m_backSwatch = m_box.backgroundColour;
        break;
    case kBoxTransparency:
        m_boxTransparency = kept;
        m_box.noFill = kept;
        if (kept == kCleared && m_box.backgroundColourSet != 0)
            m_backSwatch = m_box.backgroundColour;
        break;
    default:
        break;
    }
    return kept;
}

int CVAnnotatePropertyForm::StartColour(int swatch) const
{
    switch (swatch) {
    case kLineSwatch: return m_line.colourSet != 0 ? m_line.colour : 0;
    case kFontSwatch: return m_font.colourSet != 0 ? m_font.colour : 0;
    case kFillSwatch: return m_fill.colourSet != 0 ? m_fill.colour : 0;
    case kBorderSwatch: return m_box.borderColourSet != 0 ? m_box.borderColour : 0;
    case kBackSwatch: return m_box.backgroundColourSet != 0 ? m_box.backgroundColour : 0;
    default: return 0;
    }
}

void CVAnnotatePropertyForm::ChooseColour(int swatch, int colour)
{
    // Choosing a colour also marks it as set, so a mixed colour becomes definite and StartColour
    // returns it next time. The transparency flags are not touched.
    switch (swatch) {
    case kLineSwatch: m_line.colour = colour; m_line.colourSet = 1; m_lineSwatch = colour; break;
    case kFontSwatch: m_font.colour = colour; m_font.colourSet = 1; m_fontSwatch = colour; break;
    case kFillSwatch: m_fill.colour = colour; m_fill.colourSet = 1; m_fillSwatch = colour; break;
    case kBorderSwatch: m_box.borderColour = colour; m_box.borderColourSet = 1; m_borderSwatch = colour; break;
    case kBackSwatch:
        m_box.backgroundColour = colour;
        m_box.backgroundColourSet = 1;
        m_backSwatch = colour;
        break;
    default: break;
    }
}
