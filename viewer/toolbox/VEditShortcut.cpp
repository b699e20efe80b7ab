/*
 * Turns key presses into a key-map code and shows that code as text. WindowProc intercepts the
 * keyboard messages and passes key-downs to CaptureKey, which lets a key map pack key and
 * modifier; SetKeyCode then checks the code, stores it and writes the text. Stored code and window
 * text change together, and without a window only the code is kept.
 */
#include "viewer/toolbox/VEditShortcut.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "ui/WinMessages.h"
#include "ui/WinUserConst.h"
#include "viewer/actions/VUIMapManager.h"
#include "viewer/module/ViewerMLSupport.h"

namespace edit_shortcut {

constexpr unsigned kNoKeyText = 1408;

struct KeyName {
    UINT key;
    const wchar_t* text;
};

// An empty text marks a key that SetKeyCode must refuse as a shortcut; a key with no row goes on
// to the ranges in ShortcutKeyName.
constexpr KeyName kKeyNames[] = {
    {9, L"Tab"},        {13, L"Enter"},      {16, L""},           {17, L""},           {27, L""},
    {32, L"SpaceBar"},  {33, L"PageUp"},     {34, L"PageDown"},   {35, L"End"},        {36, L"Home"},
    {37, L"Left"},      {38, L"Up"},         {39, L"Right"},      {40, L"Down"},       {45, L"Insert"},
    {46, L"Delete"},    {106, L"KEYPAD '*'"}, {107, L"KEYPAD '+'"}, {108, L"???"},       {109, L"KEYPAD '-'"},
    {110, L"KEYPAD '.'"}, {111, L"KEYPAD '/'"}, {186, L";"},        {187, L"="},         {188, L","},
    {189, L"-"},        {190, L"."},         {191, L"/"},         {192, L"`"},         {219, L"["},
    {220, L"\\"},       {221, L"]"},         {222, L"'"},
};

CString ShortcutKeyName(UINT key)
{
    if (key == 0)
        return CVViewerMLSupport::GetString(kNoKeyText);
    for (const KeyName& name : kKeyNames)
        if (name.key == key)
            return name.text;
    CString text;
    // 97 gives "KEYPAD 1" and 112 gives "F1". What is left is shown as the character of the same
    // number, which suits digits and letters: 65 gives "A".
    if (key >= 96 && key <= 105)
        text.Format(L"KEYPAD %d", static_cast<int>(key - 96));
    else if (key >= 112 && key <= 123)
        text.Format(L"F%d", static_cast<int>(key - 111));
    else
        text.Format(L"%c", static_cast<wchar_t>(key));
    return text;
}

} // namespace edit_shortcut

CString CVEditShortcut::KeyCodeToText(UINT keyCode)
{
    const UINT modifier = keyCode >> 16;
    const UINT key = keyCode & 0xFFFF;
    // The high word holds one modifier's virtual key, not a bit mask, so there is at most one
    // prefix: 0x110041 splits into 0x11 and 0x41 and reads "Ctrl + A".
    CString text = modifier == 0x10 ? L"Shift + " : modifier == 0x11 ? L"Ctrl + " : modifier == 0x12 ? L"Alt + " : L"";
    return text + edit_shortcut::ShortcutKeyName(key);
}

void CVEditShortcut::SetKeyCode(UINT keyCode)
{
    const UINT key = keyCode & 0xFFFF;
    const UINT modifier = keyCode >> 16;
    const bool known = modifier == 0 || modifier == 0x10 || modifier == 0x11 || modifier == 0x12;
    // A key without a name of its own is no shortcut.
    const bool named = key != 0 && key <= kLastKey && known && !edit_shortcut::ShortcutKeyName(key).IsEmpty();
    m_nKeyCode = named ? keyCode : 0;
    if (GetSafeHwnd() != nullptr)
        SetWindowText(m_nKeyCode != 0 ? KeyCodeToText(m_nKeyCode) : CString());
}

void CVEditShortcut::CaptureKey(UINT key, UINT repeat, UINT flags)
{
    if (key == 0 || key > kLastKey) {
        SetKeyCode(0);
        return;
    }
    if (auto* keys = GetViewerObject<IVUIMapManager>(corbant::kViewerUIMapManager)) {
        SetKeyCode(keys->GetKeyCode(key, repeat, flags));
        return;
    }
    // Without the viewer's key map a local one does the packing, so the box also works outside the
    // running viewer.
    CVUIMapManager codes;
    SetKeyCode(codes.GetKeyCode(key, repeat, flags));
}

void CVEditShortcut::ClearShortcut()
{
    m_nKeyCode = 0;
    if (GetSafeHwnd() != nullptr)
        SetWindowText(CString());
}

LRESULT CVEditShortcut::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (wParam == kAltKey)
            return 0;
        CaptureKey(static_cast<UINT>(wParam), static_cast<UINT>(lParam & 0xFFFF), static_cast<UINT>(lParam >> 16));
        return 0;
    // The key-down has already set the text; passed on, the character would be typed into the
    // field as well.
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_KEYUP:
    case WM_SYSKEYUP: return 0;
    // Otherwise a dialog would keep Tab, Enter and the arrows for its own navigation.
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
    default: return CEXEdit::WindowProc(message, wParam, lParam);
    }
}
