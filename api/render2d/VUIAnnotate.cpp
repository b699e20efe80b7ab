/*
 * Keeps an annotation's drawing style in four groups (line, font, fill, text box) and exchanges it
 * with callers in three ways. GetProperty and SetProperty copy whole groups, GetPropertyDiff folds
 * this object's style into a record that already holds another's and marks what differs, and
 * SetPropertyDiff applies a record while passing over those marks. Together the last two let one
 * record edit several annotations without levelling values it does not agree on. A null group
 * pointer means that group is left alone.
 */
#include "api/render2d/VUIAnnotate.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "Wendril/EXResMngr.h"
#include "ui/Font.h"

CVUIAnnotate::CVUIAnnotate()
{
    m_line = {1, 0x50FFFF, 1, 1, 0, 0, 0};
    // None of the property getters and setters below reach this pen, so style edits leave it
    // unchanged.
    m_drawingPen = {1, 0xFFFFFF, 1, 1, 2, 0, 0};
    m_fill = {1, 1, 0xFFFFFF, 1};
    m_font.applicable = 1;
    m_font.colour = 0xFFFFFF;
    m_font.colourSet = 1;
    m_font.size = 15;
    m_font.faceName = L"Tahoma";
    m_textBox = {1, 0, 1, 0xFFFFFF, 1, 0xFFFFFF, 1};
}

CVUIAnnotate::~CVUIAnnotate() = default;

int CVUIAnnotate::SetMultiSelected(int flag)
{
    m_multiSelected = flag;
    return 0;
}

// The base version leaves all three outputs untouched, so a caller must initialise them before the
// call.
void CVUIAnnotate::GetAnnotateInfo(int& type, int& graphicType, ANNOTATE_INFO* info)
{
    (void)type;
    (void)graphicType;
    (void)info;
}

void CVUIAnnotate::GetProperty(_ANNOTATE_PROPERTY_LINE* line, _ANNOTATE_PROPERTY_FONT* font,
                               _ANNOTATE_PROPERTY_FILL* fill, _ANNOTATE_PROPERTY_TEXTBOX* box)
{
    if (line != nullptr)
        *line = m_line;
    if (font != nullptr)
        *font = m_font;
    if (fill != nullptr)
        *fill = m_fill;
    if (box != nullptr)
        *box = m_textBox;
}

void CVUIAnnotate::GetProperty(_ANNOTATE_PROPERTY* property)
{
    if (property == nullptr)
        return;
    // Goes through the virtual four-group overload, so a derived class that overrides it changes
    // this result too.
    GetProperty(&property->line, &property->font, &property->fill, &property->textBox);
    property->valid = 1;
}

// Replaces whole groups, the applicable field included. A record folded by GetPropertyDiff would
// store its marks here, such as a width of -1, so it belongs in SetPropertyDiff.
void CVUIAnnotate::SetProperty(const _ANNOTATE_PROPERTY_LINE* line, const _ANNOTATE_PROPERTY_FONT* font,
                               const _ANNOTATE_PROPERTY_FILL* fill, const _ANNOTATE_PROPERTY_TEXTBOX* box)
{
    if (line != nullptr)
        m_line = *line;
    if (font != nullptr)
        m_font = *font;
    if (fill != nullptr)
        m_fill = *fill;
    if (box != nullptr)
        m_textBox = *box;
}

void CVUIAnnotate::SetProperty(const _ANNOTATE_PROPERTY* property)
{
    // A record whose valid field is zero is ignored as a whole; GetProperty sets the field when it
    // fills one.
    if (property != nullptr && property->valid != 0)
        SetProperty(&property->line, &property->font, &property->fill, &property->textBox);
}

namespace vuiannotate {

// Takes only values that carry no mark: style and width use -1 for "differs", colour uses a
// cleared colourSet. With a width of 2 here, a given width of -1 keeps 2 and a given 3 replaces
// it.
void ApplyLine(_ANNOTATE_PROPERTY_LINE& mine, const _ANNOTATE_PROPERTY_LINE& given)
{
    if (mine.applicable != 1)
        return;
    if (given.colourSet != 0)
        mine.colour = given.colour;
    if (given.style >= 0)
        mine.style = given.style;
    if (given.width > 0)
        mine.width = given.width;
}

void ApplyFill(_ANNOTATE_PROPERTY_FILL& mine, const _ANNOTATE_PROPERTY_FILL& given)
{
    // A noFill of 2 is the mark for differing fills, so neither the switch nor the colour is
    // taken.
    if (mine.applicable != 1 || given.noFill == 2)
        return;
    mine.noFill = given.noFill;
    if (mine.noFill == 0 && given.colourSet != 0)
        mine.colour = given.colour;
}

void ApplyFont(_ANNOTATE_PROPERTY_FONT& mine, const _ANNOTATE_PROPERTY_FONT& given)
{
    // The font group also accepts changes when applicable is 3, a value the other groups refuse.
    if (mine.applicable != 1 && mine.applicable != 3)
        return;
    if (given.colourSet != 0)
        mine.colour = given.colour;
    if (given.size > 0)
        mine.size = given.size;
    if (!given.faceName.IsEmpty())
        mine.faceName = given.faceName;
    if (given.bold != 2)
        mine.bold = given.bold;
    if (given.italic != 2)
        mine.italic = given.italic;
}

void ApplyTextBox(_ANNOTATE_PROPERTY_TEXTBOX& mine, const _ANNOTATE_PROPERTY_TEXTBOX& given)
{
    if (mine.applicable != 1)
        return;
    // Hiding the box keeps its fill and colours, so they are still there when it is shown again.
    if (given.boxShown == 0) {
        mine.boxShown = 0;
        return;
    }
    // The mark 2 falls out here and leaves the whole group as it was.
    if (given.boxShown != 1)
        return;
    mine.boxShown = 1;
    if (given.noFill == 2)
        return;
    mine.noFill = given.noFill;
    if (mine.noFill == 0 && given.backgroundColourSet != 0)
        mine.backgroundColour = given.backgroundColour;
    if (given.borderColourSet != 0)
        mine.borderColour = given.borderColour;
}

// A difference of two values that are both meant (not yet marked): the record takes the mark.
void MarkDiff(int& record, int mine, int mark)
{
    // Once set, the mark sticks. Folding widths 1, 3 and 1 gives 1, then -1, then still -1,
    // although the last equals the first.
    if (record != mark && record != mine)
        record = mark;
}

// A colour has no spare value to serve as a mark, so a difference clears the separate flag and the
// record keeps its earlier colour.
void MarkColour(int& recordColour, int& recordSet, int mine)
{
    if (recordSet != 0 && recordColour != mine)
        recordSet = 0;
}

void FoldLine(_ANNOTATE_PROPERTY_LINE& record, const _ANNOTATE_PROPERTY_LINE& mine)
{
    if (mine.applicable == 1) {
        MarkColour(record.colour, record.colourSet, mine.colour);
        MarkDiff(record.style, mine.style, -1);
        MarkDiff(record.width, mine.width, -1);
    } else if (mine.applicable == 0 && record.applicable != 0) {
        // Here 2 means the group applies to some of the folded annotations but not to this one; a
        // record already at 0 stays 0.
        record.applicable = 2;
    }
}

void FoldFont(_ANNOTATE_PROPERTY_FONT& record, const _ANNOTATE_PROPERTY_FONT& mine)
{
    if (mine.applicable == 1) {
        MarkColour(record.colour, record.colourSet, mine.colour);
        MarkDiff(record.size, mine.size, -1);
        // An empty face name is the mark for differing fonts, which ApplyFont skips.
        if (!record.faceName.IsEmpty() && record.faceName != mine.faceName)
            record.faceName.Empty();
        MarkDiff(record.bold, mine.bold, 2);
        MarkDiff(record.italic, mine.italic, 2);
    } else if (mine.applicable == 0 && record.applicable != 0) {
        record.applicable = 2;
    }
}

void FoldFill(_ANNOTATE_PROPERTY_FILL& record, const _ANNOTATE_PROPERTY_FILL& mine)
{
    if (mine.applicable == 1) {
        MarkDiff(record.noFill, mine.noFill, 2);
        MarkColour(record.colour, record.colourSet, mine.colour);
    } else if (mine.applicable == 0 && record.applicable != 0) {
        record.applicable = 2;
    }
}

void FoldTextBox(_ANNOTATE_PROPERTY_TEXTBOX& record, const _ANNOTATE_PROPERTY_TEXTBOX& mine)
{
    if (mine.applicable == 1) {
        MarkDiff(record.boxShown, mine.boxShown, 2);
        MarkDiff(record.noFill, mine.noFill, 2);
        MarkColour(record.backgroundColour, record.backgroundColourSet, mine.backgroundColour);
        MarkColour(record.borderColour, record.borderColourSet, mine.borderColour);
    } else if (mine.applicable == 0 && record.applicable != 0) {
        record.applicable = 2;
    }
}

} // namespace vuiannotate

// The groups' own applicable fields decide whether a change is accepted and are never altered
// here; those of the given record are not consulted.
void CVUIAnnotate::SetPropertyDiff(const _ANNOTATE_PROPERTY_LINE* line, const _ANNOTATE_PROPERTY_FONT* font,
                                   const _ANNOTATE_PROPERTY_FILL* fill, const _ANNOTATE_PROPERTY_TEXTBOX* box)
{
    if (line != nullptr)
        vuiannotate::ApplyLine(m_line, *line);
    if (fill != nullptr)
        vuiannotate::ApplyFill(m_fill, *fill);
    if (font != nullptr)
        vuiannotate::ApplyFont(m_font, *font);
    if (box != nullptr)
        vuiannotate::ApplyTextBox(m_textBox, *box);
}

void CVUIAnnotate::GetPropertyDiff(_ANNOTATE_PROPERTY_LINE* line, _ANNOTATE_PROPERTY_FONT* font,
                                   _ANNOTATE_PROPERTY_FILL* fill, _ANNOTATE_PROPERTY_TEXTBOX* box)
{
    if (line != nullptr)
        vuiannotate::FoldLine(*line, m_line);
    if (font != nullptr)
        vuiannotate::FoldFont(*font, m_font);
    if (fill != nullptr)
        vuiannotate::FoldFill(*fill, m_fill);
    if (box != nullptr)
        vuiannotate::FoldTextBox(*box, m_textBox);
}

void CVUIAnnotate::GetFontProperty(_ANNOTATE_PROPERTY_FONT* font)
{
    if (font != nullptr)
        *font = m_font;
}

void CVUIAnnotate::GetTextBoxProperty(_ANNOTATE_PROPERTY_TEXTBOX* box)
{
    if (box != nullptr)
        *box = m_textBox;
}

int CVUIAnnotate::FontHeight(float zoom, const RECT* rect, int size)
{
    // At zoom 1 and size 15, a rectangle 400 wide gives 10, and size 30 gives 20. The cast drops
    // the fraction, so a width below 40 at size 15 yields 0.
    if (rect != nullptr)
        return static_cast<int>(zoom * (static_cast<double>(rect->right - rect->left) / 40.0) * (size / 15.0));
    return static_cast<int>(zoom * static_cast<float>(size));
}

CFont* CVUIAnnotate::GetFont(RECT* rect)
{
    auto* resources = GetGlobalObject<CEXResMngr>(corbant::kGlobalResMngrOrdinary);
    // Without a resource manager the font is made at zoom 1.
    const float zoom = resources != nullptr ? resources->GetZoom() : 1.0F;
    auto* font = new CFont();
    // Bold and italic count only when exactly 1, so the mark 2 draws as plain.
    font->CreateFont(FontHeight(zoom, rect, m_font.size), 0, 0, 0, m_font.bold == 1 ? FW_BOLD : FW_NORMAL,
                     static_cast<BYTE>(m_font.italic == 1 ? 1 : 0), 0, 0, DEFAULT_CHARSET, OUT_CHARACTER_PRECIS,
                     CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, m_font.faceName);
    return font;
}

void CVUIAnnotate::ReleaseFont(CFont* font)
{
    if (font == nullptr)
        return;
    // Windows requires a font to be deselected from its device context before deletion, so the
    // caller restores the previous font first.
    font->DeleteObject();
    delete font;
}

int CVUIAnnotate::ChangeStatusOnly(int status)
{
    if (m_status == status)
        return 0;
    m_status = status;
    return 1;
}
