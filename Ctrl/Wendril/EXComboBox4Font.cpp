/*
 * Fills a combo box with the installed font family names and finds the item that stands for a
 * stored face name. Filling needs a window, so it runs at the end of creation or subclassing, or
 * when RegFonts is called if it was deferred. A lookup tries the list first and then asks GDI
 * which family it would really draw the face with.
 */
#include "Wendril/EXComboBox4Font.h"

#include "ui/ClientDC.h"
#include "ui/Font.h"
#include "ui/Gdi.h"

#include <cwchar>

CEXComboBox4Font::~CEXComboBox4Font() = default;

void CEXComboBox4Font::RegFonts()
{
    if (!m_hWnd) return;
    SendMessage(CB_RESETCONTENT);
    // An explicit fill ends the deferral, so a later creation or subclassing of the same object
    // fills the box again.
    m_bDeferFill = 0;
    CClientDC dc(this);
    ::EnumFontFamiliesW(dc.GetSafeHdc(), nullptr, &AddFontFamilies, reinterpret_cast<LPARAM>(this));
}

int CEXComboBox4Font::FindFace(const CString& face)
{
    if (!m_hWnd || face.IsEmpty())
        return CB_ERR;
    const int listed = FindString(-1, face);
    return listed != CB_ERR ? listed : FindFamilyOf(DrawnFamily(face));
}

CString CEXComboBox4Font::DrawnFamily(const CString& face)
{
    LOGFONTW asked{};
    // Copies at most 31 characters into the zeroed structure, so the name stays terminated.
    std::wcsncpy(asked.lfFaceName, face.GetString(), LF_FACESIZE - 1);
    CFont font;
    if (!font.CreateFontIndirect(&asked))
        return CString();
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&font);
    WCHAR drawn[LF_FACESIZE] = {};
    dc.GetTextFace(LF_FACESIZE, drawn);
    dc.SelectObject(old);
    return CString(drawn);
}

// A width of a family ("DejaVu Sans Condensed") is listed under its family's name: the longest
// item the name begins with.
int CEXComboBox4Font::FindFamilyOf(const CString& drawn)
{
    if (drawn.IsEmpty())
        return CB_ERR;
    int best = CB_ERR, bestLength = 0;
    for (int i = 0; i < GetCount(); ++i) {
        CString item;
        GetLBText(i, item);
        // For "DejaVu Sans Condensed", "DejaVu Sans" matches with 11 characters, while "DejaVu
        // Sans Mono" fails against "DejaVu Sans Cond". Empty items cannot win, because their
        // length does not exceed 0.
        if (item.GetLength() > bestLength && drawn.Left(item.GetLength()).CompareNoCase(item) == 0) {
            best = i;
            bestLength = item.GetLength();
        }
    }
    return best;
}

// Each family once: a name that an item already begins with is not added again.
int CEXComboBox4Font::AddFontFamilies(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM box)
{
    auto* self = reinterpret_cast<CEXComboBox4Font*>(box);
    const auto* full = reinterpret_cast<const ENUMLOGFONTW*>(font);
    if (self && full && self->FindString(0, full->elfFullName) == CB_ERR) self->AddString(full->elfFullName);
    // Non-zero keeps the enumeration going; zero would end it after this family.
    return 1;
}

void CEXComboBox4Font::PreSubclassWindow()
{
    CEXComboBox::PreSubclassWindow();
    if (!m_bDeferFill) RegFonts();
}

LRESULT CEXComboBox4Font::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_CREATE) return CEXComboBox::WindowProc(message, wParam, lParam);
    const LRESULT result = CEXComboBox::WindowProc(message, wParam, lParam);
    // A result of -1 means creation failed and the window is going away, so it is not filled.
    if (result != -1 && !m_bDeferFill) RegFonts();
    return result;
}
