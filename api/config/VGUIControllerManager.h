// The GUI controller manager (viewer object 5004): the GUI controllers by module, owned from
// their registration; building the GUI data waits for the configuration work.
#pragma once

#include "api/config/VGUIController.h"
#include "api/host/IVGUIControllerManager.h"
#include "base/CString.h"
#include "api/framework/StandInJournal.h"

#include <memory>
#include <utility>
#include <vector>

class CVToolboxDataManager;

class CVGUIControllerManager : public IVGUIControllerManager {
public:
    int MakeGUIData(int highResolution)
    {
        NoteStandInCall("CVGUIControllerManager::MakeGUIData");
        return 1;
    }
    int Initialize()
    {
        NoteStandInCall("CVGUIControllerManager::Initialize");
        return 1;
    }
    int AddGUIController(HINSTANCE module, CVGUIController* controller) override
    {
        NoteStandInCall("CVGUIControllerManager::AddGUIController");
        if (controller == nullptr)
            return 0;
        m_controllers.emplace_back(module, std::unique_ptr<CVGUIController>(controller));
        return 1;
    }
    CVGUIController* GetGUIController(HINSTANCE module) override
    {
        for (auto& entry : m_controllers)
            if (entry.first == module)
                return entry.second.get();
        return nullptr;
    }
    CVGUIController* RemoveGUIController(HINSTANCE module) override
    {
        for (auto it = m_controllers.begin(); it != m_controllers.end(); ++it) {
            if (it->first == module) {
                CVGUIController* controller = it->second.release();
                m_controllers.erase(it);
                return controller;
            }
        }
        return nullptr;
    }
    // Ends and deletes every controller.
    int UnInitialize()
    {
        NoteStandInCall("CVGUIControllerManager::UnInitialize");
        m_controllers.clear();
        return 1;
    }

    int GetControllerCount() const { return static_cast<int>(m_controllers.size()); }
    CVGUIController* GetControllerAt(int index) const
    {
        return index >= 0 && index < GetControllerCount() ? m_controllers[static_cast<size_t>(index)].second.get()
                                                          : nullptr;
    }
    // Puts the tools of the named preset into the toolbox data for toolbar 1 or 2; the presets
    // come with the toolbar configuration, until then the request is noted.
    void GetToolbarPreset(CVToolboxDataManager* toolbox, CString name, int toolbar, int flag)
    {
        (void)toolbox;
        (void)flag;
        NoteStandInCall("CVGUIControllerManager::GetToolbarPreset");
        m_presetRequests.emplace_back(name, toolbar);
    }
    const std::vector<std::pair<CString, int>>& GetPresetRequests() const { return m_presetRequests; }

private:
    std::vector<std::pair<HINSTANCE, std::unique_ptr<CVGUIController>>> m_controllers;
    std::vector<std::pair<CString, int>> m_presetRequests;
};
