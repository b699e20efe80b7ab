/*
 * Keeps the latest requests made to the toolbar container and announces them by code. A method
 * that announces stores its values before it calls the inherited Notify, so an observer reacting
 * to the code can fetch the new state through the getters. The patient-tab start indexes are kept
 * without any announcement.
 */
#include "api/config/VTBContainerData.h"

#include <cwchar>

CVTBContainerData::CVTBContainerData() = default;

CVTBContainerData::~CVTBContainerData() = default;

void CVTBContainerData::SelectRadioBtn(HINSTANCE module, unsigned int id)
{
    // Set before the early return, so that IsRadioBtnChanged reports 0 after a repeated selection.
    // A first call with a null module and id 0 equals the initial state and is not announced.
    m_radioChanged = module != m_radioModule || id != m_radioId ? 1 : 0;
    if (m_radioChanged == 0)
        return;
    m_radioModule = module;
    m_radioId = id;
    Notify(107);
}

void CVTBContainerData::GetSelectRadioBtn(HINSTANCE* module, unsigned int* id) const
{
    if (module != nullptr)
        *module = m_radioModule;
    if (id != nullptr)
        *id = m_radioId;
}

int CVTBContainerData::EnableBtn(HINSTANCE module, unsigned int id, int enable)
{
    m_enableModule = module;
    m_enableId = id;
    m_enableFlag = enable;
    Notify(110);
    return 1;
}

void CVTBContainerData::GetEnableBtn(HINSTANCE* module, unsigned int* id, int* enable) const
{
    if (module != nullptr)
        *module = m_enableModule;
    if (id != nullptr)
        *id = m_enableId;
    if (enable != nullptr)
        *enable = m_enableFlag;
}

int CVTBContainerData::Store(int type, int index, int code)
{
    m_tbType = type;
    m_tbIndex = index;
    Notify(static_cast<std::uint64_t>(code));
    return 1;
}

int CVTBContainerData::AddTB(int type, int index) { return Store(type, index, 104); }
int CVTBContainerData::DeleteTB(int type, int index) { return Store(type, index, 105); }
int CVTBContainerData::ReplaceTB(int type, int index) { return Store(type, index, 106); }

int CVTBContainerData::HideTBInfo(int index)
{
    if (index == m_shownInfo)
        return 0;
    m_shownInfo = index;
    Notify(160);
    return 1;
}

void CVTBContainerData::ApplyHP(CString key)
{
    m_defaultModality.Empty();
    // wcstol reads the leading number only: "12" gives 12, and text without one gives 0.
    m_hpKey = static_cast<int>(std::wcstol(key.GetString(), nullptr, 10));
    Notify(101);
}

void CVTBContainerData::ApplyDefaultLayout(CString modality)
{
    // -1 stands for no protocol. ApplyHP does the reverse and empties the modality, so only the
    // later of the two choices remains.
    m_hpKey = -1;
    m_defaultModality = modality;
    Notify(114);
}

int CVTBContainerData::Enable(int flag)
{
    m_enabled = flag;
    Notify(170);
    return 1;
}

void CVTBContainerData::ChangeToolbarToDedicatedFunction(CString name)
{
    m_dedicatedFunction = name;
    Notify(171);
}

int CVTBContainerData::GetPatientTabStartIndex(int key) const
{
    const auto it = m_patientTabStart.find(key);
    return it == m_patientTabStart.end() ? 0 : it->second;
}

void CVTBContainerData::SetPatientTabStartIndex(int key, int value, int all)
{
    // With keys 1 and 2 held, key 1, value 5 and all set give both keys 5; key 3 instead would be
    // added alone.
    if (all != 0 && m_patientTabStart.count(key) != 0) {
        for (auto& entry : m_patientTabStart)
            entry.second = value;
        return;
    }
    m_patientTabStart[key] = value;
}
