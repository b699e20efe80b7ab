// An ordered set of buttons that it owns, with radio and check-all behaviour.
#pragma once

#include "Ylvane/YlvaneExport.h"
#include "ui/WinDef.h"

#include <memory>
#include <vector>

class CXButtonBase;

class YLVANE_EXPORT CXButtonGroup {
public:
    CXButtonGroup() = default;
    CXButtonGroup(const CXButtonGroup&) = delete;
    CXButtonGroup& operator=(const CXButtonGroup&) = delete;
    virtual ~CXButtonGroup();

    int AddButton(CXButtonBase* button);
    // -1 when no button has that index (appending goes through AddButton).
    int InsertButton(int index, CXButtonBase* button);
    CXButtonBase* GetButton(int index) const;
    CXButtonBase* GetButton(UINT id) const;
    int GetCount() const { return static_cast<int>(m_buttons.size()); }
    int RemoveButton(int index);
    int RemoveAll();
    int SwapButton(int a, int b);
    int ShowButton(int index, int show);
    int ShowButtonGroup(int show);
    int SetCheckAllButton(int check);
    // Checks the radio-type target and unchecks every other radio-type button.
    int SetRadioButton(UINT id);
    int SetRadioButton(int index);
    // The first radio-type button that is checked.
    CXButtonBase* GetRadioButton() const;

private:
    static bool IsRadio(const CXButtonBase& button);
    int CheckRadio(CXButtonBase* target);
    static void Destroy(std::unique_ptr<CXButtonBase> button);

    std::vector<std::unique_ptr<CXButtonBase>> m_buttons;
};
