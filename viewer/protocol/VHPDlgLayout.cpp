// The editor's themes, its placement of the controls for the client size and the painting of
// its four step groups, all scaled by the zoom ratio of the monitor that shows it.
#include "Wendril/EXDialogTheme.h"
#include "Wendril/EXResMngr.h"
#include "Wendril/EXStatic.h"
#include "api/framework/ApiHelpers.h"
#include "ui/ClientDC.h"
#include "ui/Bitmap.h"
#include "ui/PaintDC.h"
#include "ui/SelectedObject.h"
#include "viewer/toolbox/ToolboxResources.h"
#include "viewer/protocol/VHPDlg.h"
#include "viewer/protocol/VHPDlgControls.h"
#include "viewer/protocol/VHPMonitorWnd.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace vhpdlglayout {

// These theme ids go from ThemeOf to GetTheme, and kDialogTheme is used for the dialog itself. The
// category list is a combo like the drop lists and takes its theme through the same CEXComboBox
// call, but under an id of its own.
constexpr UINT kDialogTheme = 903000022;
constexpr UINT kListCtrlTheme = 907000022;
constexpr UINT kComboTheme = 902000022;
constexpr UINT kCategoryTheme = 902000132;
constexpr UINT kButtonTheme = 901000022;
constexpr UINT kStaticTheme = 912000022;
constexpr UINT kEditTheme = 904000022;
constexpr COLORREF kDarkDot = RGB(69, 72, 84);
constexpr COLORREF kLightDot = RGB(142, 145, 161);
// The bitmaps the frame of a step group is drawn of.
constexpr UINT kStepFrameTopLeft = 6073;
constexpr UINT kStepFrameTop = 6074;
constexpr UINT kStepFrameBottomLeft = 6075;
constexpr UINT kStepFrameBottom = 6076;
constexpr UINT kStepFrameLeft = 6077;

// Maps a control's kind to the id of the theme InitControlTheme asks the resource manager for. The
// id has to suit the class InitControlTheme casts that kind to, so a new kind needs a matching
// case in both switches.
UINT ThemeOf(vhpdlgcontrols::Kind kind)
{
    using vhpdlgcontrols::Kind;
    switch (kind) {
    case Kind::Label:
        return kStaticTheme;
    case Kind::DropList:
    case Kind::EditCombo:
        return kComboTheme;
    case Kind::CategoryList:
        return kCategoryTheme;
    case Kind::Edit:
        return kEditTheme;
    case Kind::List:
        return kListCtrlTheme;
    // Group boxes end here together with the buttons. Their theme is looked up but not set, since
    // InitControlTheme hides them instead.
    default:
        return kButtonTheme;
    }
}

void DottedLine(CDC& dc, int x0, int y0, int x1, int y1, float scale, bool vertical)
{
    // Both sizes follow the scale but stay at 1 or more. Without that floor a scale under one
    // third would make step 0 and the loops below would not end. At scale 1 a dot is 1 pixel and
    // the step 3; at scale 2 they are 2 and 6.
    const int side = std::max(1, static_cast<int>(scale));
    const int step = std::max(1, static_cast<int>(3 * scale));
    if (vertical) {
        // Dark dots stand at x0, and each light dot stands one dot to the right and one step
        // lower. At scale 2 from y 10 to 30, the dark dots are at 10, 16, 22 and 28 and the light
        // ones at 16, 22, 28 and 34, so y1 bounds only the dark ones.
        for (int y = y0; y < y1; y += step) {
            dc.FillSolidRect(x0, y, side, side, kDarkDot);
            dc.FillSolidRect(x0 + std::max(1, static_cast<int>(scale)), y + step, side, side, kLightDot);
        }
        return;
    }
    for (int x = x0; x < x1; x += step) {
        dc.FillSolidRect(x, y0, side, side, kDarkDot);
        dc.FillSolidRect(x + step, y0, side, side, kLightDot);
    }
    (void)y1;
}

// One frame piece at (x, y), mirrored left to right when asked, magenta left out.
void FramePiece(CDC& dc, CBitmap& piece, int x, int y, bool mirrored)
{
    // A piece whose resource could not be loaded has no handle, so it is left out and the rest of
    // the frame is still drawn.
    BITMAP info{};
    if (piece.GetSafeHandle() == nullptr || piece.GetBitmap(&info) == 0)
        return;
    const int w = info.bmWidth;
    const int h = info.bmHeight;
    CDC source;
    source.CreateCompatibleDC(&dc);
    // The scope is declared after the DC and so ends before it, which takes the bitmap out of the
    // DC before the DC is deleted. Keep the declarations in this order, here and in the mirrored
    // branch.
    const CSelectedObject sourceScope(source.GetSafeHdc(), piece.GetSafeHandle());
    if (!mirrored) {
        dc.TransparentBlt(x, y, w, h, &source, 0, 0, w, h, RGB(255, 0, 255));
        return;
    }
    CBitmap turned;
    // The bitmap is made compatible with the target DC and not with flip, because a new memory DC
    // holds a monochrome bitmap and would yield another one, losing the piece's colours.
    turned.CreateCompatibleBitmap(&dc, w, h);
    CDC flip;
    flip.CreateCompatibleDC(&dc);
    const CSelectedObject flipScope(flip.GetSafeHdc(), turned.GetSafeHandle());
    // A negative width makes StretchBlt write from right to left. With w 10 it starts at column 9
    // and ends at column 0, so source column 0 lands in column 9. The turned copy is needed
    // because TransparentBlt does the colour keying and does not mirror.
    flip.StretchBlt(w - 1, 0, -w, h, &source, 0, 0, w, h, SRCCOPY);
    dc.TransparentBlt(x, y, w, h, &flip, 0, 0, w, h, RGB(255, 0, 255));
}

// Tiles from start while a whole tile fits before end, then one flush against end.
template <class Place>
void Tile(int start, int end, int tile, Place place)
{
    if (end - start <= 0)
        return;
    int at = start;
    // From 10 to 55 with a tile of 20, tiles go to 10 and 30, and the last one to 35, overlapping
    // its neighbour by 15. From 10 to 50 the loop ends exactly at 50 and no extra tile is placed.
    for (; at + tile <= end; at += tile)
        place(at);
    if (at < end)
        place(end - tile);
}

// Attaches the loaded handle to the caller's CBitmap, which must be empty beforehand and must
// outlive the drawing. A failed load leaves it without a handle, which FramePiece checks for.
CBitmap* LoadPiece(CBitmap& bitmap, UINT id)
{
    bitmap.Attach(::LoadBitmapW(toolbox::ViewerResources(), MAKEINTRESOURCEW(id)));
    return &bitmap;
}

} // namespace vhpdlglayout

// Gives each control of kControls the theme of its kind, then themes the dialog and loads the
// icons. The casts are static, so they rely on every control having been created as the class its
// kind stands for here; a control of another class would be misused without any warning.
void CVHPDlg::InitControlTheme()
{
    CRect rect;
    GetWindowRect(&rect);
    // The centre of the window decides which monitor's resources and ratio apply when the dialog
    // lies across two monitors. The same point is used for the icon size at the end.
    auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint()));
    if (resources == nullptr)
        return;
    for (const vhpdlgcontrols::Control& c : vhpdlgcontrols::kControls) {
        CWnd* wnd = Item(c.id);
        ITheme* theme = resources->GetTheme(vhpdlglayout::ThemeOf(c.kind));
        // A control that does not exist or a theme that is not found skips just that entry, and
        // the remaining controls still get theirs.
        if (wnd == nullptr || theme == nullptr)
            continue;
        using vhpdlgcontrols::Kind;
        switch (c.kind) {
        case Kind::Label:
            static_cast<CEXStatic*>(wnd)->SetTheme(theme);
            break;
        case Kind::DropList:
        case Kind::CategoryList:
        case Kind::EditCombo:
            static_cast<CEXComboBox*>(wnd)->SetTheme(theme);
            break;
        case Kind::Edit:
            static_cast<CEXEdit*>(wnd)->SetTheme(theme);
            break;
        case Kind::List:
            m_list.SetTheme(theme);
            break;
        // The step boxes are painted by the dialog.
        case Kind::Group:
            // Hidden is not destroyed: RecalcLayout still moves these boxes, and DrawStepGroup
            // reads their rectangle and caption to paint the steps.
            wnd->ShowWindow(SW_HIDE);
            break;
        default:
            static_cast<CEXButton*>(wnd)->SetTheme(theme);
            break;
        }
    }
    if (ITheme* theme = resources->GetTheme(vhpdlglayout::kDialogTheme))
        SetTheme(theme);
    SetIconImages(static_cast<int>(GetResRatio(rect.CenterPoint()) * 100));
}

// Loads one image for each of the four icons in the size that suits the zoom, and shares it among
// the buttons listed with it. The percentage is the monitor's ratio times 100.
void CVHPDlg::SetIconImages(int percent)
{
    struct Icon {
        UINT bands[3];
        UINT buttons[3];
    };
    // Each row holds the image's resource ids for the small, middle and large band, then the
    // buttons that show it. A 0 fills an unused button slot and is skipped below.
    const Icon icons[] = {{{6079, 6080, 6081}, {kMonitorPrev, kSMPrev, kVPPrev}},
                          {{6082, 6083, 6078}, {kMonitorNext, kSMNext, kVPNext}},
                          {{6087, 6089, 6088}, {kPriorityUp, 0, 0}},
                          {{6084, 6086, 6085}, {kPriorityDown, 0, 0}}};
    toolbox::ViewerResources();
    const CString file = toolbox::ViewerLibraryFileName();
    if (file.IsEmpty())
        return;
    // Up to 119 percent takes the first id, up to 159 the second and anything above the third. A
    // ratio of 1.25 gives 125, hence band 1, and the previous arrow is loaded from 6080.
    const int band = percent <= 119 ? 0 : percent <= 159 ? 1 : 2;
    for (const Icon& icon : icons) {
        auto image = std::make_unique<CRImage>();
        image->SetResource(file, icon.bands[band], 4, 1, 0, 0, MASK_MODE_COLOR, toolbox::kToolMask);
        for (UINT id : icon.buttons)
            if (auto* button = id != 0 ? dynamic_cast<CEXButton*>(Item(id)) : nullptr) {
                // The button gets a plain pointer, so the image has to live as long as the button
                // may draw it. Moving the unique_ptr into m_iconImages below keeps the image at
                // the same address. This method only appends there, so a second call leaves the
                // earlier images in place.
                button->SetIcon(image.get());
                button->SetWindowText(CString());
            }
        m_iconImages.push_back(std::move(image));
    }
}

// Every control is moved through here, so that the layout can run when some controls do not exist.
// Widths and heights that come out negative in a small box become 0.
void CVHPDlg::Place(UINT id, int x, int y, int cx, int cy) const
{
    CWnd* wnd = Item(id);
    if (wnd == nullptr || wnd->GetSafeHwnd() == nullptr)
        return;
    wnd->MoveWindow(x, y, std::max(0, cx), std::max(0, cy), TRUE);
}

// Width of a control's caption in the window's own font, plus 16 pixels and the caller's extra. A
// caption of 60 pixels with extra 20 gives 96. A control that does not exist yields just the
// extra.
int CVHPDlg::CheckWidth(UINT id, int extra) const
{
    CWnd* wnd = Item(id);
    if (wnd == nullptr)
        return extra;
    CString caption;
    wnd->GetWindowText(caption);
    CClientDC dc(const_cast<CWnd*>(wnd));
    CFont* old = dc.SelectObject(wnd->GetFont());
    const int width = dc.GetTextExtent(caption).cx;
    // The previous font goes back before the DC is released, since the selected one belongs to the
    // control.
    dc.SelectObject(old);
    return width + 16 + extra;
}

int CVHPDlg::LabelWidth(UINT id) const
{
    // A themed label draws its caption in its theme's font, not in the window's.
    auto* label = dynamic_cast<CEXStatic*>(Item(id));
    // A control that is not a CEXStatic, and a label that reports a negative width, both fall back
    // to the caption measured by CheckWidth.
    const int width = label != nullptr ? label->GetTextWidth() : -1;
    return width >= 0 ? width : CheckWidth(id, 0);
}

// Widens the toolbar preset list to its entries as far as the room up to right allows. It reads
// the list's present position, so the list must have been placed first, as PlaceStep2 does.
void CVHPDlg::FitToolbarPreset(int right) const
{
    const CRect at = ItemRect(kToolbarPreset);
    // A label measuring 80 makes the list at least 80 * 3 / 2 + 4 = 124 wide. If the entries need
    // 150 it becomes 150, and with only 140 left before the right limit it ends at 140.
    const int least = CheckWidth(kToolbarPresetLabel, 0) * 3 / 2 + 4;
    auto* presets = dynamic_cast<CEXComboBox*>(Combo(kToolbarPreset));
    const int width = std::max(least, presets != nullptr ? presets->GetFittingWidth() : 0);
    Place(kToolbarPreset, at.left, at.top, std::min(width, right - static_cast<int>(at.left)), at.Height());
}

// The control's rectangle in the dialog's client coordinates, which are the ones Place and the
// painting use.
RECT CVHPDlg::ItemRect(UINT id) const
{
    CRect rect;
    if (CWnd* wnd = Item(id)) {
        wnd->GetWindowRect(&rect);
        ScreenToClient(&rect);
    }
    return rect;
}

// Lays out the left panel: the filters, the command buttons and the list below them. Here and in
// the step methods, g is the height of a row and u the width of a column, with gaps of 4 pixels.
void CVHPDlg::PlaceProtocolPanel(const RECT& client, int g, int u, int panel)
{
    const int x = client.left + 8;
    const int top = client.top + 8;
    const UINT labels[] = {kGroupLabel, kModalityLabel, kAETitleLabel};
    const UINT lists[] = {kLevelFilter, kModalityFilter, kAETitleFilter};
    for (int i = 0; i < 3; ++i) {
        Place(labels[i], x + i * (u + 4), top, u, g);
        Place(lists[i], x + i * (u + 4), top + g + 4, u, g);
    }
    // The search fields are two columns wide. They start where a fourth filter column would: 8 + 3
    // * (u + 4) is 3 * u + 20.
    Place(kSearchCategory, client.left + 3 * u + 20, top, 2 * u, g);
    Place(kSearchItem, client.left + 3 * u + 20, top + g + 4, 2 * u, g);
    const UINT buttons[] = {kNew, kEdit, kDelete, kCopy};
    const int y = client.top + 2 * g + 16;
    for (int i = 0; i < 4; ++i)
        Place(buttons[i], x + i * (u + 4), y, u, g);
    // The two priority buttons share the fifth column, with the usual gap between the halves.
    const int half = (u - 4) / 2;
    Place(kPriorityUp, x + 4 * (u + 4), y, half, g);
    Place(kPriorityDown, x + 4 * (u + 4) + half + 4, y, half, g);
    // The list starts 8 pixels below the buttons. Its height takes off the three rows above and
    // the dialog's bottom row, so it ends 20 pixels above the bottom buttons.
    Place(kProtocolList, x, client.top + 3 * g + 24, panel - 20, client.bottom - client.top - 4 * g - 52);
}

// The left half holds the name and the matching conditions, the right half the loading options.
// RecalcLayout makes the box 5 * g + 20 high, which has room for the four rows used here.
void CVHPDlg::PlaceStep1(const RECT& box, int g, int u)
{
    const int x = box.left + 16;
    // Rows start 16 pixels inside the box and are g + 4 apart. With g 25, row 2 begins 74 pixels
    // under the box's top.
    auto row = [&](int r) { return box.top + 16 + r * (g + 4); };
    Place(kNameLabel, x, row(0), u, g);
    // The name's prefix (modality and number) takes a whole column, so that its first letter
    // does not go under the box's edge.
    Place(kName, x + u + 4, row(0), u, g);
    Place(kNameSuffix, x + 2 * u + 8, row(0), u, g);
    Place(kMatchModalityLabel, x, row(1), u, g);
    Place(kMatchModality, x + u + 4, row(1), u, g);
    Place(kStationLabel, x + 2 * u + 8, row(1), u, g);
    Place(kStation, x + 3 * u + 12, row(1), u, g);
    const int wide = u + u / 2;
    Place(kMatchCategory, x, row(2), wide, g);
    Place(kMatchItem, x + wide + 4, row(2), wide, g);
    Place(kUseRelated, x, row(3), CheckWidth(kUseRelated, 20), g);
    // The extra is 24 here and 20 for the check box itself, which leaves the 4 pixel gap between
    // them.
    const int related = x + CheckWidth(kUseRelated, 24);
    // The related modality's caption takes the width of its text, the lists after it move along.
    const int relatedLabel = std::max(u / 2, CheckWidth(kRelatedModalityLabel, 0));
    // The start of the lists moves by whatever the caption needs beyond u / 2. With u 78 and a
    // caption of 60, the shift is 21; a caption of 39 or less shifts nothing.
    const int lists = related + relatedLabel - u / 2;
    Place(kRelatedModalityLabel, related, row(3), relatedLabel, g);
    Place(kRelatedModality, lists + u / 2 + 4, row(3), u / 2 + 8, g);
    Place(kRelatedCategory, lists + u + 16, row(3), u, g);
    Place(kRelatedItem, lists + 2 * u + 20, row(3), u, g);
    const int mid = (box.left + box.right) / 2 + 20;
    const int s10 = static_cast<int>(10 * m_fScale);
    const int s20 = static_cast<int>(20 * m_fScale);
    const int crossWidth = CheckWidth(kCrossLink, s10);
    Place(kCrossLink, mid, row(0), crossWidth, g);
    Place(kAutoLoading, mid + crossWidth + 4, row(0), CheckWidth(kAutoLoading, s10), g);
    // Both check boxes get the wider of the two widths, so the lists beside them line up.
    const int dedicatedWidth = std::max(CheckWidth(kDedicatedFunctionCheck, s20), CheckWidth(kPreprocessorCheck, s20));
    Place(kDedicatedFunctionCheck, mid, row(1), dedicatedWidth, g);
    Place(kDedicatedFunction, mid + dedicatedWidth + 4, row(1), u, g);
    Place(kSkip, mid + dedicatedWidth + u + 8, row(1), dedicatedWidth, g);
    Place(kPreprocessorCheck, mid, row(2), dedicatedWidth, g);
    Place(kPreprocessor, mid + dedicatedWidth + 4, row(2), u, g);
}

// Puts the monitor layout at the top of the box and two rows of settings at its bottom. The space
// between them is left free for the previews that RecalcLayout places.
void CVHPDlg::PlaceStep2(const RECT& box, int g, int u)
{
    const int x = box.left + 16;
    Place(kMonitorLayoutLabel, x, box.top + 16, u, g);
    Place(kMonitorLayout, x + u + 4, box.top + 16, u, g);
    // Leaves room for two rows, the 4 pixels between them and a margin of 16 below the second.
    const int y = box.bottom - 2 * g - 20;
    Place(kMonitorPrev, x, y, u / 2, g);
    Place(kMonitorNext, x + u / 2 + 4, y, u / 2, g);
    int at = x + u + 8;
    // The caption takes the width of its text, the list after it moves along.
    const int label = std::max(u, CheckWidth(kImageSetLayoutLabel, 0));
    Place(kImageSetLayoutLabel, at, y, label, g);
    Place(kImageSetLayout, at + label + 4, y, u, g);
    at += label + u + 12;
    const int worklistWidth = CheckWidth(kWorklist, 20);
    Place(kWorklist, at, y, worklistWidth, g);
    Place(kMammo, at + worklistWidth + 4, y, CheckWidth(kMammo, 20), g);
    const int y2 = y + g + 4;
    at = x;
    // Each caption takes the width of its text, the list after it moves along.
    for (const auto& [caption, list] :
         {std::pair{kThumbnailPosLabel, kThumbnailPos}, std::pair{kToolbarPosLabel, kToolbarPos}}) {
        const int width = std::max(u, LabelWidth(caption));
        Place(caption, at, y2, width, g);
        Place(list, at + width + 4, y2, u, g);
        at += width + u + 8;
    }
    const int modeWidth = CheckWidth(kThumbnailMode, 0);
    Place(kThumbnailMode, at, y2, modeWidth, g);
    at += modeWidth + 4;
    const int labelWidth = CheckWidth(kToolbarPresetLabel, 0);
    Place(kToolbarPresetLabel, at, y2, labelWidth, g);
    // This first placement fixes the position that FitToolbarPreset reads back before it sets the
    // final width.
    Place(kToolbarPreset, at + labelWidth + 4, y2, labelWidth * 3 / 2 + 4, g);
    FitToolbarPreset(box.right - 16);
}

void CVHPDlg::PlaceStep3(const RECT& box, int g)
{
    const int x = box.left + 16;
    const int width = box.right - box.left;
    // Three columns fit with the two gaps between them: 3 * column + 8 is at most width - 32,
    // which is the box without its margins of 16.
    const int column = (width - 40) / 3;
    auto row = [&](int r) { return box.top + 16 + r * (g + 4); };
    Place(kSMPrev, x, row(0), g, g);
    Place(kSMNext, x + g + 4, row(0), g, g);
    Place(kDSLayoutLabel, x + 2 * g + 8, row(0), column, g);
    Place(kDSLayout, x + 2 * g + column + 12, row(0), column, g);
    Place(kDedicatedSolutionLabel, x, row(1), column, g);
    Place(kDedicatedSolution, x + column + 4, row(1), column, g);
    // IsWindowVisible also answers false while the dialog itself is hidden, so a layout run before
    // the dialog is shown leaves no room for this button. It takes another run after showing to
    // make that room.
    const bool specialty = Item(kSameSpecialty) != nullptr && Item(kSameSpecialty)->IsWindowVisible();
    // With Same specialty in front, its caption and the modality's whole, the modality's list,
    // the category and the item share the rest.
    const int specialtyWidth = specialty ? CheckWidth(kSameSpecialty, 0) : 0;
    int category = column;
    int label = column / 2;
    int at = x;
    if (specialty) {
        label = CheckWidth(kSMModalityLabel, 0) - 12;
        // Modality, category and item take half a share, one share and one share, hence the 2 / 5.
        // With width 600, specialtyWidth 110 and label 70, 372 pixels remain, so category is 144
        // and the modality's list 72.
        category = (width - 40 - specialtyWidth - label - 8) * 2 / 5 - 4;
        Place(kSameSpecialty, at, row(2), specialtyWidth, g);
        at += specialtyWidth + 4;
    }
    Place(kSMModalityLabel, at, row(2), label, g);
    Place(kSMModality, at + label, row(2), category / 2, g);
    at += label + category / 2 + 4;
    Place(kSMCategory, at, row(2), category, g);
    Place(kSMItem, at + category + 4, row(2), category, g);
    Place(kHistoricOrderLabel, x, row(3), column, g);
    Place(kHistoricOrder, x + column + 4, row(3), column, g);
    Place(kCombineSeries, x, row(4), column + 20, g);
    Place(kLateralityLabel, x, row(5), column / 2, g);
    Place(kLaterality, x + column / 2, row(5), column / 2, g);
    Place(kSeriesModalityLabel, x + column + 4, row(5), column / 2, g);
    Place(kSeriesModality, x + column + column / 2 + 4, row(5), column / 2, g);
    const UINT checks[2][3] = {{kSeriesNumberCheck, kSeriesOrderCheck, kSeriesDescCheck},
                               {kSequenceCheck, kBodyPartCheck, kSeriesAliasCheck}};
    const UINT fields[2][3] = {{kSeriesNumber, kSeriesOrder, kSeriesDesc}, {kSequence, kBodyPart, kSeriesAlias}};
    // Each block is a row of check boxes with its row of fields underneath: rows 6 and 7 for the
    // first, 8 and 9 for the second. The two tables must keep the same order, as a check box and
    // its field are paired by index.
    for (int block = 0; block < 2; ++block)
        for (int i = 0; i < 3; ++i) {
            const int cx = x + i * (column + 4);
            // This check box stands in the last column, so the 15 extra pixels run into the box's
            // right margin and not into a neighbour.
            const int extra = fields[block][i] == kSeriesDesc ? 15 : 0;
            Place(checks[block][i], cx, row(6 + 2 * block), column + extra, g);
            Place(fields[block][i], cx, row(7 + 2 * block), column, g);
        }
}

void CVHPDlg::PlaceStep4(const RECT& box, int g, int u)
{
    const int x = box.left + 16;
    // One row for the navigation and the display set type, its caption before its list: over
    // its list, the caption took the row the property panel's last row of check boxes needed,
    // which the step's lower edge then cut at 1280 x 1024.
    const int y = box.top + 12;
    Place(kVPPrev, x, y, u / 2, g);
    Place(kVPNext, x + u / 2 + 4, y, u / 2, g);
    const int label = CheckWidth(kViewTypeLabel, 0);
    Place(kViewTypeLabel, x + u + 8, y, label, g);
    Place(kViewType, x + u + 12 + label, y, u, g);
    if (m_pVPWnd != nullptr && m_pVPWnd->GetSafeHwnd() != nullptr) {
        // The panel takes all that is left of the box inside its margins. The 16 pixels above it
        // hold the dotted line DrawStepGroup paints 10 pixels below the row.
        const int top = y + g + 16;
        m_pVPWnd->MoveWindow(x, top, std::max(0, box.right - 16 - x), std::max(0, box.bottom - 16 - top), TRUE);
    }
}

// Computes the boxes of the panel and the four steps from the client size and places everything in
// them. It has to run again whenever the size or m_fScale changes, since no position is kept apart
// from the windows themselves and m_previewRects.
int CVHPDlg::RecalcLayout()
{
    Trace(L"RecalcLayout Start");
    CRect client;
    GetClientRect(&client);
    // Never narrower or lower than the client of the smallest window the steps are laid out
    // in; on a smaller screen the window scrolls over the rest.
    CRect window;
    GetWindowRect(&window);
    // The difference between window and client includes scroll bars that are showing. They are
    // taken off below, so that the smallest layout size does not change when a scroll bar comes or
    // goes.
    int frameWidth = window.Width() - client.Width();
    int frameHeight = window.Height() - client.Height();
    if ((GetStyle() & WS_VSCROLL) != 0)
        frameWidth -= ::GetSystemMetrics(SM_CXVSCROLL);
    if ((GetStyle() & WS_HSCROLL) != 0)
        frameHeight -= ::GetSystemMetrics(SM_CYHSCROLL);
    client.right = client.left + std::max(static_cast<int>(client.Width()), kLayoutWidth - frameWidth);
    client.bottom = client.top + std::max(static_cast<int>(client.Height()), kLayoutHeight - frameHeight);
    const int width = client.Width();
    const int height = client.Height();
    const int g = static_cast<int>(25 * m_fScale);
    // A wide client gives the panel a third, a tall one a quarter. The column u is a fifth of it
    // after the margins: a width of 1280 over a height of 1024 gives panel 426 and u 78.
    const int panel = width > height ? width / 3 : width / 4;
    const int u = (panel - 32) / 5;
    for (const auto& combo : m_combos)
        if (combo->GetSafeHwnd() != nullptr) {
            // Index -1 sets the height of the closed combo's field and index 0 that of the entries
            // in its list.
            combo->SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), g - 6);
            combo->SendMessage(CB_SETITEMHEIGHT, 0, g - 7);
        }
    if (m_list.GetSafeHwnd() != nullptr)
        PlaceProtocolPanel(client, g, u, panel);
    const int x0 = client.left + panel + 4;
    const int area = width - panel - 12;
    const RECT step1{x0, client.top + 8, x0 + area, client.top + 8 + 5 * g + 20};
    // Step 2 gets 62 percent of the height the fixed rows leave, steps 3 and 4 the rest. With
    // height 1024 and g 25, h2 is 504, the lower boxes start at 677 and are 306 high, and they end
    // at 983, 8 pixels above the bottom row.
    const int h2 = static_cast<int>(0.62 * (height - 6 * g - 60));
    const RECT step2{x0, client.top + 5 * g + 36, x0 + area, client.top + 5 * g + 36 + h2};
    const int y34 = client.top + 5 * g + 48 + h2;
    const int h34 = height - 6 * g - h2 - 64;
    const RECT step3{x0, y34, x0 + area / 2 - 4, y34 + h34};
    const RECT step4{x0 + area / 2 + 4, y34, x0 + area, y34 + h34};
    const UINT boxes[] = {kStep1, kStep2, kStep3, kStep4};
    const RECT* rects[] = {&step1, &step2, &step3, &step4};
    // The boxes are hidden but must be moved all the same, because DrawStepGroup paints each step
    // at its box's rectangle.
    for (int i = 0; i < 4; ++i)
        Place(boxes[i], rects[i]->left, rects[i]->top, rects[i]->right - rects[i]->left,
              rects[i]->bottom - rects[i]->top);
    PlaceStep1(step1, g, u);
    PlaceStep2(step2, g, u);
    PlaceStep3(step3, g);
    PlaceStep4(step4, g, u);
    const int y = client.bottom - g - 8;
    int x = client.right - 6 * u - 36;
    const UINT row[] = {kImport, kExport, kApply, kSave, kCancel, kClose};
    for (int i = 0; i < 6; ++i) {
        Place(row[i], x, y, u, g);
        // The gap after Export is 8 and the others are 4, which sets the two file commands apart
        // from the rest.
        x += u + (i == 1 ? 8 : 4);
    }
    CalcPreviewRects(step2, area);
    // Previews follow their rectangles; a monitor of several screens spans them.
    const CString layout = GetSelectedMonitorLayout();
    size_t r = 0;
    for (int i = 0; i < GetMonitorWndCount() && r < m_previewRects.size(); ++i) {
        // Each character of the layout is the number of screens of one monitor; monitors beyond
        // the string count as one. For "21" the first preview reaches from the left of rectangle 0
        // to the right of rectangle 1, and the second takes rectangle 2.
        const int digit = i < layout.GetLength() ? layout[i] - L'0' : 1;
        RECT rect = m_previewRects[r];
        const size_t span = digit >= 2 ? static_cast<size_t>(digit) : 1;
        // If fewer rectangles are left than the monitor spans, the preview keeps the width of its
        // first one. The index then passes the end and the loop stops.
        if (r + span - 1 < m_previewRects.size())
            rect.right = m_previewRects[r + span - 1].right;
        r += span;
        if (CVHPMonitorWnd* wnd = GetMonitorWnd(i))
            if (wnd->GetSafeHwnd() != nullptr)
                wnd->MoveWindow(&rect, TRUE);
    }
    Invalidate(FALSE);
    Trace(L"RecalcLayout End");
    return 1;
}

// Paints the base dialog first, then the steps on top of it. The other way round, the base
// painting would cover the frames and captions.
void CVHPDlg::DrawDialog(CPaintDC* dc)
{
    CEXDialog::DrawDialog(dc);
    if (dc == nullptr)
        return;
    const UINT order[] = {kStep1, kStep2, kStep4, kStep3};
    for (UINT id : order)
        DrawStepGroup(Item(id), dc);
    // The property panel lies inside step 4, so it is asked to paint itself again after the step
    // under it has been drawn.
    if (m_pVPWnd != nullptr && m_pVPWnd->GetSafeHwnd() != nullptr)
        m_pVPWnd->Invalidate(FALSE);
}

// Loaded on every paint and released after it, as the frame is painted rarely.
void CVHPDlg::DrawStepFrame(CDC& dc, const CRect& rect)
{
    using vhpdlglayout::FramePiece;
    CBitmap topLeft, top, bottomLeft, bottom, left;
    vhpdlglayout::LoadPiece(topLeft, vhpdlglayout::kStepFrameTopLeft);
    vhpdlglayout::LoadPiece(top, vhpdlglayout::kStepFrameTop);
    vhpdlglayout::LoadPiece(bottomLeft, vhpdlglayout::kStepFrameBottomLeft);
    vhpdlglayout::LoadPiece(bottom, vhpdlglayout::kStepFrameBottom);
    vhpdlglayout::LoadPiece(left, vhpdlglayout::kStepFrameLeft);
    // These are the distances at which the pieces are laid out, while FramePiece draws each bitmap
    // at its own size. Replacing a bitmap by one of another size needs these numbers changed too,
    // or the pieces leave gaps or overlap.
    constexpr int kCorner = 10;
    constexpr int kEdge = 20;
    vhpdlglayout::Tile(rect.left + kCorner, rect.right - kCorner, kEdge, [&](int x) {
        FramePiece(dc, top, x, rect.top, false);
        FramePiece(dc, bottom, x, rect.bottom - kCorner, false);
    });
    vhpdlglayout::Tile(rect.top + kCorner, rect.bottom - kCorner, kEdge, [&](int y) {
        FramePiece(dc, left, rect.left, y, false);
        FramePiece(dc, left, rect.right - kCorner, y, true);
    });
    // Only left pieces exist as bitmaps; the right side is the same pieces mirrored. The corners
    // come after the edges so that they lie on top where the two meet.
    FramePiece(dc, topLeft, rect.left, rect.top, false);
    FramePiece(dc, topLeft, rect.right - kCorner, rect.top, true);
    FramePiece(dc, bottomLeft, rect.left, rect.bottom - kCorner, false);
    FramePiece(dc, bottomLeft, rect.right - kCorner, rect.bottom - kCorner, true);
}

// Paints one step from its hidden group box: the frame, the dotted separators that belong to this
// step and the caption. The separators are taken from the controls' present positions, so
// RecalcLayout must have placed those first.
void CVHPDlg::DrawStepGroup(CWnd* box, CDC* dc)
{
    if (box == nullptr || dc == nullptr || box->GetSafeHwnd() == nullptr)
        return;
    CRect rect;
    box->GetWindowRect(&rect);
    ScreenToClient(&rect);
    const float s = m_fScale;
    DrawStepFrame(*dc, rect);
    const int margin = static_cast<int>(10 * s);
    const UINT id = static_cast<UINT>(box->GetDlgCtrlID());
    if (id == kStep1) {
        const int mid = (rect.left + rect.right) / 2 + static_cast<int>(8 * s);
        vhpdlglayout::DottedLine(*dc, mid, rect.top + margin, mid, rect.bottom - margin, s, true);
    } else if (id == kStep2) {
        const int y = ItemRect(kImageSetLayoutLabel).top - 5;
        vhpdlglayout::DottedLine(*dc, rect.left + margin, y, rect.right - margin, y, s, false);
    } else if (id == kStep3) {
        for (UINT below : {kDSLayout, kDedicatedSolution, kSMModality}) {
            CComboBox* combo = Combo(below);
            CRect item(ItemRect(below));
            // For a combo the row height 25 * s, the same as g in RecalcLayout, is counted from
            // its top, so the line does not depend on the height the combo window reports.
            const int bottom = combo != nullptr ? item.top + static_cast<int>(25 * s) : item.bottom;
            vhpdlglayout::DottedLine(*dc, rect.left + margin, bottom + 10, rect.right - margin, bottom + 10, s, false);
        }
    } else if (id == kStep4) {
        const int y = ItemRect(kViewType).top + static_cast<int>(25 * s) + 10;
        vhpdlglayout::DottedLine(*dc, rect.left + margin, y, rect.right - margin, y, s, false);
    }
    CString caption;
    box->GetWindowText(caption);
    CFont* old = dc->SelectObject(GetFont());
    const CSize size = dc->GetTextExtent(caption);
    // The caption is centred on the box's top edge: with a text height of 16 it reaches from 8
    // above to 8 below it.
    CRect text(rect.left + 15, rect.top - size.cy / 2, rect.left + 15 + size.cx, rect.top - size.cy / 2 + size.cy);
    CRect back = text;
    back.InflateRect(5, 0);
    const COLORREF background = GetTheme() != nullptr ? GetTheme()->m_crBk : RGB(108, 111, 133);
    // Covers the frame behind the caption and 5 pixels to each side, so this has to follow
    // DrawStepFrame. The colour is the theme's background, or a fixed one while no theme is set.
    dc->FillSolidRect(&back, background);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(209, 211, 231));
    dc->DrawText(caption, &text, DT_LEFT | DT_SINGLELINE);
    dc->SelectObject(old);
}
