// Per-tab data of the themed tab control: the caller's value and whether the tab is enabled.
#pragma once

#include "Wendril/WendrilExport.h"
#include "base/Object.h"
#include "base/Types.h"

class WENDRIL_EXPORT CUItemData4TabCtrl : public CObject {
    DECLARE_DYNAMIC(CUItemData4TabCtrl)

public:
    CUItemData4TabCtrl() = default;
    ~CUItemData4TabCtrl() override = default;

    void SetItemData(DWORD_PTR data) { m_itemData = data; }
    DWORD_PTR GetItemData() const { return m_itemData; }
    void SetEnabled(int enabled) { m_enabled = enabled; }
    int GetEnabled() const { return m_enabled; }

private:
    DWORD_PTR m_itemData = 0;
    int m_enabled = 1;
};
