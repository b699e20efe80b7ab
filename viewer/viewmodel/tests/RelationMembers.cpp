/*
 * The parameter overrides write their log entry before handing the call to the real CVParameter,
 * so the log shows call order even if the base makes further logged calls, and the base's result
 * comes back unchanged.
 */
#include "viewer/viewmodel/tests/RelationMembers.h"

namespace relationmembers {

int ScriptedParam::Attach(IVObserver* observer)
{
    Note("attach", NameOf(observer));
    return CVParameter::Attach(observer);
}

int ScriptedParam::Detach(IVObserver* observer)
{
    Note("detach", NameOf(observer));
    return CVParameter::Detach(observer);
}

int ScriptedParam::AddOnParam(IVParameter* param)
{
    Note("addon", NameOf(param));
    return CVParameter::AddOnParam(param);
}

int ScriptedParam::RemoveAddOnParam(IVParameter* param)
{
    Note("remove", NameOf(param));
    return CVParameter::RemoveAddOnParam(param);
}

int ScriptedParam::Reset(int flag)
{
    Note("reset", std::to_string(flag));
    return CVParameter::Reset(flag);
}

// Type 3 takes member as the address of a parameter pointer to fill; other types take it as an
// observer, and codes besides 1 to 3 change nothing yet return 1.
int ScriptedData::ProcessRelation(unsigned int type, void* member)
{
    if (type == 3) {
        *static_cast<CVParameter**>(member) = m_own;
        return 1;
    }
    auto* observer = static_cast<IVObserver*>(member);
    if (type == 1) {
        Note("attach", NameOf(observer));
        CVSubject::Attach(observer);
    } else if (type == 2) {
        Note("detach", NameOf(observer));
        CVSubject::Detach(observer);
    }
    return 1;
}

} // namespace relationmembers
