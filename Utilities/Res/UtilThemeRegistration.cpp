/*
 * Builds the control themes from constant tables of ids and registers them with a resource
 * manager. Each step creates a theme, fills it with colours, fonts and images looked up by id, and
 * passes it to Register, which settles who owns it. Look-ups happen while a theme is built, so the
 * resources must be registered beforehand, and so must any theme that another one points to, such
 * as the button theme inside the dialog theme. RegThemeToResMngr builds the full set through an
 * ordering helper, while the Corveth steps reuse the same rows and builders for a smaller one.
 */
#include "Res/UtilThemeRegistration.h"

#include "Wendril/EXButtonTheme.h"
#include "Wendril/EXComboBoxTheme.h"
#include "Wendril/EXDialogTheme.h"
#include "Wendril/EXEditTheme.h"
#include "Wendril/EXFrameWndTheme.h"
#include "Wendril/EXHeaderCtrlTheme.h"
#include "Wendril/EXListCtrlTheme.h"
#include "Wendril/EXMultiSliderCtrlTheme.h"
#include "Wendril/EXProgressCtrlTheme.h"
#include "Wendril/EXPropertyPageTheme.h"
#include "Wendril/EXPropertySheetExTheme.h"
#include "Wendril/EXPropertySheetTheme.h"
#include "Wendril/EXResMngr.h"
#include "Wendril/EXStaticTheme.h"
#include "Wendril/EXStatusBarTheme.h"
#include "Wendril/EXTabCtrlTheme.h"
#include "Wendril/RGrip.h"
#include "Wendril/ResClassCode.h"
#include "Wendril/ThemeElementIds.h"
#include "Wendril/ThemeRegistrationOrder.h"

#include <memory>

namespace utilthemes {

// Resource look-ups at build time; a missing entry gives null (black for a colour).
struct Lookup {
    // Held by reference, so a Lookup must not outlive its manager; the functions here create one
    // on the stack for a single call.
    CEXResMngr& res;
    COLORREF Color(UINT id) const { return res.GetColor(id); }
    // Id 0 stands for "no image" in the tables and gives null without asking the manager.
    IImage* Image(UINT id) const { return id ? res.GetImage(id) : nullptr; }
    CRFontSet* FontSet(UINT id) const { return id ? res.GetFontSet(id) : nullptr; }
    CRFont* Font(UINT id) const { return res.GetFont(id); }
    // Grips are fetched through the image look-up; the cast turns an image of another class into
    // null.
    CRGrip* Grip(UINT id) const { return dynamic_cast<CRGrip*>(res.GetImage(id)); }
    template <class Theme>
    Theme* ThemeOf(UINT id) const
    {
        // A theme of another class registered under the id gives null, just as a missing one does.
        return dynamic_cast<Theme*>(res.GetTheme(id));
    }
};

// Passes the theme to the manager. A result of zero or more means the manager has taken it, so the
// pointer is released; on a negative result the theme is deleted when this function returns. A
// caller must therefore not use a raw pointer it kept without first finding out which of the two
// happened.
template <class Theme>
void Register(CEXResMngr& res, UINT id, UINT kind, std::unique_ptr<Theme> theme)
{
    if (res.RegTheme(id, kind, theme.get(), 1) >= 0)
        theme.release();
}

// One button theme. A zero leaves the field as it was, which is the constructor's value in a new
// theme but the earlier theme's value in a copied one.
struct ButtonRow {
    UINT id;
    UINT light, dark, title, bk; // colour ids; 0 keeps the default
    UINT pushFonts, checkFonts;
    UINT pushBk, pushChecked, pushIndeterminate, checkMark;
};

// Rows built as a copy of the theme before them.
bool CopiesPrevious(UINT id)
{
    // Each of these depends on the row directly above it in kButtons: 901000012 starts from
    // 901000332, 901000022 from 901000012, and 901000032 from 901000022.
    return id == 901000012u || id == 901000022u || id == 901000032u;
}

// The order of the rows is part of the data because of the copies. 901000012 has 0 for
// pushIndeterminate, so it keeps whatever 901000332 holds there; a row put between the two would
// change its source.
const ButtonRow kButtons[] = {
    {901000400u, 0, 0, 0, 0, 0, 0, 501011010u, 0, 0, 0},
    {901000312u, 101003100u, 101002100u, 101001150u, 100001100u, 301000102u, 0, 0, 0, 0, 5300100u},
    {901000322u, 101003200u, 101002200u, 101001250u, 100001200u, 301000202u, 0, 0, 0, 0, 5300100u},
    {901000332u, 101003300u, 101002300u, 101001350u, 100001300u, 301000302u, 0, 0, 0, 0, 5300100u},
    {901000012u, 101003100u, 101002100u, 101001150u, 100001100u, 301000102u, 300000102u, 501001110u, 501001120u, 0,
     5030100u},
    {901000022u, 101003200u, 101002200u, 101001250u, 100001200u, 301000202u, 300000202u, 501001210u, 501001220u,
     501001240u, 5330100u},
    {901000032u, 101003300u, 101002300u, 101001350u, 100001300u, 301000302u, 300000302u, 501001310u, 501001320u,
     501001240u, 5660100u},
    {901000500u, 0, 0, 0, 0, 301000202u, 0, 501041120u, 0, 0, 0},
    {901000102u, 0, 0, 0, 100001300u, 301000202u, 0, 501001210u, 501001220u, 0, 5300100u},
    {901000201u, 0, 0, 0, 100001200u, 301020001u, 0, 501031011u, 0, 0, 0},
    {901000701u, 0, 0, 0, 100001200u, 301020001u, 0, 501061011u, 0, 0, 0},
    {901000600u, 0, 0, 0, 100001200u, 301000102u, 0, 501051120u, 501051110u, 0, 5300100u},
};

void ApplyButtonRow(const Lookup& at, const ButtonRow& row, CEXButtonTheme& t)
{
    // The light colour decides for all three: a row that names it must name dark and title as
    // well, and a row without it has those two ignored.
    if (row.light) {
        t.m_crLightLine = at.Color(row.light);
        t.m_crDarkLine = at.Color(row.dark);
        t.m_crGroupTitle = at.Color(row.title);
    }
    if (row.bk)
        t.m_crBk = at.Color(row.bk);
    if (row.pushFonts)
        t.m_pFontSetPush = at.FontSet(row.pushFonts);
    if (row.checkFonts)
        t.m_pFontSetCheck = at.FontSet(row.checkFonts);
    if (row.pushBk)
        t.m_pImagePushBk = at.Image(row.pushBk);
    if (row.pushChecked)
        t.m_pImagePushChecked = at.Image(row.pushChecked);
    if (row.pushIndeterminate)
        t.m_pImagePushIndeterminate = at.Image(row.pushIndeterminate);
    if (row.checkMark)
        t.m_pImageCheckMark = at.Image(row.checkMark);
    // Set for every row, so a copied theme does not carry other margins along.
    t.m_nMarginX = 0;
    t.m_nMarginY = 0;
}

// One combo box theme. Here a zero image id is not skipped: it stores null in the field, as
// arrowBk does in the last two rows of the table. The two colours are values and not ids.
struct ComboRow {
    UINT id;
    UINT fonts, body, arrow, arrowBk;
    int insetX, insetY; // -1 keeps the default
    COLORREF normal, disabled;
};

// Corveth takes its only combo box theme from the first row by position, so that row has to stay
// first.
const ComboRow kCombos[] = {
    {902000022u, 302000202u, 6303000u, 5303000u, 6303001u, -1, -1, RGB(219, 223, 242), RGB(175, 180, 202)},
    {902000032u, 302000302u, 6603000u, 5603000u, 6603001u, -1, -1, RGB(219, 223, 242), RGB(175, 180, 202)},
    {902000112u, 302010102u, 6003010u, 5003010u, 6003011u, -1, -1, RGB(108, 111, 133), RGB(108, 111, 133)},
    {902000122u, 302010202u, 6303010u, 5303010u, 6303011u, -1, -1, RGB(176, 182, 211), RGB(154, 159, 187)},
    {902000132u, 302010302u, 6603010u, 5603010u, 6603011u, -1, -1, RGB(176, 182, 211), RGB(154, 159, 187)},
    {902000201u, 302020001u, 6603010u, 5603010u, 6603011u, -1, -1, RGB(45, 46, 51), RGB(75, 77, 91)},
    {902000312u, 302030012u, 502031012u, 502033012u, 502032012u, -1, -1, RGB(60, 60, 80), RGB(84, 86, 107)},
    {902000322u, 302040022u, 502031022u, 502033022u, 502032022u, -1, -1, RGB(84, 86, 107), RGB(84, 86, 107)},
    {902000402u, 302050002u, 502041002u, 502043002u, 502042002u, -1, -1, RGB(45, 46, 51), RGB(75, 77, 91)},
    {902000592u, 302050002u, 502051002u, 502053002u, 0, 8, 4, RGB(50, 51, 65), RGB(65, 66, 83)},
    {902000692u, 302050002u, 502061002u, 502053002u, 0, 8, 4, RGB(50, 51, 65), RGB(65, 66, 83)},
};

void RegisterCombo(CEXResMngr& res, const ComboRow& row)
{
    const Lookup at{res};
    auto t = std::make_unique<CEXComboBoxTheme>();
    t->m_pFontSet = at.FontSet(row.fonts);
    t->m_pImageBk = at.Image(row.body);
    t->m_pImageArrow = at.Image(row.arrow);
    t->m_pImageArrowBk = at.Image(row.arrowBk);
    // insetX decides for both margins; insetY is read only when insetX is zero or more. The last
    // two rows set 8 and 4.
    if (row.insetX >= 0) {
        t->m_nMarginX = row.insetX;
        t->m_nMarginY = row.insetY;
    }
    // Only entries 0 and 3, the normal and the disabled state, are set; the other entries keep the
    // constructor's colours.
    t->m_crEditBk[0] = row.normal;
    t->m_crEditBk[3] = row.disabled;
    Register(res, row.id, RES_CLASS_COMBOBOX_THEME, std::move(t));
}

// One tab control theme. A stripBk of 0 leaves the strip image at its default, while the fonts and
// the other two images are always assigned, even when the look-up finds nothing.
struct TabRow {
    UINT id;
    UINT font, selectedFont, stripBk, frame;
    int overlap; // -1 keeps the default
    UINT tab;
};

// Corveth's step picks these rows by index, so moving one or inserting another changes which
// themes it registers and in what order.
const TabRow kTabs[] = {
    {914000101u, 214010211u, 214010111u, 514011000u, 514012000u, 3, 514013000u},
    {914000021u, 214002211u, 214001211u, 0, 6302001u, -1, 6302002u},
    {914000022u, 214002212u, 214001212u, 0, 6302001u, -1, 6302002u},
};

void RegisterTab(CEXResMngr& res, const TabRow& row)
{
    const Lookup at{res};
    auto t = std::make_unique<CEXTabCtrlTheme>();
    t->m_pFontNormal = at.Font(row.font);
    t->m_pFontSelected = at.Font(row.selectedFont);
    if (row.stripBk)
        t->m_pImageBk = at.Image(row.stripBk);
    t->m_pImageFrame = at.Image(row.frame);
    // Zero would be a valid overlap, so only a negative number means "keep the default".
    if (row.overlap >= 0)
        t->m_nTabExtension = row.overlap;
    t->m_pImageTab = at.Image(row.tab);
    Register(res, row.id, RES_CLASS_TABCTRL_THEME, std::move(t));
}

// Shared by the full set and Corveth, so a change here reaches both. The resources have to be
// registered already, since a missing image or font set is stored as null.
void RegisterFrameThemes(CEXResMngr& res)
{
    const Lookup at{res};
    // Only images and the title font set are assigned; the border, caption and button sizes stay
    // as the constructor set them.
    auto main = std::make_unique<CEXFrameWndTheme>();
    main->m_pImageFrame = at.Image(themeid::kImageFrame);
    main->m_pImageCaption = at.Image(themeid::kImageCaption);
    main->m_pImageSysButton = at.Image(themeid::kImageCaptionButtons);
    main->m_pImageIcon = at.Image(themeid::kImageIcon);
    main->m_pFontSetTitle = at.FontSet(themeid::kFontSetButtonLight);
    Register(res, themeid::kFrameWnd, RES_CLASS_FRAMEWND_THEME, std::move(main));

    // A frame without a caption; Corveth has no image for it, so it stays empty there.
    auto bare = std::make_unique<CEXFrameWndTheme>();
    bare->m_pImageFrame = at.Image(themeid::kImageCaptionlessFrame);
    // The sizes are given here because this theme differs from the main one in them: a border of
    // 7, and no height or button spacing for a caption.
    bare->m_nBorderWidth = 7;
    bare->m_nCaptionHeight = 0;
    bare->m_nSysButtonGap = 0;
    bare->m_nSysButtonRightMargin = 0;
    Register(res, themeid::kFrameWndAlternate, RES_CLASS_FRAMEWND_THEME, std::move(bare));
}

// One edit theme. text and fill are colour ids and font is a font id, while frame is a plain
// thickness. Despite its name, fill colours the border; the background colours are fixed in the
// registering loop.
struct EditRow {
    UINT id;
    UINT text, fill, font;
    int frame;
};

// Three fonts for each of three colour pairs. The very first row has a frame of 2, the others 3.
const EditRow kEdits[] = {
    {904000011u, 104001110u, 100001100u, 204000111u, 2}, {904000012u, 104001110u, 100001100u, 204000112u, 3},
    {904000013u, 104001110u, 100001100u, 204000113u, 3}, {904000021u, 104001210u, 100001200u, 204000211u, 3},
    {904000022u, 104001210u, 100001200u, 204000212u, 3}, {904000023u, 104001210u, 100001200u, 204000213u, 3},
    {904000031u, 104001310u, 100001300u, 204000311u, 3}, {904000032u, 104001310u, 100001300u, 204000312u, 3},
    {904000033u, 104001310u, 100001300u, 204000313u, 3},
};

// One list theme, as five colour ids; its font, check box image and header theme are the same for
// every row.
struct ListRow {
    UINT id;
    UINT grid, text, bk, selText, selBk;
};

// The third row uses 100001200 for both grid and background, so its grid lines have the colour of
// the background.
const ListRow kLists[] = {
    {907000022u, 107002202u, 107003202u, 107005202u, 107004202u, 107006202u},
    {907000122u, 107012202u, 107013202u, 107015202u, 107014202u, 107016202u},
    {907000222u, 100001200u, 107013202u, 100001200u, 107014202u, 107016202u},
};

// One slider theme. The places in colours and grips carry the meaning: RegisterSlider assigns them
// by position, so both must be filled in the order used there.
struct SliderRow {
    UINT id;
    UINT bk;
    int side, top;
    UINT colours[6]; // colours 1 to 6; 0 keeps the default
    UINT labelHeight, labelGap, channelHeight;
    UINT grips[4];
};

// The empty braces in the first row make all six colours zero, so that theme keeps the
// constructor's label colours.
const SliderRow kSliders[] = {
    {915000022u, 100001200u, 10, 2, {}, 9, 1, 10, {515002010u, 515003010u, 515004010u, 515005010u}},
    {915000231u,
     100001200u,
     10,
     0,
     {115007200u, 100001200u, 100001200u, 115004200u, 100001200u, 115003200u},
     10,
     0,
     10,
     {515012010u, 515013010u, 515014010u, 515015010u}},
    {915000131u,
     100001300u,
     10,
     0,
     {115017200u, 100001300u, 100001300u, 115014200u, 100001300u, 115013200u},
     9,
     2,
     10,
     {515002010u, 515003010u, 515004010u, 515005010u}},
};

void RegisterSlider(CEXResMngr& res, const SliderRow& row)
{
    const Lookup at{res};
    auto t = std::make_unique<CEXMultiSliderCtrlTheme>();
    t->m_crBk = at.Color(row.bk);
    t->m_nSideMargin = row.side;
    t->m_nTopMargin = row.top;
    // This font is looked up by name, unlike the rest of the row. Named fonts are registered only
    // with the full selection.
    t->m_pFontLabel = res.GetFont(CString(L"RES_FONT_BASIC_TAB"));
    // Ties each place in the row to a field: in 915000231 the fourth colour, 115004200, becomes
    // m_crCurLabelText. Reordering this list would recolour every slider without any error.
    COLORREF* colours[6] = {&t->m_crLabelText,    &t->m_crLabelFill,    &t->m_crLabelBorder,
                            &t->m_crCurLabelText, &t->m_crCurLabelFill, &t->m_crCurLabelBorder};
    for (int i = 0; i < 6; ++i)
        if (row.colours[i])
            *colours[i] = at.Color(row.colours[i]);
    t->m_nLabelHeight = row.labelHeight;
    t->m_nLabelGap = row.labelGap;
    t->m_pImageChannel = at.Image(themeid::kImageSliderChannel);
    t->m_nChannelHeight = row.channelHeight;
    // In the order start, end, selection and indicator. An id that is missing or names something
    // other than a grip leaves null here.
    t->m_pGripStart = at.Grip(row.grips[0]);
    t->m_pGripEnd = at.Grip(row.grips[1]);
    t->m_pGripSel = at.Grip(row.grips[2]);
    t->m_pGripIndicator = at.Grip(row.grips[3]);
    Register(res, row.id, RES_CLASS_MULTISLIDERCTRL_THEME, std::move(t));
}

} // namespace utilthemes

void CUtilThemeRegistration::RegThemeToResMngr(CEXResMngr* resMngr)
{
    if (resMngr == nullptr)
        return;
    // The helper calls the registration steps on this object, so their sequence is kept there and
    // not in this class.
    CUtilThemeRegistration registrar;
    wendril::RegisterThemesInOrder(registrar, resMngr);
}

void CUtilThemeRegistration::RegTheme4ListCtrlToResMngr(CEXResMngr* resMngr)
{
    using namespace utilthemes;
    if (resMngr == nullptr)
        return;
    const Lookup at{*resMngr};
    auto header = std::make_unique<CEXHeaderCtrlTheme>();
    // The space after the last column gets the same image as the columns themselves.
    header->m_pImageTrailing = at.Image(themeid::kImageHeaderColumn);
    header->m_pImageColumn = at.Image(themeid::kImageHeaderColumn);
    header->m_pFontSet = at.FontSet(themeid::kFontSetButton);
    header->m_pImageSortMark = at.Image(themeid::kImageHeaderSortMark);
    // Registered before the loop because each list theme fetches the header by its id while it is
    // being built.
    Register(*resMngr, themeid::kListHeader, RES_CLASS_HEADERCTRL_THEME, std::move(header));
    for (const ListRow& row : kLists) {
        auto t = std::make_unique<CEXListCtrlTheme>();
        t->m_pHeaderTheme = resMngr->GetTheme(themeid::kListHeader);
        t->m_pFont = at.Font(themeid::kFontList);
        t->m_crGridLine = at.Color(row.grid);
        t->m_pImageCheckBox = at.Image(themeid::kImageCheckMarks);
        t->m_crText = at.Color(row.text);
        t->m_crBk = at.Color(row.bk);
        t->m_crSelText = at.Color(row.selText);
        t->m_crSelBk = at.Color(row.selBk);
        Register(*resMngr, row.id, RES_CLASS_LISTCTRL_THEME, std::move(t));
    }
}

void CUtilThemeRegistration::RegTheme4TabCtrlToResMngr(CEXResMngr* resMngr)
{
    if (resMngr == nullptr)
        return;
    for (const utilthemes::TabRow& row : utilthemes::kTabs)
        utilthemes::RegisterTab(*resMngr, row);
}

void CUtilThemeRegistration::RegTheme4ButtonToResMngr(CEXResMngr* resMngr)
{
    using namespace utilthemes;
    if (resMngr == nullptr)
        return;
    const Lookup at{*resMngr};
    CEXButtonTheme* previous = nullptr;
    for (const ButtonRow& row : kButtons) {
        // A copying row falls back to a default theme when there is no previous one to copy.
        auto t = CopiesPrevious(row.id) && previous ? std::make_unique<CEXButtonTheme>(*previous)
                                                    : std::make_unique<CEXButtonTheme>();
        ApplyButtonRow(at, row, *t);
        // Noted before the move empties t; after Register the pointer is good only if the manager
        // kept the theme.
        CEXButtonTheme* const built = t.get();
        Register(*resMngr, row.id, RES_CLASS_BUTTON_THEME, std::move(t));
        // Asking the manager for the id shows whether it holds this very object. If the theme was
        // refused it no longer exists, so previous becomes null and the next copying row starts
        // from defaults.
        previous = at.ThemeOf<CEXButtonTheme>(row.id) == built ? built : nullptr;
    }
}

void CUtilThemeRegistration::RegTheme4ComboBoxToResMngr(CEXResMngr* resMngr)
{
    if (resMngr == nullptr)
        return;
    for (const utilthemes::ComboRow& row : utilthemes::kCombos)
        utilthemes::RegisterCombo(*resMngr, row);
}

void CUtilThemeRegistration::RegTheme4StaticToResMngr(CEXResMngr* resMngr)
{
    if (resMngr == nullptr)
        return;
    // Paired by position with kIds: entry 3 gives font set 300000201 to theme 912000021. Both
    // arrays and the loop's limit of 9 have to change together.
    static const UINT kSets[] = {300000101u, 300000102u, 300000103u, 300000201u, 300000202u,
                                 300000203u, 300000301u, 300000302u, 300000303u};
    static const UINT kIds[] = {912000011u, 912000012u, 912000013u, 912000021u, 912000022u,
                                912000023u, 912000031u, 912000032u, 912000033u};
    for (int i = 0; i < 9; ++i) {
        auto t = std::make_unique<CEXStaticTheme>();
        t->m_pFontSet = resMngr->GetFontSet(kSets[i]);
        utilthemes::Register(*resMngr, kIds[i], RES_CLASS_STATIC_THEME, std::move(t));
    }
}

void CUtilThemeRegistration::ResTheme4MSliderCtrlToResMngr(CEXResMngr* resMngr)
{
    if (resMngr == nullptr)
        return;
    // The grips and the channel image must be in the manager by now, since a failed look-up only
    // leaves a null in the theme.
    for (const utilthemes::SliderRow& row : utilthemes::kSliders)
        utilthemes::RegisterSlider(*resMngr, row);
}

void CUtilThemeRegistration::RegTheme4DialogToResMngr(CEXResMngr* resMngr)
{
    using namespace utilthemes;
    if (resMngr == nullptr)
        return;
    const Lookup at{*resMngr};
    auto t = std::make_unique<CEXDialogTheme>();
    t->m_pImageFrame = at.Image(themeid::kImageFrame);
    t->m_pImageCaption = at.Image(themeid::kImageCaption);
    t->m_pImageSysButton = at.Image(themeid::kImageCaptionButtons);
    t->m_pImageIcon = at.Image(themeid::kImageIcon);
    t->m_crBk = at.Color(themeid::kColourPageBackground);
    t->m_pFontSetTitle = at.FontSet(themeid::kFontSetButtonLight);
    // Both themes must be registered before this step; otherwise the dialog theme is still built
    // and registered, but with null in these fields.
    t->m_pStaticTheme = at.ThemeOf<CEXStaticTheme>(themeid::kStatic);
    t->m_pButtonTheme = at.ThemeOf<CEXButtonTheme>(themeid::kButton);
    Register(*resMngr, themeid::kDialog, RES_CLASS_DIALOG_THEME, std::move(t));
}

void CUtilThemeRegistration::RegTheme4PropertySheetToResMngr(CEXResMngr* resMngr)
{
    using namespace utilthemes;
    if (resMngr == nullptr)
        return;
    const Lookup at{*resMngr};
    auto sheet = std::make_unique<CEXPropertySheetTheme>();
    // The sheet refers to the registered dialog, tab and button themes and makes none of its own,
    // so those three steps have to come first.
    sheet->m_pDialogTheme = at.ThemeOf<CEXDialogTheme>(themeid::kDialog);
    sheet->m_pTabTheme = at.ThemeOf<CEXTabCtrlTheme>(themeid::kTab);
    sheet->m_pButtonTheme = at.ThemeOf<CEXButtonTheme>(themeid::kButton);
    Register(*resMngr, themeid::kPropertySheet, RES_CLASS_PROPERTYSHEET_THEME, std::move(sheet));
    auto listed = std::make_unique<CEXPropertySheetExTheme>();
    listed->m_pDialogTheme = at.ThemeOf<CEXDialogTheme>(themeid::kDialog);
    listed->m_pTabTheme = at.ThemeOf<CEXTabCtrlTheme>(themeid::kTab);
    listed->m_pButtonTheme = at.ThemeOf<CEXButtonTheme>(themeid::kButton);
    // Only this kind of sheet needs a list theme as well, so the list step must also run before
    // this one.
    listed->m_pPageListTheme = at.ThemeOf<CEXListCtrlTheme>(themeid::kListWhite);
    Register(*resMngr, themeid::kListedPropertySheet, RES_CLASS_PROPERTYSHEETEX_THEME, std::move(listed));
}

void CUtilThemeRegistration::RegTheme4PropertyPageToResMngr(CEXResMngr* resMngr)
{
    if (resMngr == nullptr)
        return;
    auto t = std::make_unique<CEXPropertyPageTheme>();
    // Taken as GetTheme returns them, without the class check that ThemeOf makes for the dialog
    // and sheet themes.
    t->m_pStaticTheme = resMngr->GetTheme(themeid::kStatic);
    t->m_pButtonTheme = resMngr->GetTheme(themeid::kButton);
    utilthemes::Register(*resMngr, themeid::kPropertyPage, RES_CLASS_PROPERTYPAGE_THEME, std::move(t));
}

void CUtilThemeRegistration::RegTheme4ProgressCtrlToResMngr(CEXResMngr* resMngr)
{
    using namespace utilthemes;
    if (resMngr == nullptr)
        return;
    const Lookup at{*resMngr};
    auto plain = std::make_unique<CEXProgressCtrlTheme>();
    plain->m_pImageChannelH = at.Image(themeid::kImageProgressChannelH);
    plain->m_pImageChannelV = at.Image(themeid::kImageProgressChannelV);
    plain->m_pImageBarH = at.Image(themeid::kImageProgressBarH);
    plain->m_pImageBarV = at.Image(themeid::kImageProgressBarV);
    plain->m_bFixThickness = 1;
    Register(*resMngr, themeid::kProgress, RES_CLASS_PROGRESSCTRL_THEME, std::move(plain));
    // The slim bar has its own four images and an inset of 1 both ways; the plain one keeps the
    // constructor's insets.
    auto slim = std::make_unique<CEXProgressCtrlTheme>();
    slim->m_pImageChannelH = at.Image(themeid::kImageSlimProgressChannelH);
    slim->m_pImageChannelV = at.Image(themeid::kImageSlimProgressChannelV);
    slim->m_pImageBarH = at.Image(themeid::kImageSlimProgressBarH);
    slim->m_pImageBarV = at.Image(themeid::kImageSlimProgressBarV);
    slim->m_bFixThickness = 1;
    slim->m_nInsetX = 1;
    slim->m_nInsetY = 1;
    Register(*resMngr, themeid::kProgressSlim, RES_CLASS_PROGRESSCTRL_THEME, std::move(slim));
}

void CUtilThemeRegistration::RegTheme4StatusBarToResMngr(CEXResMngr* resMngr)
{
    if (resMngr == nullptr)
        return;
    auto t = std::make_unique<CEXStatusBarTheme>();
    // Bar and panes share one fixed colour that does not come from the colour table, so changing a
    // registered colour leaves the status bar as it is.
    t->m_crBk = RGB(25, 26, 37);
    t->m_crPane = RGB(25, 26, 37);
    t->m_pFont = resMngr->GetFont(themeid::kFontStatusBar);
    utilthemes::Register(*resMngr, themeid::kStatusBar, RES_CLASS_STATUSBAR_THEME, std::move(t));
}

void CUtilThemeRegistration::RegTheme4FrameWndToResMngr(CEXResMngr* resMngr)
{
    if (resMngr != nullptr)
        utilthemes::RegisterFrameThemes(*resMngr);
}

void CUtilThemeRegistration::RegTheme4EditToResMngr(CEXResMngr* resMngr)
{
    using namespace utilthemes;
    if (resMngr == nullptr)
        return;
    const Lookup at{*resMngr};
    for (const EditRow& row : kEdits) {
        auto t = std::make_unique<CEXEditTheme>();
        t->m_crText = at.Color(row.text);
        // Fixed values, equal to the normal and disabled backgrounds of the first two rows in
        // kCombos; a change to one table does not carry over to the other.
        t->m_crBk = RGB(219, 223, 242);
        t->m_crReadOnlyBk = RGB(175, 180, 202);
        t->m_crBorder = at.Color(row.fill);
        t->m_pFont = at.Font(row.font);
        t->m_pImageBorder = at.Image(themeid::kImageFieldFace);
        // The same thickness serves both directions, so a frame of 3 gives a border width and
        // height of 3.
        t->m_nBorderWidth = row.frame;
        t->m_nBorderHeight = row.frame;
        Register(*resMngr, row.id, RES_CLASS_EDIT_THEME, std::move(t));
    }
}

void CUtilThemeRegistration::RegCorvethTabCtrlToResMngr(CEXResMngr* resMngr)
{
    using namespace utilthemes;
    if (resMngr == nullptr)
        return;
    // Corveth's order: 914000021, 914000101, 914000022.
    RegisterTab(*resMngr, kTabs[1]);
    // Goes by table position: index 1 came first, and index 2 ends the sequence.
    RegisterTab(*resMngr, kTabs[0]);
    RegisterTab(*resMngr, kTabs[2]);
}

void CUtilThemeRegistration::RegCorvethButtonToResMngr(CEXResMngr* resMngr)
{
    using namespace utilthemes;
    if (resMngr == nullptr)
        return;
    const Lookup at{*resMngr};
    for (const ButtonRow& row : kButtons) {
        if (row.id != 901000022u)
            continue;
        // Starts from a default theme although the full set copies this row from 901000012, which
        // Corveth does not register. The row has no zero entry, so every field that ApplyButtonRow
        // handles is still set from it.
        auto t = std::make_unique<CEXButtonTheme>();
        ApplyButtonRow(at, row, *t);
        Register(*resMngr, row.id, RES_CLASS_BUTTON_THEME, std::move(t));
    }
}

void CUtilThemeRegistration::RegCorvethComboBoxToResMngr(CEXResMngr* resMngr)
{
    // Index 0 is 902000022, the only combo box theme Corveth registers.
    if (resMngr != nullptr)
        utilthemes::RegisterCombo(*resMngr, utilthemes::kCombos[0]);
}

void CUtilThemeRegistration::RegCorvethFrameWndToResMngr(CEXResMngr* resMngr)
{
    // Registers both frame themes, exactly as the step for the full set does.
    if (resMngr != nullptr)
        utilthemes::RegisterFrameThemes(*resMngr);
}
