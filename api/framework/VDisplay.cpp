/*
 * Keeps one owned parameter per module handle, next to a list of names and a use count. Parameters
 * enter through AddDSParam, are lent out as raw pointers by GetDSParam and are deleted together in
 * Destroy. The switches at the end belong to the process, not to one display, so they live outside
 * the class as atomics.
 */
#include "api/framework/VDisplay.h"

#include "api/framework/VISCommonParam.h"

#include <algorithm>
#include <atomic>

namespace {

// Process-wide switches read by the viewer shell and the 3D function units.
std::atomic<int> g_keep3DJobSave{0};
std::atomic<int> g_demoFolder3DFU{0};
std::atomic<int> g_bookMark3DFU{0};

} // namespace

CVDisplay::CVDisplay() = default;

CVDisplay::~CVDisplay()
{
    // Qualified, because the derived part is already gone and a virtual call would reach a pure
    // function. After a derived Destroy has emptied the map this does nothing.
    CVDisplay::Destroy();
}

void CVDisplay::ResetDSParams()
{
    for (auto& entry : m_params)
        if (entry.second != nullptr)
            entry.second->ResetCommonParam();
}

int CVDisplay::Destroy()
{
    // Taken out first, so that a parameter's destructor finds the display empty.
    std::unordered_map<HINSTANCE, std::unique_ptr<CVISCommonParam>> params;
    params.swap(m_params);
    return 1;
}

CVDisplay* CVDisplay::GetDS()
{
    ++m_refCount;
    return this;
}

void CVDisplay::ReleaseDS()
{
    // Reaching zero deletes nothing; the count is only reported.
    --m_refCount;
}

int CVDisplay::SetParamID(CString name)
{
    if (IsParamID(name))
        return 0;
    m_names.push_front(name);
    return 1;
}

int CVDisplay::IsParamID(CString name) const
{
    return std::find(m_names.begin(), m_names.end(), name) != m_names.end() ? 1 : 0;
}

int CVDisplay::AddDSParam(HINSTANCE module, CVISCommonParam* param)
{
    std::unique_ptr<CVISCommonParam> owned(param); // ownership passes with the call
    const auto it = m_params.find(module);
    if (it != m_params.end()) {
        // When the stored pointer is handed in again, owned must let go of it, or the map would
        // keep a deleted object.
        if (param == it->second.get())
            (void)owned.release(); // the one already stored
        return 0;
    }
    if (owned == nullptr)
        return 0;
    m_params.emplace(module, std::move(owned));
    return 1;
}

CVISCommonParam* CVDisplay::GetDSParam(HINSTANCE module) const
{
    const auto it = m_params.find(module);
    // Still owned by the map, so the pointer must not be used after Destroy.
    return it == m_params.end() ? nullptr : it->second.get();
}

void CVDisplay::SetKeep3DJobSave(int flag) { g_keep3DJobSave = flag; }
int CVDisplay::IsKeep3DJobSave() { return g_keep3DJobSave; }
void CVDisplay::SetEnableDemoFolder3DFU(int flag) { g_demoFolder3DFU = flag; }
int CVDisplay::IsEnableDemoFolder3DFU() { return g_demoFolder3DFU; }
void CVDisplay::SetEnableBookMark3DFU(int flag) { g_bookMark3DFU = flag; }
int CVDisplay::IsEnableBookMark3DFU() { return g_bookMark3DFU; }
