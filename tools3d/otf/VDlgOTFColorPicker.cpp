/*
 * Lets the user pick a colour from a fixed grid of buttons and can show each pick on a colour
 * point at once. SetUp hands over the component, the point, the colour and the place, and has to
 * come before the dialog runs, because OnInitDialog uses the place and SelectColor starts from the
 * colour. A click travels from OnColourButton through TableColour to SelectColor, which stores the
 * colour, asks for a repaint of the swatch and passes the colour on to the component. GetColor
 * returns the stored colour, which changes with each pick and not only on OK.
 */
#include "otf/VDlgOTFColorPicker.h"

#include "Gorvane/GorvaneThemeIds.h"
#include "otf/OTFDialogSupport.h"
#include "otf/VUIOTFColor.h"

#include "Gorvane/VGorvaneBitmaps.h"

#include "ui/DC.h"
#include "ui/PaintDC.h"
#include "ui/DialogTemplate.h"
#include "ui/WinUserConst.h"

#include <mutex>

namespace otfpicker {

// Each row is red, green, blue, in the order TableColour reads them. Row i belongs to the button
// with id kFirstColour + i, so moving a row moves its colour in the grid.
constexpr BYTE kTable[CVDlgOTFColorPicker::kColours][3] = {
    {255, 128, 128}, {255, 255, 128}, {128, 255, 128}, {0, 255, 128},   {128, 255, 255}, {0, 128, 255},
    {255, 128, 192}, {255, 128, 255}, {255, 0, 0},     {255, 255, 0},   {128, 255, 0},   {0, 255, 64},
    {0, 255, 255},   {0, 128, 192},   {128, 128, 192}, {255, 0, 255},   {128, 64, 64},   {255, 128, 64},
    {0, 255, 0},     {0, 128, 128},   {0, 64, 128},    {128, 128, 255}, {128, 0, 64},    {255, 0, 128},
    {128, 0, 0},     {255, 128, 0},   {0, 128, 0},     {0, 128, 64},    {0, 0, 255},     {0, 0, 160},
    {128, 0, 128},   {128, 0, 255},   {64, 0, 0},      {128, 64, 0},    {0, 64, 0},      {0, 64, 64},
    {0, 0, 128},     {0, 0, 64},      {64, 0, 64},     {64, 0, 128},    {0, 0, 0},       {128, 128, 0},
    {128, 128, 64},  {128, 128, 128}, {64, 128, 128},  {192, 192, 192}, {64, 0, 64},     {255, 255, 255},
};

// Pixel places of the controls; the template's dialog units only size the window at first.
constexpr int kCell = 24, kButtonW = 20, kButtonH = 16, kLeft = 10, kTop = 10;
// Eight columns of 24 with a margin of 10 on both sides, less the 4 pixel gap after the last
// column: 192 + 20 - 4 = 208. The last button ends at 10 + 7 * 24 + 20 = 198, which leaves 10 on
// the right.
constexpr int kClientW = 8 * kCell + 2 * kLeft - 4, kClientH = 240;

void RegisterTemplate()
{
    // The flag is shared by all pickers, so the template is registered by the first constructor
    // and later ones pass straight through.
    static std::once_flag once;
    std::call_once(once, [] {
        CDialogTemplate t(L"Color picker", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 140, 160,
                          L"Tahoma", 8);
        // The ids run without a gap from 4031 to 4078. The message map, Layout and OnColourButton
        // all count on this.
        for (int i = 0; i < CVDlgOTFColorPicker::kColours; ++i)
            t.PushButton(L"", static_cast<int>(CVDlgOTFColorPicker::kFirstColour) + i, 0, 0, 12, 10);
        t.GroupBox(L" Select ", CVDlgOTFColorPicker::kGroup, 0, 0, 40, 40)
            .AutoCheckBox(L"Preview", CVDlgOTFColorPicker::kPreview, 0, 0, 50, 10)
            .PushButton(L"Custom color", CVDlgOTFColorPicker::kCustom, 0, 0, 60, 14)
            .DefPushButton(L"OK", IDOK, 0, 0, 40, 14)
            .PushButton(L"Cancel", IDCANCEL, 0, 0, 40, 14);
        AfxRegisterDialogTemplate(CVDlgOTFColorPicker::kTemplate, t);
    });
}

} // namespace otfpicker

const CRect CVDlgOTFColorPicker::kSwatch(23, 158, 63, 198);

// The 47 is kColours - 1; a change to the number of colours has to be made here too, or the added
// buttons do nothing.
BEGIN_MESSAGE_MAP(CVDlgOTFColorPicker, CEXDialog)
    ON_WM_PAINT()
    ON_COMMAND_RANGE(CVDlgOTFColorPicker::kFirstColour, CVDlgOTFColorPicker::kFirstColour + 47, OnColourButton)
    ON_BN_CLICKED(CVDlgOTFColorPicker::kCustom, OnCustomColour)
END_MESSAGE_MAP()

CVDlgOTFColorPicker::CVDlgOTFColorPicker(CWnd* parent) : CEXDialog(kTemplate, parent)
{
    otfpicker::RegisterTemplate();
    CVGorvaneBitmaps::Module();
    for (int row = 0; row < 2; ++row) {
        CRImage& frame = m_frames[static_cast<size_t>(row)];
        frame.SetResource(CVGorvaneBitmaps::kModuleName, kFrameBitmap, 4, 2, 0, row, MASK_MODE_COLOR, RGB(255, 0, 255));
        frame.SetAlign(0);
    }
    // The theme keeps plain pointers to the two frames. They are members declared before the theme
    // and the buttons, so they are destroyed after both.
    m_buttonTheme.m_pImagePushBk = &m_frames[0];
    m_buttonTheme.m_pImagePushChecked = &m_frames[1];
}

CVDlgOTFColorPicker::~CVDlgOTFColorPicker() = default;

// An index outside the table gives black, which is also a colour of the table, so the result does
// not tell a caller that the index was wrong.
COLORREF CVDlgOTFColorPicker::TableColour(int i)
{
    if (i < 0 || i >= kColours)
        return RGB(0, 0, 0);
    const BYTE* c = otfpicker::kTable[i];
    return RGB(c[0], c[1], c[2]);
}

// Only stores the values. The component is not owned and has to live as long as colours can be
// picked; with null, picking works without a preview.
void CVDlgOTFColorPicker::SetUp(CVUIOTFColor* component, int index, COLORREF colour, CPoint position)
{
    m_component = component;
    m_index = index;
    m_colour = colour;
    m_position = position;
}

void CVDlgOTFColorPicker::Layout()
{
    using namespace otfpicker;
    const auto place = [this](UINT id, int x, int y, int w, int h) {
        if (CWnd* item = GetDlgItem(static_cast<int>(id)))
            item->MoveWindow(x, y, w, h, FALSE);
    };
    // Eight buttons to a row: button 13 is in column 5 of row 1 and goes to x = 10 + 24 * 5 = 130,
    // y = 10 + 20 = 30.
    for (int i = 0; i < kColours; ++i)
        place(kFirstColour + static_cast<UINT>(i), kLeft + kCell * (i % 8), kTop + 20 * (i / 8), kButtonW, kButtonH);
    place(kGroup, kSwatch.left - 13, kSwatch.top - 18, kSwatch.Width() + 26, kSwatch.Height() + 28);
    place(kPreview, 90, 150, 100, 18);
    place(kCustom, 90, 176, 100, 22);
    place(IDOK, 60, 210, 60, 22);
    place(IDCANCEL, 128, 210, 60, 22);
}

BOOL CVDlgOTFColorPicker::OnInitDialog()
{
    using namespace otfpicker;
    CEXDialog::OnInitDialog();
    // The client area at its fixed size, the window at the wished place, kept on the monitor.
    CRect window, client;
    GetWindowRect(&window);
    CWnd::GetClientRect(&client);
    // The difference between window and client is the frame and caption, whose size depends on the
    // system; adding it to the fixed client size keeps the pixel layout fitting.
    const int w = window.Width() - client.Width() + kClientW, h = window.Height() - client.Height() + kClientH;
    const CRect place = otfdialog::KeptOnMonitor(CRect(m_position, CSize(w, h)));
    MoveWindow(place.left, place.top, w, h, FALSE);
    Layout();
    // The buttons take their own themes first: the dialog's theme leaves subclassed buttons alone.
    CEXResMngr* resources = otfdialog::ResManagerUnderCursor();
    ITheme* buttonTheme = otfdialog::ThemeOf(resources, gorvane::kThemeButton);
    for (int i = 0; i < kColours; ++i) {
        CEXButton& button = m_buttons[static_cast<size_t>(i)];
        if (button.SubclassDlgItem(kFirstColour + static_cast<UINT>(i), this)) {
            button.SetTheme(&m_buttonTheme);
            button.SetBkColor(TableColour(i), FALSE);
        }
    }
    // Entry k is attached to m_controls[k], so this list and that array need the same length.
    const UINT others[] = {kPreview, kCustom, IDOK, IDCANCEL, kGroup};
    for (size_t k = 0; k < m_controls.size(); ++k)
        if (m_controls[k].SubclassDlgItem(others[k], this) && buttonTheme != nullptr)
            m_controls[k].SetTheme(buttonTheme);
    if (ITheme* theme = otfdialog::ThemeOf(resources, gorvane::kThemeDialog))
        SetTheme(theme);
    CheckDlgButton(kPreview, m_preview != 0 ? BST_CHECKED : BST_UNCHECKED);
    // The system colour dialog is not part of this platform layer yet.
    if (CWnd* custom = GetDlgItem(kCustom))
        custom->EnableWindow(FALSE);
    return TRUE;
}

void CVDlgOTFColorPicker::DrawSwatch(CDC* dc) const
{
    dc->FillSolidRect(&kSwatch, m_colour);
}

void CVDlgOTFColorPicker::DrawDialog(CPaintDC* dc)
{
    CEXDialog::DrawDialog(dc);
    // The swatch comes after the base drawing so that it lies on top of it.
    if (dc != nullptr)
        DrawSwatch(dc);
}

void CVDlgOTFColorPicker::OnPaint()
{
    CPaintDC dc(this);
    DrawSwatch(&dc);
}

// Picking the current colour again does nothing: no repaint, no count and no call to the
// component.
void CVDlgOTFColorPicker::SelectColor(COLORREF colour)
{
    if (colour == m_colour)
        return;
    m_colour = colour;
    ++m_swatchDraws;
    if (GetSafeHwnd() != nullptr) {
        InvalidateRect(&kSwatch, FALSE);
        // The box is read at the moment of a pick, so ticking it does not by itself recolour the
        // point; the next different colour does. Without a window the last known value of
        // m_preview counts, which is 1 at first.
        m_preview = IsDlgButtonChecked(kPreview) == BST_CHECKED ? 1 : 0;
    }
    if (m_preview != 0 && m_component != nullptr)
        m_component->SetPointColor(m_index, colour);
}

void CVDlgOTFColorPicker::OnColourButton(UINT id)
{
    // The map's range keeps the id at or above kFirstColour, so the unsigned difference cannot
    // wrap: 4044 gives button 13.
    SelectColor(TableColour(static_cast<int>(id - kFirstColour)));
}

void CVDlgOTFColorPicker::OnCustomColour()
{
    // Left for the platform's colour dialog; the button stays disabled until then.
}
