// The single instances of the two resource-library objects, made in this order when the
// library loads (the modality one follows the general one's language) and destroyed in reverse.
#include "common/VyxLibRes.h"
#include "common/VyxModalityLibRes.h"

#include <clocale>

struct VyxLibResInstances {
    void Start()
    {
        // The user's settings for texts, but numbers stay in the "C" form so that values
        // written with "%f" read back the same under any regional setting.
        std::setlocale(LC_ALL, "");
        std::setlocale(LC_NUMERIC, "C");
        VyxLibRes::SetLanguage(Vyx_LANGUAGE_ENGLISH);
        modality.m_nEventId = VyxLibRes::RegisterEvent(&VyxModalityLibRes::LanguageChangeEventProc, 0);
    }
    VyxLibRes general;
    VyxModalityLibRes modality;
};

namespace {
VyxLibResInstances& TheInstances()
{
    static VyxLibResInstances instances;
    return instances;
}
// Made when the library loads, as the instances of the class library's extension libraries.
[[maybe_unused]] const bool g_vyxLibResLoaded = [] {
    TheInstances().Start();
    return true;
}();
} // namespace

VyxLibRes& VyxLibRes::Instance()
{
    return TheInstances().general;
}

VyxModalityLibRes& VyxModalityLibRes::Instance()
{
    return TheInstances().modality;
}
