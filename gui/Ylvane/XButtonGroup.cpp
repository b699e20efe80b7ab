#include "Ylvane/XButtonGroup.h"

#include "Ylvane/XButtonBase.h"

#include <utility>

CXButtonGroup::~CXButtonGroup()
{
    RemoveAll();
}

bool CXButtonGroup::IsRadio(const CXButtonBase& button)
{
    return (button.GetBtnStyle() & 12) != 0;
}

void CXButtonGroup::Destroy(std::unique_ptr<CXButtonBase> button)
{
    if (button != nullptr && button->GetSafeHwnd() != nullptr)
        button->DestroyWindow();
}

int CXButtonGroup::AddButton(CXButtonBase* button)
{
    m_buttons.emplace_back(button);
    return 1;
}

int CXButtonGroup::InsertButton(int index, CXButtonBase* button)
{
    if (index < 0 || index >= GetCount())
        return -1;
    m_buttons.insert(m_buttons.begin() + index, std::unique_ptr<CXButtonBase>(button));
    return 1;
}

CXButtonBase* CXButtonGroup::GetButton(int index) const
{
    return index >= 0 && index < GetCount() ? m_buttons[static_cast<size_t>(index)].get() : nullptr;
}

CXButtonBase* CXButtonGroup::GetButton(UINT id) const
{
    for (const std::unique_ptr<CXButtonBase>& button : m_buttons)
        if (button != nullptr && button->GetSafeHwnd() != nullptr && static_cast<UINT>(button->GetDlgCtrlID()) == id)
            return button.get();
    return nullptr;
}

int CXButtonGroup::RemoveButton(int index)
{
    if (index >= 0 && index < GetCount()) {
        std::unique_ptr<CXButtonBase> button = std::move(m_buttons[static_cast<size_t>(index)]);
        m_buttons.erase(m_buttons.begin() + index);
        Destroy(std::move(button));
    }
    return 1;
}

int CXButtonGroup::RemoveAll()
{
    std::vector<std::unique_ptr<CXButtonBase>> buttons;
    buttons.swap(m_buttons);
    for (std::unique_ptr<CXButtonBase>& button : buttons)
        Destroy(std::move(button));
    return 1;
}

int CXButtonGroup::SwapButton(int a, int b)
{
    if (a < 0 || a >= GetCount() || b < 0 || b >= GetCount())
        return 0;
    std::swap(m_buttons[static_cast<size_t>(a)], m_buttons[static_cast<size_t>(b)]);
    return 1;
}

int CXButtonGroup::ShowButton(int index, int show)
{
    CXButtonBase* button = GetButton(index);
    if (button == nullptr)
        return 0;
    if (button->GetSafeHwnd() != nullptr)
        button->ShowWindow(show ? SW_SHOW : SW_HIDE);
    return 1;
}

int CXButtonGroup::ShowButtonGroup(int show)
{
    for (int i = 0; i < GetCount(); ++i)
        ShowButton(i, show);
    return show;
}

int CXButtonGroup::SetCheckAllButton(int check)
{
    for (const std::unique_ptr<CXButtonBase>& button : m_buttons)
        if (button != nullptr && button->GetCheck() != check)
            button->SetCheck(check, 1);
    return 1;
}

int CXButtonGroup::CheckRadio(CXButtonBase* target)
{
    if (target == nullptr)
        return 0;
    if (!IsRadio(*target))
        return 1;
    for (const std::unique_ptr<CXButtonBase>& button : m_buttons)
        if (button != nullptr && IsRadio(*button))
            button->SetCheck(button->GetSafeHwnd() == target->GetSafeHwnd() ? 1 : 0, 1);
    return 1;
}

int CXButtonGroup::SetRadioButton(UINT id)
{
    return CheckRadio(GetButton(id));
}

int CXButtonGroup::SetRadioButton(int index)
{
    return CheckRadio(GetButton(index));
}

CXButtonBase* CXButtonGroup::GetRadioButton() const
{
    for (const std::unique_ptr<CXButtonBase>& button : m_buttons)
        if (button != nullptr && IsRadio(*button) && button->GetCheck() == 1)
            return button.get();
    return nullptr;
}
