/*
 * Registers four report object classes by name in the constructor of one static object, which also
 * notes the module this code lives in. The two public getters only read what that constructor
 * stored.
 */
#include "ecg/DraskenLibrary.h"

#include "ecg/VyxREOBJ_DiagnosisTable.h"
#include "ecg/VyxREOBJ_Grid.h"
#include "ecg/VyxREOBJ_MeasureLine.h"
#include "ecg/VyxREOBJ_Wave.h"

#include "gdi/Tolvask_Util.h"

#include "base/Module.h"

namespace drasken_library {

class Library {
public:
    // The address of one of the library's own functions identifies its module. The registrations
    // are joined by &&, so the first failure skips the remaining ones and leaves m_started false.
    Library() : m_module(base::GetModuleOfAddress(reinterpret_cast<const void*>(&DraskenLibrary::IsStarted)))
    {
        // Report designs stored as drawing documents name these classes.
        m_started = Tolvask_Util::RegisterObject(L"VyxREOBJ_DiagnosisTable", RUNTIME_CLASS(VyxREOBJ_DiagnosisTable)) &&
                    Tolvask_Util::RegisterObject(L"VyxREOBJ_Grid", RUNTIME_CLASS(VyxREOBJ_Grid)) &&
                    Tolvask_Util::RegisterObject(L"VyxREOBJ_MeasureLine", RUNTIME_CLASS(VyxREOBJ_MeasureLine)) &&
                    Tolvask_Util::RegisterObject(L"VyxREOBJ_Wave", RUNTIME_CLASS(VyxREOBJ_Wave));
    }
    HINSTANCE Module() const { return m_module; }
    int IsStarted() const { return m_started ? 1 : 0; }

private:
    HINSTANCE m_module;
    bool m_started = false;
};

const Library library;

}  // namespace drasken_library

HINSTANCE DraskenLibrary::GetResourceModule() { return drasken_library::library.Module(); }

int DraskenLibrary::IsStarted() { return drasken_library::library.IsStarted(); }
