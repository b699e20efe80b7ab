/*
 * Lists each pair of lines with its angle and lets the user tick the pairs to show. SetAngleInfo
 * has to come before DoModal, since OnInitDialog builds the rows from the stored flags and texts.
 * Row k, flag k and text k all mean the same pair, in the order PairText counts them. OnOK writes
 * the ticks back into the flags, where the caller reads them with GetFlags; cancelling leaves them
 * as they were set.
 */
#include "Fendrix/VDlgMeasureMultipleCobbAngleText.h"

#include "Fendrix/VFendrixDialog.h"
#include "ui/ClientDC.h"
#include "ui/DialogTemplate.h"
#include "ui/User.h"

#include <algorithm>
#include <utility>

namespace vdlgmeasuremultiplecobbangletext {

// A COLORREF is laid out 0x00BBGGRR, so this is red 0x6C, green 0x6F, blue 0x85.
constexpr COLORREF kBackground = 0x856F6C;
constexpr COLORREF kTextColour = 0xE7D3D1;

CDialogTemplate MakeTemplate()
{
    CDialogTemplate t(L"Display Angle Info", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 210, 257,
                      L"MS Shell Dlg", 8);
    t.Control(L"", CVDlgMeasureMultipleCobbAngleText::kList, L"SysListView32",
              WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_LIST | LVS_SHOWSELALWAYS, 7, 7, 196, 220);
    t.DefPushButton(L"OK", IDOK, 45, 235, 50, 14);
    t.PushButton(L"Cancel", IDCANCEL, 115, 235, 50, 14);
    return t;
}

// The hook is a function-local static, built on first use, so SetRunHook works even during static
// initialisation. It is shared by all instances of the dialog.
CVDlgMeasureMultipleCobbAngleText::RunHook& Hook()
{
    static CVDlgMeasureMultipleCobbAngleText::RunHook hook;
    return hook;
}

} // namespace vdlgmeasuremultiplecobbangletext

void CVDlgMeasureMultipleCobbAngleText::SetRunHook(RunHook hook)
{
    vdlgmeasuremultiplecobbangletext::Hook() = std::move(hook);
}

CVDlgMeasureMultipleCobbAngleText::CVDlgMeasureMultipleCobbAngleText(CVUIAnnotate* /*tool*/, CWnd* parent)
    : CDialog(Template(), parent)
{
}

// Built once and kept until the program ends, so the reference handed to the CDialog constructor
// stays valid.
const CDialogTemplate& CVDlgMeasureMultipleCobbAngleText::Template()
{
    static const CDialogTemplate layout = vdlgmeasuremultiplecobbangletext::MakeTemplate();
    return layout;
}

void CVDlgMeasureMultipleCobbAngleText::SetAngleInfo(const std::vector<int>& flags, int lines,
                                                     const std::vector<CString>& texts)
{
    // Fewer than two lines form no pair; whatever was stored before is kept.
    if (lines < 2)
        return;
    m_lines = lines;
    m_texts = texts;
    m_flags.clear();
    // Flags are reduced to 0 or 1 because OnInitDialog ticks a row only for exactly 1; a flag of 5
    // becomes 1.
    for (int flag : flags)
        m_flags.push_back(flag != 0 ? 1 : 0);
}

// Walks the pairs in order until it reaches the k-th. With 4 lines the order is 1-2, 1-3, 1-4,
// 2-3, 2-4, 3-4, so k = 3 gives "2 - 3 : " and the fourth text. A k that is negative, past the
// last pair or without a text gives an empty string.
CString CVDlgMeasureMultipleCobbAngleText::PairText(int k) const
{
    int index = 0;
    for (int i = 1; i < m_lines; ++i)
        for (int j = i + 1; j <= m_lines; ++j, ++index)
            if (index == k && static_cast<size_t>(k) < m_texts.size()) {
                CString text;
                text.Format(L"%d - %d : %s", i, j, m_texts[static_cast<size_t>(k)].GetString());
                return text;
            }
    return CString();
}

INT_PTR CVDlgMeasureMultipleCobbAngleText::DoModal()
{
    // Lives until the function returns, so it covers the hook's run as well as the modal loop.
    const CVFendrixDialog::ResourceScope scope;
    if (vdlgmeasuremultiplecobbangletext::Hook())
        return vdlgmeasuremultiplecobbangletext::Hook()(*this);
    return CDialog::DoModal();
}

BOOL CVDlgMeasureMultipleCobbAngleText::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list.SubclassDlgItem(kList, this);
    m_list.SetBkColor(vdlgmeasuremultiplecobbangletext::kBackground);
    m_list.SetTextBkColor(vdlgmeasuremultiplecobbangletext::kBackground);
    m_list.SetTextColor(vdlgmeasuremultiplecobbangletext::kTextColour);
    // The platform list draws no grid lines; rows and check boxes are what the choice needs.
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
    m_list.InsertColumn(0, L"", LVCFMT_CENTER, 100);
    // n lines give n(n - 1)/2 pairs: 4 lines need 6 flags and 6 texts. If either count differs, no
    // row is added.
    const int pairs = m_lines * (m_lines - 1) / 2;
    if (m_lines >= 2 && m_texts.size() == m_flags.size() && static_cast<size_t>(pairs) == m_flags.size())
        for (int k = 0; k < pairs; ++k) {
            m_list.InsertItem(k, PairText(k).GetString());
            m_list.SetCheck(k, m_flags[static_cast<size_t>(k)] == 1);
        }
    // Comes after the rows, because the width is measured from their texts.
    FitColumn();
    CenterWindow();
    return TRUE;
}

// The pairs' column as wide as the list, or wider where a row's check box and text need more:
// a column narrower than "1 - 2 : @11.31(191.31)" showed the row cut to an ellipsis.
void CVDlgMeasureMultipleCobbAngleText::FitColumn()
{
    CRect client;
    m_list.GetClientRect(&client);
    CClientDC dc(&m_list);
    // Texts are measured in the list's own font; a new DC would otherwise measure in its default
    // one. The old font is put back before the DC goes.
    CFont* old = dc.SelectObject(m_list.GetFont());
    int widest = 0;
    int line = 0;
    // An empty list leaves both maxima at 0, and the column takes the client width. With a client
    // of 300, a widest text of 280 and a line height of 14, the column becomes 280 + 42 = 322.
    for (int k = 0; k < m_list.GetItemCount(); ++k) {
        const CSize size = dc.GetTextExtent(m_list.GetItemText(k, 0));
        widest = std::max(widest, static_cast<int>(size.cx));
        line = std::max(line, static_cast<int>(size.cy));
    }
    dc.SelectObject(old);
    // The check box, about a line's height square, and the margins around it and the text.
    m_list.SetColumnWidth(0, std::max(static_cast<int>(client.Width()), widest + 3 * line));
}

void CVDlgMeasureMultipleCobbAngleText::OnOK()
{
    // Without a list window, as when a run hook calls this directly, the flags stand as set. With
    // one, a pair that has no row counts as unticked.
    if (m_list.GetSafeHwnd() != nullptr)
        for (size_t k = 0; k < m_flags.size(); ++k)
            m_flags[k] = static_cast<int>(k) < m_list.GetItemCount() && m_list.GetCheck(static_cast<int>(k)) ? 1 : 0;
    CDialog::OnOK();
}
