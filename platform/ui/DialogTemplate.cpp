#include "ui/DialogTemplate.h"

#include <map>
#include <memory>
#include <mutex>

CDialogTemplate::CDialogTemplate(LPCWSTR caption, DWORD style, short x, short y, short cx, short cy, LPCWSTR fontFace,
                                 WORD pointSize, DWORD exStyle)
    : m_caption(caption ? caption : L""), m_style(style), m_exStyle(exStyle), m_x(x), m_y(y), m_cx(cx), m_cy(cy),
      m_font(fontFace ? fontFace : L"MS Shell Dlg"), m_pointSize(pointSize)
{
}

CDialogTemplate& CDialogTemplate::Control(LPCWSTR text, int id, LPCWSTR className, DWORD style, short x, short y,
                                          short cx, short cy, DWORD exStyle)
{
    m_items.push_back(DialogItem{className ? className : L"Static", id, text ? text : L"", x, y, cx, cy,
                                 style | WS_CHILD, exStyle});
    return *this;
}

#define UI_CONTROL(Name, cls, defaults)                                                                           \
    CDialogTemplate& CDialogTemplate::Name(LPCWSTR text, int id, short x, short y, short cx, short cy, DWORD style) \
    {                                                                                                             \
        return Control(text, id, cls, (defaults) | WS_VISIBLE | style, x, y, cx, cy);                             \
    }

UI_CONTROL(PushButton, L"Button", BS_PUSHBUTTON | WS_TABSTOP)
UI_CONTROL(DefPushButton, L"Button", BS_DEFPUSHBUTTON | WS_TABSTOP)
UI_CONTROL(CheckBox, L"Button", BS_CHECKBOX | WS_TABSTOP)
UI_CONTROL(AutoCheckBox, L"Button", BS_AUTOCHECKBOX | WS_TABSTOP)
UI_CONTROL(RadioButton, L"Button", BS_RADIOBUTTON)
UI_CONTROL(AutoRadioButton, L"Button", BS_AUTORADIOBUTTON)
UI_CONTROL(GroupBox, L"Button", BS_GROUPBOX)
UI_CONTROL(LText, L"Static", SS_LEFT | WS_GROUP)
UI_CONTROL(CText, L"Static", SS_CENTER | WS_GROUP)
UI_CONTROL(RText, L"Static", SS_RIGHT | WS_GROUP)
#undef UI_CONTROL

CDialogTemplate& CDialogTemplate::EditText(int id, short x, short y, short cx, short cy, DWORD style)
{
    return Control(L"", id, L"Edit", ES_LEFT | WS_BORDER | WS_TABSTOP | WS_VISIBLE | style, x, y, cx, cy);
}

CDialogTemplate& CDialogTemplate::ListBox(int id, short x, short y, short cx, short cy, DWORD style)
{
    return Control(L"", id, L"ListBox", LBS_NOTIFY | WS_BORDER | WS_VISIBLE | style, x, y, cx, cy);
}

CDialogTemplate& CDialogTemplate::ComboBox(int id, short x, short y, short cx, short cy, DWORD style)
{
    return Control(L"", id, L"ComboBox", WS_VISIBLE | style, x, y, cx, cy);
}

CDialogTemplate& CDialogTemplate::ScrollBar(int id, short x, short y, short cx, short cy, DWORD style)
{
    return Control(L"", id, L"ScrollBar", WS_VISIBLE | style, x, y, cx, cy);
}

namespace {

struct Templates {
    std::mutex mutex;
    std::map<UINT, std::unique_ptr<CDialogTemplate>> byId;
    std::map<std::wstring, std::unique_ptr<CDialogTemplate>> byName;
};

Templates& AllTemplates()
{
    static Templates t;
    return t;
}

}  // namespace

void AfxRegisterDialogTemplate(UINT id, const CDialogTemplate& t)
{
    std::lock_guard lock(AllTemplates().mutex);
    AllTemplates().byId[id] = std::make_unique<CDialogTemplate>(t);
}

void AfxRegisterDialogTemplate(LPCWSTR name, const CDialogTemplate& t)
{
    if (!name) return;
    std::lock_guard lock(AllTemplates().mutex);
    AllTemplates().byName[name] = std::make_unique<CDialogTemplate>(t);
}

const CDialogTemplate* AfxFindDialogTemplate(LPCWSTR name)
{
    if (!name) return nullptr;
    std::lock_guard lock(AllTemplates().mutex);
    if (IS_INTRESOURCE(name)) {
        auto it = AllTemplates().byId.find(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name)));
        return it == AllTemplates().byId.end() ? nullptr : it->second.get();
    }
    auto it = AllTemplates().byName.find(name);
    return it == AllTemplates().byName.end() ? nullptr : it->second.get();
}
