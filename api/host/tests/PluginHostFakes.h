// The viewer objects a function-unit plug-in registers with, as fakes that keep what they are
// given: the display, the GUI controllers by module and the settings objects by name.
#pragma once

#include "api/config/VGUIController.h"
#include "api/config/VProperties.h"
#include "api/framework/VDisplay.h"
#include "api/host/IVGUIControllerManager.h"
#include "api/host/IVPropertyManager.h"

#include <algorithm>
#include <map>
#include <vector>

namespace hostfakes {

class Display : public CVDisplay {
public:
    int Destroy() override { return 1; }
};

class Controllers : public IVGUIControllerManager {
public:
    int AddGUIController(HINSTANCE module, CVGUIController* controller) override
    {
        if (refuse)
            return 0;
        held[module] = controller;
        return 1;
    }
    CVGUIController* GetGUIController(HINSTANCE module) override
    {
        auto it = held.find(module);
        return it == held.end() ? nullptr : it->second;
    }
    CVGUIController* RemoveGUIController(HINSTANCE module) override
    {
        CVGUIController* controller = GetGUIController(module);
        held.erase(module);
        return controller;
    }
    std::map<HINSTANCE, CVGUIController*> held;
    bool refuse = false;  // answers 0 and keeps nothing, as a manager that already has one
};

class PropertyManager : public IVPropertyManager {
public:
    int AddProperties(CString name, CVProperties* properties) override
    {
        if (refuse)
            return 0;
        properties->SetFUName(name);
        held.push_back(properties);
        return 1;
    }
    CVProperties* GetProperties(CString name) override
    {
        for (CVProperties* p : held)
            if (p->GetFUName() == name)
                return p;
        return nullptr;
    }
    int RemoveProperties(CVProperties* properties) override
    {
        const auto it = std::find(held.begin(), held.end(), properties);
        if (it == held.end())
            return 0;
        held.erase(it);
        return 1;
    }
    std::vector<CVProperties*> held;
    bool refuse = false;  // answers 0 and keeps nothing
};

} // namespace hostfakes
