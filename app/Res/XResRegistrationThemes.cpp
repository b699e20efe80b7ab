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
#include "Wendril/ThemeRegistrationOrder.h"

namespace xresregistrationthemes {

// Look-ups of registered elements: null (colour 0) for an id nobody registered.
class Elements {
public:
    explicit Elements(CEXResMngr& resMngr) : m_res(resMngr) {}
    IImage* Image(UINT id) const { return m_res.GetImage(id); }
    CRGrip* Grip(UINT id) const { return dynamic_cast<CRGrip*>(m_res.GetImage(id)); }
    CRFont* Font(UINT id) const { return m_res.GetFont(id); }
    CRFont* Font(const wchar_t* name) const { return m_res.GetFont(CString(name)); }
    CRFontSet* FontSet(UINT id) const { return m_res.GetFontSet(id); }
    COLORREF Color(UINT id) const { return m_res.GetColor(id); }
    template <class Theme>
    Theme* Get(UINT id) const
    {
        return dynamic_cast<Theme*>(m_res.GetTheme(id));
    }
    // Fitted to the manager's zoom as it is registered; the manager keeps the theme.
    void Register(UINT id, UINT key, ITheme* theme) const { m_res.RegTheme(id, key, theme, 1); }

private:
    CEXResMngr& m_res;
};

COLORREF Rgb(DWORD rgb)
{
    return restables::FromRgb(rgb);
}

CEXHeaderCtrlTheme* Header(const Elements& e, UINT fontSet)
{
    auto* theme = new CEXHeaderCtrlTheme();
    theme->m_pImageTrailing = e.Image(505001202);
    theme->m_pImageColumn = e.Image(505001202);
    theme->m_pFontSet = e.FontSet(fontSet);
    theme->m_pImageSortMark = e.Image(505002200);
    return theme;
}

// The list themes differ in their colour group.
CEXListCtrlTheme* ListCtrl(const Elements& e, UINT colours)
{
    auto* theme = new CEXListCtrlTheme();
    theme->m_pHeaderTheme = e.Get<CEXHeaderCtrlTheme>(905000022);
    theme->m_pScrollBarTheme = e.Get<CEXScrollBarTheme>(918000022);
    theme->m_pFont = e.Font(207000212);
    theme->m_crGridLine = e.Color(colours + 2000);
    theme->m_pImageCheckBox = e.Image(5330100);
    theme->m_crText = e.Color(colours + 3000);
    theme->m_crBk = e.Color(colours + 5000);
    theme->m_crSelBk = e.Color(colours + 4000);
    theme->m_crSelTextNoFocus = e.Color(colours + 6000);
    return theme;
}

CEXTabCtrlTheme* Tab(const Elements& e, UINT normal, UINT selected)
{
    auto* theme = new CEXTabCtrlTheme();
    theme->m_pFontNormal = e.Font(normal);
    theme->m_pFontSelected = e.Font(selected);
    theme->m_pImageFrame = e.Image(6302001);
    theme->m_pImageTab = e.Image(6302002);
    return theme;
}

// Colours and fonts of a button by its shade (1 light, 2 middle, 3 dark).
void ButtonShade(const Elements& e, CEXButtonTheme& theme, UINT shade)
{
    theme.m_crLightLine = e.Color(101003000 + shade * 100);
    theme.m_crDarkLine = e.Color(101002000 + shade * 100);
    theme.m_crGroupTitle = e.Color(101001050 + shade * 100);
    theme.m_crBk = e.Color(100001000 + shade * 100);
    theme.m_pFontSetPush = e.FontSet(301000002 + shade * 100);
}

CEXButtonTheme* Button(const Elements& e, UINT shade, UINT pushImage)
{
    auto* theme = new CEXButtonTheme();
    ButtonShade(e, *theme, shade);
    theme->m_pImageCheckMark = e.Image(pushImage);
    theme->m_nMarginX = 0;
    theme->m_nMarginY = 0;
    return theme;
}

CEXComboBoxTheme* ComboBox(const Elements& e, UINT fontSet)
{
    auto* theme = new CEXComboBoxTheme();
    theme->m_pFontSet = e.FontSet(fontSet);
    theme->m_pImageBk = e.Image(6303000);
    theme->m_pImageArrow = e.Image(5303000);
    theme->m_pImageArrowBk = e.Image(6303001);
    theme->m_crEditBk[0] = Rgb(0xDBDFF2);
    theme->m_crEditBk[3] = Rgb(0xAFB4CA);
    return theme;
}

// The panes' bar draws its boxes' light texts on a dark face of their own; on the light face
// of the other boxes they read as disabled.
void PaneBarFace(const Elements& e, CEXComboBoxTheme& theme)
{
    theme.m_pImageBk = e.Image(502041002);
    theme.m_pImageArrow = e.Image(502043002);
    theme.m_pImageArrowBk = e.Image(502042002);
    theme.m_crEditBk[0] = Rgb(0x2D2E33);
    theme.m_crEditBk[3] = Rgb(0x4B4D5B);
}

CEXMultiSliderCtrlTheme* MultiSlider(const Elements& e, UINT firstGrip)
{
    auto* theme = new CEXMultiSliderCtrlTheme();
    theme->m_crBk = e.Color(100001200);
    theme->m_nSideMargin = 10;
    theme->m_nTopMargin = 2;
    theme->m_pFontLabel = e.Font(L"RES_FONT_BASIC_TAB");
    theme->m_nLabelHeight = 9;
    theme->m_nLabelGap = 1;
    theme->m_pImageChannel = e.Image(515001000);
    theme->m_nChannelHeight = 10;
    theme->m_pGripStart = e.Grip(firstGrip);
    theme->m_pGripEnd = e.Grip(firstGrip + 1000);
    theme->m_pGripSel = e.Grip(firstGrip + 2000);
    theme->m_pGripIndicator = e.Grip(firstGrip + 3000);
    return theme;
}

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

CEXFrameWndTheme* FrameWnd(const Elements& e, UINT frameImages, UINT buttonImages)
{
    auto* theme = new CEXFrameWndTheme();
    theme->m_pImageFrame = e.Image(frameImages + 1);
    theme->m_pImageCaption = e.Image(frameImages);
    theme->m_pImageSysButton = e.Image(buttonImages + 1);
    theme->m_pImageIcon = e.Image(buttonImages);
    theme->m_pFontSetTitle = e.FontSet(301000102);
    return theme;
}

// Edit themes 9040000XY take the edit font of group X and size digit Y.
CEXEditTheme* Edit(const Elements& e, UINT id)
{
    auto* theme = new CEXEditTheme();
    theme->m_crText = e.Color(104001210);
    theme->m_crBk = Rgb(0xDBDFF2);
    theme->m_crReadOnlyBk = Rgb(0xAFB4CA);
    theme->m_crBorder = e.Color(100001200);
    theme->m_pFont = e.Font(204000010 + (id / 10 % 10) * 100 + id % 10);
    theme->m_pImageBorder = e.Image(6303000);
    theme->m_nBorderWidth = 3;
    theme->m_nBorderHeight = 3;
    return theme;
}

} // namespace xresregistrationthemes

int CXResRegistration::RegThemeToResMngr(CEXResMngr* resMngr)
{
    if (resMngr == nullptr)
        return 0;
    wendril::RegisterThemesInOrder(*this, resMngr);
    return 1;
}

int CXResRegistration::RegTheme4ListCtrlToResMngr(CEXResMngr* resMngr)
{
    using namespace xresregistrationthemes;
    if (resMngr == nullptr)
        return 0;
    const Elements e(*resMngr);
    e.Register(905000022, RES_CLASS_HEADERCTRL_THEME, Header(e, 301000202));
    e.Register(905000032, RES_CLASS_HEADERCTRL_THEME, Header(e, 301000302));
    auto* scrollBar = new CEXScrollBarTheme();
    IImage** images[] = {&scrollBar->m_pImageChannelV, &scrollBar->m_pImageChannelH, &scrollBar->m_pImageButtonV,
                         &scrollBar->m_pImageButtonH,  &scrollBar->m_pImageThumbV,   &scrollBar->m_pImageThumbH,
                         &scrollBar->m_pImageGripV,    &scrollBar->m_pImageGripH};
    const UINT ids[] = {519002200, 519001200, 519004200, 519003200, 519006200, 519005200, 519008200, 519007200};
    for (int i = 0; i < 8; ++i)
        *images[i] = e.Image(ids[i]);
    e.Register(918000022, RES_CLASS_SCROLLBAR_THEME, scrollBar);
    e.Register(907000022, RES_CLASS_LISTCTRL_THEME, ListCtrl(e, 107000202));
    e.Register(907000122, RES_CLASS_LISTCTRL_THEME, ListCtrl(e, 107010202));
    e.Register(907000222, RES_CLASS_LISTCTRL_THEME, ListCtrl(e, 107000202));
    e.Register(907000322, RES_CLASS_LISTCTRL_THEME, ListCtrl(e, 107010202));
    return 1;
}

int CXResRegistration::RegTheme4TabCtrlToResMngr(CEXResMngr* resMngr)
{
    using namespace xresregistrationthemes;
    if (resMngr == nullptr)
        return 0;
    const Elements e(*resMngr);
    CEXTabCtrlTheme* withBackground = Tab(e, 214010111, 214010121);
    withBackground->m_pImageBk = e.Image(6002001);
    withBackground->m_nTabExtension = 3;
    e.Register(914000101, RES_CLASS_TABCTRL_THEME, withBackground);
    e.Register(914000021, RES_CLASS_TABCTRL_THEME, Tab(e, 214002211, 214001211));
    e.Register(914000022, RES_CLASS_TABCTRL_THEME, Tab(e, 214002212, 214001212));
    return 1;
}

int CXResRegistration::RegTheme4ButtonToResMngr(CEXResMngr* resMngr)
{
    using namespace xresregistrationthemes;
    if (resMngr == nullptr)
        return 0;
    const Elements e(*resMngr);
    e.Register(901000400, RES_CLASS_BUTTON_THEME, Button(e, 1, 5000100));
    e.Register(901000312, RES_CLASS_BUTTON_THEME, Button(e, 1, 5030100));
    e.Register(901000322, RES_CLASS_BUTTON_THEME, Button(e, 2, 5330100));
    e.Register(901000332, RES_CLASS_BUTTON_THEME, Button(e, 3, 5300100));

    auto* light = new CEXButtonTheme(*e.Get<CEXButtonTheme>(901000332));
    ButtonShade(e, *light, 1);
    light->m_pFontSetCheck = e.FontSet(300000102);
    light->m_pImagePushBk = e.Image(501001110);
    light->m_pImagePushChecked = e.Image(501001120);
    light->m_pImageCheckMark = e.Image(5030100);
    light->m_nMarginX = light->m_nMarginY = 0;
    e.Register(901000012, RES_CLASS_BUTTON_THEME, light);

    auto* middle = new CEXButtonTheme(*light);
    ButtonShade(e, *middle, 2);
    middle->m_pFontSetCheck = e.FontSet(300000202);
    middle->m_pImagePushBk = e.Image(501001210);
    middle->m_pImagePushChecked = e.Image(501001220);
    middle->m_pImagePushIndeterminate = e.Image(501001240);
    middle->m_pImageCheckMark = e.Image(5330100);
    middle->m_nMarginX = middle->m_nMarginY = 0;
    e.Register(901000022, RES_CLASS_BUTTON_THEME, middle);

    auto* dark = new CEXButtonTheme(*middle);
    ButtonShade(e, *dark, 3);
    dark->m_pFontSetCheck = e.FontSet(300000302);
    dark->m_pImagePushBk = e.Image(501001310);
    dark->m_pImagePushChecked = e.Image(501001320);
    dark->m_pImagePushIndeterminate = e.Image(501001240);
    dark->m_pImageCheckMark = e.Image(5660100);
    dark->m_nMarginX = dark->m_nMarginY = 0;
    e.Register(901000032, RES_CLASS_BUTTON_THEME, dark);

    e.Register(901000500, RES_CLASS_BUTTON_THEME, Button(e, 2, 5060100));
    e.Register(901000102, RES_CLASS_BUTTON_THEME, Button(e, 1, 5360100));
    e.Register(901000201, RES_CLASS_BUTTON_THEME, Button(e, 2, 5660100));
    e.Register(901000701, RES_CLASS_BUTTON_THEME, Button(e, 2, 5006000));
    e.Register(901000600, RES_CLASS_BUTTON_THEME, Button(e, 2, 5306000));
    e.Register(901000812, RES_CLASS_BUTTON_THEME, Button(e, 1, 5009000));
    e.Register(901000822, RES_CLASS_BUTTON_THEME, Button(e, 2, 5010000));
    return 1;
}

int CXResRegistration::RegTheme4ComboBoxToResMngr(CEXResMngr* resMngr)
{
    using namespace xresregistrationthemes;
    if (resMngr == nullptr)
        return 0;
    const Elements e(*resMngr);
    const UINT themes[][2] = {{902000022, 302000202}, {902000032, 302000302}, {902000112, 302010102},
                              {902000122, 302010202}, {902000132, 302010302}, {902000201, 302020001},
                              {902000312, 302030012}, {902000322, 302040022}, {902000402, 302050002},
                              {902000592, 302000202}, {902000692, 302000302}};
    for (const auto& theme : themes) {
        CEXComboBoxTheme* box = ComboBox(e, theme[1]);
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
    e.Register(915000022, RES_CLASS_MULTISLIDERCTRL_THEME, MultiSlider(e, 515002010));
    e.Register(915000231, RES_CLASS_MULTISLIDERCTRL_THEME, MultiSlider(e, 515012010));
    e.Register(915000131, RES_CLASS_MULTISLIDERCTRL_THEME, MultiSlider(e, 515002010));
    return 1;
}

int CXResRegistration::RegTheme4DialogToResMngr(CEXResMngr* resMngr)
{
    using namespace xresregistrationthemes;
    if (resMngr == nullptr)
        return 0;
    const Elements e(*resMngr);
    auto* theme = new CEXDialogTheme();
    theme->m_pImageFrame = e.Image(6306001);
    theme->m_pImageCaption = e.Image(6306000);
    theme->m_pImageSysButton = e.Image(5306001);
    theme->m_pImageIcon = e.Image(5306000);
    theme->m_crBk = e.Color(100001200);
    theme->m_pFontSetTitle = e.FontSet(301000102);
    theme->m_pStaticTheme = e.Get<CEXStaticTheme>(912000022);
    theme->m_pButtonTheme = e.Get<CEXButtonTheme>(901000022);
    e.Register(903000022, RES_CLASS_DIALOG_THEME, theme);
    return 1;
}

int CXResRegistration::RegTheme4PropertySheetToResMngr(CEXResMngr* resMngr)
{
    using namespace xresregistrationthemes;
    if (resMngr == nullptr)
        return 0;
    const Elements e(*resMngr);
    auto* sheet = new CEXPropertySheetTheme();
    sheet->m_pDialogTheme = e.Get<CEXDialogTheme>(903000022);
    sheet->m_pTabTheme = e.Get<CEXTabCtrlTheme>(914000021);
    sheet->m_pButtonTheme = e.Get<CEXButtonTheme>(901000022);
    e.Register(910000022, RES_CLASS_PROPERTYSHEET_THEME, sheet);
    auto* listed = new CEXPropertySheetExTheme();
    listed->m_pDialogTheme = e.Get<CEXDialogTheme>(903000022);
    listed->m_pTabTheme = e.Get<CEXTabCtrlTheme>(914000021);
    listed->m_pButtonTheme = e.Get<CEXButtonTheme>(901000022);
    listed->m_pPageListTheme = e.Get<CEXListCtrlTheme>(907000122);
    e.Register(916000022, RES_CLASS_PROPERTYSHEETEX_THEME, listed);
    return 1;
}

int CXResRegistration::RegTheme4PropertyPageToResMngr(CEXResMngr* resMngr)
{
    using namespace xresregistrationthemes;
    if (resMngr == nullptr)
        return 0;
    const Elements e(*resMngr);
    auto* theme = new CEXPropertyPageTheme();
    theme->m_pStaticTheme = e.Get<CEXStaticTheme>(912000022);
    theme->m_pButtonTheme = e.Get<CEXButtonTheme>(901000022);
    e.Register(909000022, RES_CLASS_PROPERTYPAGE_THEME, theme);
    return 1;
}

int CXResRegistration::RegTheme4ProgressCtrlToResMngr(CEXResMngr* resMngr)
{
    using namespace xresregistrationthemes;
    if (resMngr == nullptr)
        return 0;
    const Elements e(*resMngr);
    e.Register(908000022, RES_CLASS_PROGRESSCTRL_THEME, Progress(e, 6307000));
    e.Register(908000122, RES_CLASS_PROGRESSCTRL_THEME, Progress(e, 6607000));
    return 1;
}

int CXResRegistration::RegTheme4StatusBarToResMngr(CEXResMngr* resMngr)
{
    using namespace xresregistrationthemes;
    if (resMngr == nullptr)
        return 0;
    const Elements e(*resMngr);
    auto* theme = new CEXStatusBarTheme();
    theme->m_crBk = Rgb(0x191A25);
    theme->m_crPane = Rgb(0x191A25);
    theme->m_pFont = e.Font(200000212);
    e.Register(913000022, RES_CLASS_STATUSBAR_THEME, theme);
    return 1;
}

int CXResRegistration::RegTheme4FrameWndToResMngr(CEXResMngr* resMngr)
{
    using namespace xresregistrationthemes;
    if (resMngr == nullptr)
        return 0;
    const Elements e(*resMngr);
    e.Register(917000022, RES_CLASS_FRAMEWND_THEME, FrameWnd(e, 6306000, 5306000));
    e.Register(917000122, RES_CLASS_FRAMEWND_THEME, FrameWnd(e, 6606000, 5606000));
    return 1;
}

int CXResRegistration::RegTheme4EditToResMngr(CEXResMngr* resMngr)
{
    using namespace xresregistrationthemes;
    if (resMngr == nullptr)
        return 0;
    const Elements e(*resMngr);
    for (UINT id : {904000011u, 904000012u, 904000013u, 904000021u, 904000022u, 904000023u, 904000031u, 904000032u,
                    904000033u, 904000024u})
        e.Register(id, RES_CLASS_EDIT_THEME, Edit(e, id));
    return 1;
}
