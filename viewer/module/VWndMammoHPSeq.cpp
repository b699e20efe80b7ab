/*
 * Runs a bar that paints the current sequence's name itself and uses a combo box for the drop-down
 * list, with a step button at each end. A pick in the list goes through OnCommand to OnChoose,
 * which applies it to the sequence manager and notifies the viewer's change subject; the step
 * buttons run the hot-key actions instead. m_lastApplied remembers the applied index so that a
 * cancelled configuration can go back to it. The children exist only between WM_CREATE and
 * WM_DESTROY, so the methods test their pointers for null.
 */
#include "viewer/module/VWndMammoHPSeq.h"

#include "Wendril/EXComboBox.h"
#include "Wendril/EXComboBoxTheme.h"
#include "Wendril/EXResMngr.h"
#include "Wendril/RFont.h"
#include "Wendril/RFontSet.h"
#include "Ylvane/XButtonBmp.h"
#include "Ylvane/XButtonTheme.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/WindowHelpers.h"
#include "ui/DC.h"
#include "ui/Font.h"
#include "ui/PaintDC.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "viewer/actions/VSysHotKeyActionProcessor.h"
#include "viewer/layout/VMammoHPSeqManager.h"
#include "viewer/module/VViewerFrmServices.h"
#include "viewer/module/VViewerObjectSet.h"
#include "viewer/module/ViewerObject.h"
#include "viewer/protocol/VDlgMammoHPSeqConfig.h"

#include <algorithm>

namespace vwndmammohpseq {

constexpr DWORD kListStyle = 0x40200203;
constexpr DWORD kButtonStyle = 0x50000C40;
constexpr UINT kListTheme = 902000022;
constexpr UINT kListFontSet = 300000202;
constexpr COLORREF kFace = RGB(77, 78, 98);
constexpr COLORREF kBand = RGB(108, 111, 133);
constexpr UINT kSequencesChanged = 172;
constexpr wchar_t kConfigEntry[] = L"Config...";

// Shared by all bars and not owned; null means the viewer's own manager.
CVMammoHPSeqManager* g_testManager = nullptr;

// The zoom steps are those of ButtonSide: 119 gives 6407, 120 gives 6406 and 160 gives 6410.
UINT PreviousBitmap(int zoom)
{
    return zoom < 120 ? 6407u : zoom < 160 ? 6406u : 6410u;
}

UINT NextBitmap(int zoom)
{
    return zoom < 120 ? 6404u : zoom < 160 ? 6409u : 6408u;
}

} // namespace vwndmammohpseq

CVWndMammoHPSeq::CVWndMammoHPSeq(int type, int zoomPercent) : m_type(type), m_zoomPercent(zoomPercent) {}

CVWndMammoHPSeq::~CVWndMammoHPSeq()
{
    // The window has to go while this class is still whole: from the base destructor the virtual
    // WindowProc would no longer arrive here, and Destroy would not run.
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

void CVWndMammoHPSeq::SetSequenceManagerForTest(CVMammoHPSeqManager* manager)
{
    vwndmammohpseq::g_testManager = manager;
}

CVMammoHPSeqManager& CVWndMammoHPSeq::Sequences()
{
    return vwndmammohpseq::g_testManager != nullptr ? *vwndmammohpseq::g_testManager
                                                    : CVViewerObjectSet::Get().MammoHPSequences();
}

int CVWndMammoHPSeq::ButtonSide(int zoomPercent)
{
    return zoomPercent < 120 ? 24 : zoomPercent < 160 ? 29 : 38;
}

BOOL CVWndMammoHPSeq::CreateSequence(CWnd* parent, UINT id)
{
    return CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(), parent, id);
}

int CVWndMammoHPSeq::OnCreateBar()
{
    namespace m = vwndmammohpseq;
    m_list = std::make_unique<CEXComboBox>();
    m_list->CreateEx(WS_EX_LEFTSCROLLBAR, L"ComboBox", L"", m::kListStyle, CRect(), this, kList);
    CRect window;
    GetWindowRect(&window);
    // The resource manager is chosen by the bar's centre on the screen. Where it, the theme or the
    // font is missing, a default-constructed object takes its place and creation goes on.
    auto* resources = static_cast<CEXResMngr*>(GetResManager(window.CenterPoint()));
    auto* source = resources != nullptr ? dynamic_cast<CEXComboBoxTheme*>(resources->GetTheme(m::kListTheme)) : nullptr;
    // The theme and the font are private copies, because the font is enlarged and the theme's font
    // set replaced below; doing that to the shared resources would alter other controls using
    // them.
    m_theme = source != nullptr ? std::make_unique<CEXComboBoxTheme>(*source) : std::make_unique<CEXComboBoxTheme>();
    CRFontSet* fonts = resources != nullptr ? resources->GetFontSet(m::kListFontSet) : nullptr;
    const CRFont* base = fonts != nullptr ? fonts->GetFont(0) : nullptr;
    m_font = base != nullptr ? std::make_unique<CRFont>(*base) : std::make_unique<CRFont>();
    m_font->SetSize(m_font->GetSize() + 14);
    m_fontSet = std::make_unique<CRFontSet>();
    for (int state = 0; state < 4; ++state)
        m_fontSet->SetFont(state, m_font.get());
    m_theme->m_pFontSet = m_fontSet.get();
    m_list->SetTheme(m_theme.get());
    m_list->SetAutoDroppedWidth(TRUE);
    m_list->UseMouseWheelAtEdit(FALSE);
    RefreshSequences();
    const int side = static_cast<int>(24 * (m_zoomPercent / 100.0f));
    const auto button = [&](UINT id, UINT bitmap) {
        auto made = std::make_unique<CXButtonBmp>(-1);
        made->Create(L"", m::kButtonStyle, CRect(), this, id);
        made->LoadBitmaps(GetViewerModuleInstance(), bitmap, CSize(side, side), m::kFace, 0xFFFD);
        auto theme = std::make_unique<CXButtonTheme>();
        theme->SetBkColor(m::kFace);
        made->SetTheme(theme.release()); // the button takes its theme
        return made;
    };
    m_previous = button(kPreviousStep, m::PreviousBitmap(m_zoomPercent));
    m_next = button(kNextStep, m::NextBitmap(m_zoomPercent));
    return 0;
}

void CVWndMammoHPSeq::RefreshSequences()
{
    if (m_list == nullptr || m_list->GetSafeHwnd() == nullptr)
        return;
    CVMammoHPSeqManager& sequences = Sequences();
    m_list->ResetContent();
    for (int i = 0; i < sequences.GetSequenceCount(); ++i)
        m_list->AddString(sequences.GetSequenceName(i));
    // This entry has to stay last, since OnChoose knows it by its position and not by its text:
    // with three sequences at 0 to 2 it is entry 3.
    m_list->AddString(vwndmammohpseq::kConfigEntry);
    m_lastApplied = sequences.GetDefaultSequenceIndex();
    // A default of -1 clears the selection, and Paint then draws no name.
    m_list->SetCurSel(m_lastApplied);
    Invalidate(FALSE);
}

void CVWndMammoHPSeq::NotifyToolbox()
{
    if (CVSubject* subject = viewer_frm::ChangeSubject())
        subject->Notify(vwndmammohpseq::kSequencesChanged);
}

void CVWndMammoHPSeq::OnChoose(int index)
{
    CVMammoHPSeqManager& sequences = Sequences();
    if (m_list != nullptr && index == m_list->GetCount() - 1) {
        // The dialog is given the live manager itself, so accepting it only needs a save, while
        // refusing it loads the saved sequences again to drop any edits.
        CVDlgMammoHPSeqConfig dialog(&sequences, this);
        if (DOMODAL(&dialog) == 1) {
            sequences.SaveSequences();
            NotifyToolbox();
        } else {
            sequences.LoadSequences();
            // After the reload the sequence applied before becomes the default again, and the
            // selection leaves the configuration entry for it; -1 means there was none to restore.
            if (m_lastApplied >= 0)
                sequences.SetDefaultSequence(m_lastApplied, 0);
            m_list->SetCurSel(m_lastApplied);
        }
    } else if (index >= 0 && index < sequences.GetSequenceCount()) {
        sequences.SetDefaultSequence(index, 1);
        m_lastApplied = index;
        NotifyToolbox();
    }
    Invalidate(FALSE);
}

void CVWndMammoHPSeq::Layout(int cx, int cy)
{
    // At zoom 100 and a width of 300 the previous button spans 1 to 25 and the next one 275 to
    // 299, which leaves a one-pixel border.
    const int b = ButtonSide(m_zoomPercent);
    if (m_previous != nullptr)
        m_previous->MoveWindow(1, 1, b, cy - 2, TRUE);
    if (m_next != nullptr)
        m_next->MoveWindow(cx - b - 1, 1, b, cy - 2, TRUE);
    if (m_list != nullptr)
        m_list->MoveWindow(b + 2, 1, cx - 2 * b - 2, cy - 2, TRUE);
}

void CVWndMammoHPSeq::Paint()
{
    // Needed even when no name is drawn: the paint DC validates the window, and WindowProc does
    // not pass WM_PAINT on.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(0, 0, 0));
    CRect band = client;
    band.DeflateRect(1, 1);
    dc.FillSolidRect(&band, vwndmammohpseq::kBand);
    CString text;
    if (m_list != nullptr && m_list->GetCurSel() >= 0)
        m_list->GetLBText(m_list->GetCurSel(), text);
    if (text.IsEmpty() || m_previous == nullptr || m_next == nullptr)
        return;
    CRect previous, next;
    m_previous->GetWindowRect(&previous);
    m_next->GetWindowRect(&next);
    ScreenToClient(&previous);
    ScreenToClient(&next);
    CFont font;
    font.CreateFont(static_cast<int>(13 * (m_zoomPercent / 100.0f)), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                    DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma");
    CFont* old = dc.SelectObject(&font);
    // With the buttons at 1 to 25 and 275 to 299 this is 275 - 25 - 4 = 246 pixels. The fitting
    // has to come after the font is selected, because it measures with the DC's current font; if
    // not even one character fits, the text ends up empty.
    const int width = next.left - previous.right - 4;
    text = FitText(text, width, [&](const CString& t) { return dc.GetTextExtent(t).cx; });
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    CRect span(previous.right, client.top + 1, previous.right + width, client.bottom - 1);
    dc.DrawText(text, &span, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.SelectObject(old);
}

void CVWndMammoHPSeq::Destroy()
{
    // WM_DESTROY reaches the bar before its children, so they are destroyed here, while the theme
    // and fonts handed to the list still exist. The releases then go from user to used: list,
    // theme, font set, font.
    for (CWnd* child : {static_cast<CWnd*>(m_list.get()), static_cast<CWnd*>(m_previous.get()),
                        static_cast<CWnd*>(m_next.get())})
        if (child != nullptr && child->GetSafeHwnd() != nullptr)
            child->DestroyWindow();
    m_list.reset();
    m_previous.reset();
    m_next.reset();
    m_theme.reset();
    m_fontSet.reset();
    m_font.reset();
}

BOOL CVWndMammoHPSeq::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id == kList && code == CBN_SELCHANGE && m_list != nullptr) {
        OnChoose(m_list->GetCurSel());
        return TRUE;
    }
    if (code == BN_CLICKED && (id == kPreviousStep || id == kNextStep)) {
        CVSysHotKeyActionProcessor& actions = CVViewerObjectSet::Get().HotKeyActions();
        if (id == kPreviousStep)
            actions.ActionMammoHPSeqPrev();
        else
            actions.ActionMammoHPSeqNext();
    }
    return CWnd::OnCommand(wParam, lParam);
}

LRESULT CVWndMammoHPSeq::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        if (CWnd::WindowProc(message, wParam, lParam) == -1)
            return -1;
        return OnCreateBar();
    case WM_DESTROY:
        Destroy();
        break;
    case WM_SIZE:
        // A collapsed bar leaves its children where they were, as Layout would compute negative
        // sizes.
        if (LOWORD(lParam) > 0 && HIWORD(lParam) > 0)
            Layout(LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
        // A click that lands on the bar itself opens the list, or closes it when it is already
        // down.
        if (m_list != nullptr && m_list->GetCount() > 0)
            m_list->ShowDropDown(m_list->GetDroppedState() == FALSE ? TRUE : FALSE);
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
