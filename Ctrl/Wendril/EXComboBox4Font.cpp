#include "Wendril/EXComboBox4Font.h"

#include "ui/ClientDC.h"
#include "ui/Gdi.h"

CEXComboBox4Font::~CEXComboBox4Font() = default;

void CEXComboBox4Font::RegFonts()
{
    if (!m_hWnd) return;
    SendMessage(CB_RESETCONTENT);
    m_bDeferFill = 0;
    CClientDC dc(this);
    ::EnumFontFamiliesW(dc.GetSafeHdc(), nullptr, &AddFontFamilies, reinterpret_cast<LPARAM>(this));
}

// Each family once: a name that an item already begins with is not added again.
int CEXComboBox4Font::AddFontFamilies(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM box)
{
    auto* self = reinterpret_cast<CEXComboBox4Font*>(box);
    const auto* full = reinterpret_cast<const ENUMLOGFONTW*>(font);
    if (self && full && self->FindString(0, full->elfFullName) == CB_ERR) self->AddString(full->elfFullName);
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
    if (result != -1 && !m_bDeferFill) RegFonts();
    return result;
}
