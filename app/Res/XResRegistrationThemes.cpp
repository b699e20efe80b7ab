// The themes of the resource registration, one step per control kind, in registration order.
// Members are set from elements and themes registered before them.
#include "Res/XResRegistration.h"

#include "Res/ResTables.h"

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
#include "Wendril/EXScrollBarTheme.h"
#include "Wendril/EXStaticTheme.h"
#include "Wendril/EXStatusBarTheme.h"
#include "Wendril/EXTabCtrlTheme.h"
#include "Wendril/ResClassCode.h"
#include "Wendril/RGrip.h"
#include "Wendril/ThemeElementIds.h"
#include "Wendril/ThemeRegistrationOrder.h"

namespace xresregistrationthemes {

// Look-ups of registered elements: null (colour 0) for an id nobody registered.
class Elements {
public:
    explicit Elements(CEXResMngr& resMngr) : m_res(resMngr) {}
    IImage* Image(UINT id) const { return m_res.GetImage(id); }
    // Grips are looked up among the images. The result is null both when the id is unknown and
    // when the image behind it is not a grip.
    CRGrip* Grip(UINT id) const { return dynamic_cast<CRGrip*>(m_res.GetImage(id)); }
    CRFont* Font(UINT id) const { return m_res.GetFont(id); }
    CRFont* Font(const wchar_t* name) const { return m_res.GetFont(CString(name)); }
    CRFontSet* FontSet(UINT id) const { return m_res.GetFontSet(id); }
    COLORREF Color(UINT id) const { return m_res.GetColor(id); }
    template <class Theme>
    Theme* Get(UINT id) const
    {
        // Asking for a registered theme under the wrong type gives null, just like asking for an
        // unknown id.
        return dynamic_cast<Theme*>(m_res.GetTheme(id));
    }
    // Fitted to the manager's zoom as it is registered; the manager keeps the theme.
    void Register(UINT id, UINT key, ITheme* theme) const { m_res.RegTheme(id, key, theme, 1); }

private:
    // Held by reference, so an Elements object must not outlive its manager. The steps below
    // create one on the stack for the length of a call.
    CEXResMngr& m_res;
};

COLORREF Rgb(DWORD rgb)
{
    return restables::FromRgb(rgb);
}

// Like the other builders here, this returns a new object that nobody owns yet; the caller has to
// pass it to Register, after which the manager keeps it. The area after the last column uses the
// same picture as the columns.
CEXHeaderCtrlTheme* Header(const Elements& e, UINT fontSet)
{
    auto* theme = new CEXHeaderCtrlTheme();
    theme->m_pImageTrailing = e.Image(themeid::kImageHeaderColumn);
    theme->m_pImageColumn = e.Image(themeid::kImageHeaderColumn);
    theme->m_pFontSet = e.FontSet(fontSet);
    theme->m_pImageSortMark = e.Image(themeid::kImageHeaderSortMark);
    return theme;
}

// The list themes differ in their colour group.
CEXListCtrlTheme* ListCtrl(const Elements& e, UINT colours)
{
    // The header and scroll bar themes must already be registered, or these two pointers stay
    // null. Every list gets kListHeader, whatever its colour group.
    auto* theme = new CEXListCtrlTheme();
    theme->m_pHeaderTheme = e.Get<CEXHeaderCtrlTheme>(themeid::kListHeader);
    theme->m_pScrollBarTheme = e.Get<CEXScrollBarTheme>(themeid::kScrollBar);
    theme->m_pFont = e.Font(themeid::kFontList);
    // A colour group is a base id with fixed offsets: 2000 for the grid lines, 3000 for the text,
    // 4000 for the selection, 5000 for the background and 6000 for selected text without focus. A
    // new group needs all five, since an id that is not registered reads as colour 0.
    theme->m_crGridLine = e.Color(colours + 2000);
    theme->m_pImageCheckBox = e.Image(themeid::kImageCheckMarks);
    theme->m_crText = e.Color(colours + 3000);
    theme->m_crBk = e.Color(colours + 5000);
    theme->m_crSelBk = e.Color(colours + 4000);
    theme->m_crSelTextNoFocus = e.Color(colours + 6000);
    return theme;
}

// The strip background and the tab extension are left as the constructor sets them; the one theme
// that needs them sets them itself before registering.
CEXTabCtrlTheme* Tab(const Elements& e, UINT normal, UINT selected)
{
    auto* theme = new CEXTabCtrlTheme();
    theme->m_pFontNormal = e.Font(normal);
    theme->m_pFontSelected = e.Font(selected);
    theme->m_pImageFrame = e.Image(themeid::kImageTabFrame);
    theme->m_pImageTab = e.Image(themeid::kImageTab);
    return theme;
}

// Colours and fonts of a button by its shade (1 light, 2 middle, 3 dark).
void ButtonShade(const Elements& e, CEXButtonTheme& theme, UINT shade)
{
    // Shade 2 reads the colours 101003200, 101002200, 101001250 and 100001200 and the font set
    // 301000202. The group title's id is also the state 5 text colour of the font group for that
    // shade, so changing that colour changes both.
    theme.m_crLightLine = e.Color(101003000 + shade * 100);
    theme.m_crDarkLine = e.Color(101002000 + shade * 100);
    theme.m_crGroupTitle = e.Color(101001050 + shade * 100);
    theme.m_crBk = e.Color(100001000 + shade * 100);
    theme.m_pFontSetPush = e.FontSet(301000002 + shade * 100);
}

// Builds a button from its shade and one picture. Despite its name, pushImage becomes the check
// mark; the push backgrounds and the check font set stay as the constructor leaves them.
CEXButtonTheme* Button(const Elements& e, UINT shade, UINT pushImage)
{
    auto* theme = new CEXButtonTheme();
    ButtonShade(e, *theme, shade);
    theme->m_pImageCheckMark = e.Image(pushImage);
    theme->m_nMarginX = 0;
    theme->m_nMarginY = 0;
    return theme;
}

// The pictures are the same for all boxes built here, and only the font set varies.
CEXComboBoxTheme* ComboBox(const Elements& e, UINT fontSet)
{
    auto* theme = new CEXComboBoxTheme();
    theme->m_pFontSet = e.FontSet(fontSet);
    theme->m_pImageBk = e.Image(themeid::kImageFieldFace);
    theme->m_pImageArrow = e.Image(themeid::kImageComboArrow);
    theme->m_pImageArrowBk = e.Image(themeid::kImageComboArrowFace);
    // Only entries 0 and 3 are set; the others keep what the constructor gave them. The two
    // colours equal the normal and read-only backgrounds in Edit, so change them together if boxes
    // and edits are to keep matching.
    theme->m_crEditBk[0] = Rgb(0xDBDFF2);
    theme->m_crEditBk[3] = Rgb(0xAFB4CA);
    return theme;
}

// The panes' bar draws its boxes' light texts on a dark face of their own; on the light face
// of the other boxes they read as disabled.
void PaneBarFace(const Elements& e, CEXComboBoxTheme& theme)
{
    // Replaces the three pictures and two colours that ComboBox has just set, so it has to run
    // after it and before the theme is registered. The font set is left alone.
    theme.m_pImageBk = e.Image(themeid::kImagePaneBarComboFace);
    theme.m_pImageArrow = e.Image(themeid::kImagePaneBarComboArrow);
    theme.m_pImageArrowBk = e.Image(themeid::kImagePaneBarComboArrowFace);
    theme.m_crEditBk[0] = Rgb(0x2D2E33);
    theme.m_crEditBk[3] = Rgb(0x4B4D5B);
}

CEXMultiSliderCtrlTheme* MultiSlider(const Elements& e, UINT firstGrip)
{
    auto* theme = new CEXMultiSliderCtrlTheme();
    theme->m_crBk = e.Color(themeid::kColourPageBackground);
    // Margins, heights and gaps are written for zoom 1, because registering the theme fits it to
    // the manager's zoom. Scaling them here as well would apply the zoom twice.
    theme->m_nSideMargin = 10;
    theme->m_nTopMargin = 2;
    theme->m_pFontLabel = e.Font(L"RES_FONT_BASIC_TAB");
    theme->m_nLabelHeight = 9;
    theme->m_nLabelGap = 1;
    theme->m_pImageChannel = e.Image(themeid::kImageSliderChannel);
    theme->m_nChannelHeight = 10;
    // The four grips lie 1000 apart, in the order start, end, selection, indicator. The grip table
    // is spaced that way: 515002010, 515003010, 515004010 and 515005010, and again from 515012010.
    theme->m_pGripStart = e.Grip(firstGrip);
    theme->m_pGripEnd = e.Grip(firstGrip + 1000);
    theme->m_pGripSel = e.Grip(firstGrip + 2000);
    theme->m_pGripIndicator = e.Grip(firstGrip + 3000);
    return theme;
}

// Expects four consecutive image ids: horizontal bar, vertical bar, horizontal channel, vertical
// channel. The caller passes the id of the horizontal bar.
CEXProgressCtrlTheme* Progress(const Elements& e, UINT images)
{
    auto* theme = new CEXProgressCtrlTheme();
    theme->m_pImageChannelH = e.Image(images + 2);
    theme->m_pImageChannelV = e.Image(images + 3);
    theme->m_pImageBarH = e.Image(images);
    theme->m_pImageBarV = e.Image(images + 1);
    theme->m_bFixThickness = 1;
    return theme;
}

// Each argument is the first of two neighbouring ids: the caption and then the frame, the icon and
// then the caption buttons. The picture at frameImages itself is therefore the caption, not the
// frame.
CEXFrameWndTheme* FrameWnd(const Elements& e, UINT frameImages, UINT buttonImages)
{
    auto* theme = new CEXFrameWndTheme();
    theme->m_pImageFrame = e.Image(frameImages + 1);
    theme->m_pImageCaption = e.Image(frameImages);
    theme->m_pImageSysButton = e.Image(buttonImages + 1);
    theme->m_pImageIcon = e.Image(buttonImages);
    theme->m_pFontSetTitle = e.FontSet(themeid::kFontSetButtonLight);
    return theme;
}

// Edit themes 9040000XY take the edit font of group X and size digit Y.
CEXEditTheme* Edit(const Elements& e, UINT id)
{
    auto* theme = new CEXEditTheme();
    theme->m_crText = e.Color(themeid::kColourEditText);
    theme->m_crBk = Rgb(0xDBDFF2);
    theme->m_crReadOnlyBk = Rgb(0xAFB4CA);
    theme->m_crBorder = e.Color(themeid::kColourPageBackground);
    // The tens digit of the theme id picks the font group and the last digit the size, always at
    // state 1. Theme 904000023 takes font 204000213, which is group 2040002 with 9 points at zoom
    // 1.
    theme->m_pFont = e.Font(204000010 + (id / 10 % 10) * 100 + id % 10);
    theme->m_pImageBorder = e.Image(themeid::kImageFieldFace);
    theme->m_nBorderWidth = 3;
    theme->m_nBorderHeight = 3;
    return theme;
}

} // namespace xresregistrationthemes

// The order of the steps is set by RegisterThemesInOrder and not by this class. It matters because
// some steps look up themes that others register: the property sheet needs the dialog, tab, button
// and list themes, and the dialog needs the static and button themes.
int CXResRegistration::RegThemeToResMngr(CEXResMngr* resMngr)
{
    if (resMngr == nullptr)
        return 0;
    wendril::RegisterThemesInOrder(*this, resMngr);
    return 1;
}

// Headers and scroll bar are registered before the lists, since ListCtrl fetches both from the
// manager while it builds a theme.
int CXResRegistration::RegTheme4ListCtrlToResMngr(CEXResMngr* resMngr)
{
    using namespace xresregistrationthemes;
    if (resMngr == nullptr)
        return 0;
    const Elements e(*resMngr);
    e.Register(themeid::kListHeader, RES_CLASS_HEADERCTRL_THEME, Header(e, themeid::kFontSetButton));
    e.Register(themeid::kListHeaderDark, RES_CLASS_HEADERCTRL_THEME, Header(e, themeid::kFontSetButtonDark));
    auto* scrollBar = new CEXScrollBarTheme();
    // Members and ids are paired by position, so the two arrays must keep the same order and
    // length, and the loop's 8 must follow them. In each pair the vertical part comes first and
    // its id is 1000 above the horizontal one.
    IImage** images[] = {&scrollBar->m_pImageChannelV, &scrollBar->m_pImageChannelH, &scrollBar->m_pImageButtonV,
                         &scrollBar->m_pImageButtonH,  &scrollBar->m_pImageThumbV,   &scrollBar->m_pImageThumbH,
                         &scrollBar->m_pImageGripV,    &scrollBar->m_pImageGripH};
    const UINT ids[] = {519002200, 519001200, 519004200, 519003200, 519006200, 519005200, 519008200, 519007200};
    for (int i = 0; i < 8; ++i)
        *images[i] = e.Image(ids[i]);
    e.Register(themeid::kScrollBar, RES_CLASS_SCROLLBAR_THEME, scrollBar);
    e.Register(themeid::kList, RES_CLASS_LISTCTRL_THEME, ListCtrl(e, themeid::kColourGroupList));
    e.Register(themeid::kListWhite, RES_CLASS_LISTCTRL_THEME, ListCtrl(e, themeid::kColourGroupListWhite));
    // kListExam is built exactly like kList, and kListWhiteRows like kListWhite. Each id still
    // gets an object of its own, because the manager keeps the one it is handed.
    e.Register(themeid::kListExam, RES_CLASS_LISTCTRL_THEME, ListCtrl(e, themeid::kColourGroupList));
    e.Register(themeid::kListWhiteRows, RES_CLASS_LISTCTRL_THEME, ListCtrl(e, themeid::kColourGroupListWhite));
    return 1;
}

int CXResRegistration::RegTheme4TabCtrlToResMngr(CEXResMngr* resMngr)
{
    using namespace xresregistrationthemes;
    if (resMngr == nullptr)
        return 0;
    const Elements e(*resMngr);
    // The only tab theme with a strip picture and an extension. Both are set before Register, so
    // that the extension is there when the theme is fitted to the zoom.
    CEXTabCtrlTheme* withBackground = Tab(e, themeid::kFontTabWithBackground, themeid::kFontTabWithBackgroundSelected);
    withBackground->m_pImageBk = e.Image(themeid::kImageTabStrip);
    withBackground->m_nTabExtension = 3;
    e.Register(themeid::kTabWithBackground, RES_CLASS_TABCTRL_THEME, withBackground);
    e.Register(themeid::kTab, RES_CLASS_TABCTRL_THEME, Tab(e, themeid::kFontTab, themeid::kFontTabSelected));
    e.Register(themeid::kTabLargeFont, RES_CLASS_TABCTRL_THEME,
               Tab(e, themeid::kFontTabLarge, themeid::kFontTabLargeSelected));
    return 1;
}

// The first four themes come straight from Button. The three push button themes then form a chain
// of copies, dark toggle to light to middle to dark, so a member set in one link carries over to
// the later ones unless they set it again.
int CXResRegistration::RegTheme4ButtonToResMngr(CEXResMngr* resMngr)
{
    using namespace xresregistrationthemes;
    if (resMngr == nullptr)
        return 0;
    const Elements e(*resMngr);
    e.Register(themeid::kImageButton, RES_CLASS_BUTTON_THEME, Button(e, 1, themeid::kImageImageButtonMark));
    e.Register(themeid::kToggleButton, RES_CLASS_BUTTON_THEME, Button(e, 1, themeid::kImageCheckMarksLight));
    e.Register(themeid::kToggleButtonMiddle, RES_CLASS_BUTTON_THEME, Button(e, 2, themeid::kImageCheckMarks));
    e.Register(themeid::kToggleButtonDark, RES_CLASS_BUTTON_THEME, Button(e, 3, themeid::kImageToggleDarkMark));

    // Must stay below the registration of kToggleButtonDark: Get returns null for an id that is
    // not registered, and the copy dereferences the result.
    auto* light = new CEXButtonTheme(*e.Get<CEXButtonTheme>(themeid::kToggleButtonDark));
    // The copy still has the dark shade's colours and push font set, which this call replaces with
    // those of shade 1.
    ButtonShade(e, *light, 1);
    light->m_pFontSetCheck = e.FontSet(themeid::kFontSetTextLight);
    light->m_pImagePushBk = e.Image(themeid::kImagePushLight);
    light->m_pImagePushChecked = e.Image(themeid::kImagePushCheckedLight);
    light->m_pImageCheckMark = e.Image(themeid::kImageCheckMarksLight);
    light->m_nMarginX = light->m_nMarginY = 0;
    e.Register(themeid::kButtonLight, RES_CLASS_BUTTON_THEME, light);

    // The manager keeps light, so it can still be read here. The copy is taken after registration
    // and thus from values already fitted to the zoom; the margins are 0, which no zoom changes. A
    // non-zero size added to light would have to be set afresh in this copy.
    auto* middle = new CEXButtonTheme(*light);
    ButtonShade(e, *middle, 2);
    middle->m_pFontSetCheck = e.FontSet(themeid::kFontSetText);
    middle->m_pImagePushBk = e.Image(themeid::kImagePush);
    middle->m_pImagePushChecked = e.Image(themeid::kImagePushChecked);
    // The light theme sets no indeterminate picture, so this is where the chain of copies first
    // gets one.
    middle->m_pImagePushIndeterminate = e.Image(themeid::kImagePushIndeterminate);
    middle->m_pImageCheckMark = e.Image(themeid::kImageCheckMarks);
    middle->m_nMarginX = middle->m_nMarginY = 0;
    e.Register(themeid::kButton, RES_CLASS_BUTTON_THEME, middle);

    auto* dark = new CEXButtonTheme(*middle);
    ButtonShade(e, *dark, 3);
    dark->m_pFontSetCheck = e.FontSet(themeid::kFontSetTextDark);
    dark->m_pImagePushBk = e.Image(themeid::kImagePushDark);
    dark->m_pImagePushChecked = e.Image(themeid::kImagePushCheckedDark);
    // The dark shade shares this picture with the middle one, while its normal and checked push
    // pictures are its own.
    dark->m_pImagePushIndeterminate = e.Image(themeid::kImagePushIndeterminate);
    dark->m_pImageCheckMark = e.Image(themeid::kImageCheckMarksDark);
    dark->m_nMarginX = dark->m_nMarginY = 0;
    e.Register(themeid::kButtonDark, RES_CLASS_BUTTON_THEME, dark);

    // The remaining buttons are again built from scratch by Button and take nothing from the three
    // push button themes above. They differ in shade and mark only.
    e.Register(themeid::kColourButton, RES_CLASS_BUTTON_THEME, Button(e, 2, themeid::kImageColourButtonMark));
    e.Register(themeid::kToolBoxButton, RES_CLASS_BUTTON_THEME, Button(e, 1, themeid::kImageToolBoxButtonMark));
    e.Register(themeid::kButtonDarkMark, RES_CLASS_BUTTON_THEME, Button(e, 2, themeid::kImageCheckMarksDark));
    e.Register(themeid::kIconButton, RES_CLASS_BUTTON_THEME, Button(e, 2, themeid::kImageIconLight));
    // This mark is the same picture that the dialog theme uses as its icon.
    e.Register(themeid::kSwitchButton, RES_CLASS_BUTTON_THEME, Button(e, 2, themeid::kImageIcon));
    e.Register(themeid::kActiveButton, RES_CLASS_BUTTON_THEME, Button(e, 1, themeid::kImageActiveButtonMark));
    e.Register(themeid::kInactiveButton, RES_CLASS_BUTTON_THEME, Button(e, 2, themeid::kImageInactiveButtonMark));
    return 1;
}

int CXResRegistration::RegTheme4ComboBoxToResMngr(CEXResMngr* resMngr)
{
    using namespace xresregistrationthemes;
    if (resMngr == nullptr)
        return 0;
    const Elements e(*resMngr);
    // Each row holds a theme id and its font set. The pairs are listed because no single rule
    // leads from one to the other: 902000022 goes with 302000202, but 902000322 with 302040022.
    // The last two rows reuse the font sets of the first two.
    const UINT themes[][2] = {{902000022, 302000202}, {902000032, 302000302}, {902000112, 302010102},
                              {902000122, 302010202}, {902000132, 302010302}, {902000201, 302020001},
                              {902000312, 302030012}, {902000322, 302040022}, {902000402, 302050002},
                              {902000592, 302000202}, {902000692, 302000302}};
    for (const auto& theme : themes) {
        CEXComboBoxTheme* box = ComboBox(e, theme[1]);
        // The box of the panes' bar gets its dark face here, while the theme is still ours to
        // change and before the manager takes it.
        if (theme[0] == 902000402)
            PaneBarFace(e, *box);
        e.Register(theme[0], RES_CLASS_COMBOBOX_THEME, box);
    }
    return 1;
}

int CXResRegistration::RegTheme4StaticToResMngr(CEXResMngr* resMngr)
{
    using namespace xresregistrationthemes;
    if (resMngr == nullptr)
        return 0;
    const Elements e(*resMngr);
    // Static theme 9120000XY takes the font set of shade X and size digit Y.
    for (UINT shade = 1; shade <= 3; ++shade)
        for (UINT size = 1; size <= 3; ++size) {
            auto* theme = new CEXStaticTheme();
            // Shade 2 with size 3 makes theme 912000023 with font set 300000203, whose fonts start
            // at 200000213, 9 points at zoom 1. The nine sets this loop asks for are all in the
            // font set table.
            theme->m_pFontSet = e.FontSet(300000001 + shade * 100 + (size - 1));
            e.Register(912000000 + shade * 10 + size, RES_CLASS_STATIC_THEME, theme);
        }
    return 1;
}

int CXResRegistration::ResTheme4MSliderCtrlToResMngr(CEXResMngr* resMngr)
{
    using namespace xresregistrationthemes;
    if (resMngr == nullptr)
        return 0;
    const Elements e(*resMngr);
    // The normal and the tool box slider share one family of grips and are otherwise built alike;
    // only the cine slider has grips of its own. MultiSlider returns a new object for each id, so
    // no theme is registered twice.
    e.Register(themeid::kSlider, RES_CLASS_MULTISLIDERCTRL_THEME, MultiSlider(e, themeid::kImageSliderGrips));
    e.Register(themeid::kCineSlider, RES_CLASS_MULTISLIDERCTRL_THEME, MultiSlider(e, themeid::kImageCineSliderGrips));
    e.Register(themeid::kToolBoxSlider, RES_CLASS_MULTISLIDERCTRL_THEME, MultiSlider(e, themeid::kImageSliderGrips));
    return 1;
}

int CXResRegistration::RegTheme4DialogToResMngr(CEXResMngr* resMngr)
{
    using namespace xresregistrationthemes;
    if (resMngr == nullptr)
        return 0;
    const Elements e(*resMngr);
    auto* theme = new CEXDialogTheme();
    theme->m_pImageFrame = e.Image(themeid::kImageFrame);
    theme->m_pImageCaption = e.Image(themeid::kImageCaption);
    theme->m_pImageSysButton = e.Image(themeid::kImageCaptionButtons);
    theme->m_pImageIcon = e.Image(themeid::kImageIcon);
    theme->m_crBk = e.Color(themeid::kColourPageBackground);
    theme->m_pFontSetTitle = e.FontSet(themeid::kFontSetButtonLight);
    // The dialog refers to the themes the manager already holds instead of building its own. The
    // static and button steps must have run, otherwise these pointers are null.
    theme->m_pStaticTheme = e.Get<CEXStaticTheme>(themeid::kStatic);
    theme->m_pButtonTheme = e.Get<CEXButtonTheme>(themeid::kButton);
    e.Register(themeid::kDialog, RES_CLASS_DIALOG_THEME, theme);
    return 1;
}

// Runs after the dialog, tab, button and list steps, because it picks up one theme from each of
// them. A theme that is not registered yet would be stored as null, with no error returned.
int CXResRegistration::RegTheme4PropertySheetToResMngr(CEXResMngr* resMngr)
{
    using namespace xresregistrationthemes;
    if (resMngr == nullptr)
        return 0;
    const Elements e(*resMngr);
    auto* sheet = new CEXPropertySheetTheme();
    sheet->m_pDialogTheme = e.Get<CEXDialogTheme>(themeid::kDialog);
    sheet->m_pTabTheme = e.Get<CEXTabCtrlTheme>(themeid::kTab);
    sheet->m_pButtonTheme = e.Get<CEXButtonTheme>(themeid::kButton);
    e.Register(themeid::kPropertySheet, RES_CLASS_PROPERTYSHEET_THEME, sheet);
    // The same three parts as the plain sheet, plus a list theme for the pages. It takes the white
    // list rather than kList.
    auto* listed = new CEXPropertySheetExTheme();
    listed->m_pDialogTheme = e.Get<CEXDialogTheme>(themeid::kDialog);
    listed->m_pTabTheme = e.Get<CEXTabCtrlTheme>(themeid::kTab);
    listed->m_pButtonTheme = e.Get<CEXButtonTheme>(themeid::kButton);
    listed->m_pPageListTheme = e.Get<CEXListCtrlTheme>(themeid::kListWhite);
    e.Register(themeid::kListedPropertySheet, RES_CLASS_PROPERTYSHEETEX_THEME, listed);
    return 1;
}

int CXResRegistration::RegTheme4PropertyPageToResMngr(CEXResMngr* resMngr)
{
    using namespace xresregistrationthemes;
    if (resMngr == nullptr)
        return 0;
    const Elements e(*resMngr);
    auto* theme = new CEXPropertyPageTheme();
    // The page takes the same static and button themes as the dialog, so controls look alike on
    // both. Both themes must be registered before this step.
    theme->m_pStaticTheme = e.Get<CEXStaticTheme>(themeid::kStatic);
    theme->m_pButtonTheme = e.Get<CEXButtonTheme>(themeid::kButton);
    e.Register(themeid::kPropertyPage, RES_CLASS_PROPERTYPAGE_THEME, theme);
    return 1;
}

int CXResRegistration::RegTheme4ProgressCtrlToResMngr(CEXResMngr* resMngr)
{
    using namespace xresregistrationthemes;
    if (resMngr == nullptr)
        return 0;
    const Elements e(*resMngr);
    // Each constant is the first of four consecutive image ids, from which Progress derives the
    // other three.
    e.Register(themeid::kProgress, RES_CLASS_PROGRESSCTRL_THEME, Progress(e, themeid::kImageProgressBarH));
    e.Register(themeid::kProgressSlim, RES_CLASS_PROGRESSCTRL_THEME, Progress(e, themeid::kImageProgressBarHDark));
    return 1;
}

int CXResRegistration::RegTheme4StatusBarToResMngr(CEXResMngr* resMngr)
{
    using namespace xresregistrationthemes;
    if (resMngr == nullptr)
        return 0;
    const Elements e(*resMngr);
    auto* theme = new CEXStatusBarTheme();
    // The bar and its panes get the same colour, so the panes do not stand out by their
    // background. It is fixed here and not taken from the colour table, so changing the table
    // leaves it as it is.
    theme->m_crBk = Rgb(0x191A25);
    theme->m_crPane = Rgb(0x191A25);
    theme->m_pFont = e.Font(themeid::kFontStatusBar);
    e.Register(themeid::kStatusBar, RES_CLASS_STATUSBAR_THEME, theme);
    return 1;
}

int CXResRegistration::RegTheme4FrameWndToResMngr(CEXResMngr* resMngr)
{
    using namespace xresregistrationthemes;
    if (resMngr == nullptr)
        return 0;
    const Elements e(*resMngr);
    // FrameWnd reads the ids right after these constants as well, so the frame picture must follow
    // the caption and the button picture must follow the icon, in the normal and in the dark
    // family. The title font set is the light one for both themes.
    e.Register(themeid::kFrameWnd, RES_CLASS_FRAMEWND_THEME, FrameWnd(e, themeid::kImageCaption, themeid::kImageIcon));
    e.Register(themeid::kFrameWndAlternate, RES_CLASS_FRAMEWND_THEME,
               FrameWnd(e, themeid::kImageCaptionDark, themeid::kImageIconDark));
    return 1;
}

int CXResRegistration::RegTheme4EditToResMngr(CEXResMngr* resMngr)
{
    using namespace xresregistrationthemes;
    if (resMngr == nullptr)
        return 0;
    const Elements e(*resMngr);
    // The last two digits of an id choose the edit font, so an id added here must follow the same
    // pattern. Colours, border picture and border size are the same for all of them.
    for (UINT id : {904000011u, 904000012u, 904000013u, 904000021u, 904000022u, 904000023u, 904000031u, 904000032u,
                    904000033u, 904000024u})
        e.Register(id, RES_CLASS_EDIT_THEME, Edit(e, id));
    return 1;
}
