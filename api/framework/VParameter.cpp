/*
 * Implements a parameter as a node in a tree that passes requests on to its child parameters and
 * to linked add-ons. Children belong to the composite, while add-ons are bare pointers that it
 * does not own. An id travels down through GetParam or SetParam until a parameter answers 2, which
 * means handled; a handled SetParam then notifies observers. Copying pairs children by position,
 * so it relies on both trees being built in the same order.
 */
#include "api/framework/VParameter.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/IXLogManager.h"
#include "api/host/ObjectIds.h"

#include <algorithm>
#include <memory>
#include "base/Exception.h"

CVParameter::CVParameter(int componentId) : CVComposite(componentId)
{
    m_subjectType = kSubjectType;
}

CVParameter::CVParameter(const CVParameter& source) : IVParameter(), CVComposite(0), CVSubject()
{
    m_subjectType = kSubjectType;
    *this = source;
}

CVParameter::~CVParameter() = default;

// Gives null for a component that is not a CVParameter, which is why callers test each child
// before use.
CVParameter* CVParameter::GetChildParam(int index) const
{
    return dynamic_cast<CVParameter*>(const_cast<CVParameter*>(this)->GetComponent(index));
}

// The first parameter to answer 2 wins and the search ends. Children are asked before add-ons, so
// a child hides an add-on that answers the same id.
int CVParameter::GetParam(std::uint64_t id, void* value, void* extra)
{
    for (int i = 0; i < GetComponentCount(); ++i) {
        CVParameter* child = GetChildParam(i);
        if (child != nullptr && child->GetParam(id, value, extra) == 2)
            return 2;
    }
    for (IVParameter* addOn : m_addOns) {
        if (addOn->GetParam(id, value, extra) == 2)
            return 2;
    }
    return 0;
}

// Unlike GetParam, this tells every child even after one has handled the id, so several can react
// to one change. Add-ons are asked only when no child handled it. An exception from one receiver
// is logged and the next is still told.
int CVParameter::SetParam(std::uint64_t id, void* value, void* extra)
{
    bool handled = false;
    for (int i = 0; i < GetComponentCount(); ++i) {
        CVParameter* child = GetChildParam(i);
        if (child == nullptr)
            continue;
        try {
            if (child->SetParam(id, value, extra) == 2)
                handled = true;
        } catch (...) {
            LogException(L"SetParam on ComponentParam Exception!");
        }
    }
    if (!handled) {
        // A copy: an add-on may unlink itself while it is being told.
        const std::vector<IVParameter*> addOns = m_addOns;
        for (IVParameter* addOn : addOns) {
            try {
                if (addOn->SetParam(id, value, extra) == 2)
                    handled = true;
            } catch (...) {
                LogException(L"SetParam on AddOnParam Exception!");
            }
        }
    }
    if (!handled)
        return 0;
    // Observers are told once, after the receivers have been set, so they read the new values. An
    // id that nobody handled causes no notice.
    Notify(id);
    return 2;
}

void CVParameter::LogException(LPCWSTR text)
{
    if (auto* log = GetGlobalObject<IXLogManager>(corbant::kGlobalLogManager))
        log->WriteLog(2, 2, L"Velorna_API", L"CVParameter", text);
}

// Answers 2 when at least one child was reset and 0 otherwise, also without children. Add-ons are
// not reset.
int CVParameter::Reset(int flag)
{
    int answer = 0;
    for (int i = 0; i < GetComponentCount(); ++i) {
        CVParameter* child = GetChildParam(i);
        if (child != nullptr && child->Reset(flag) == 2)
            answer = 2;
    }
    return answer;
}

int CVParameter::Refresh()
{
    int answer = 0;
    for (int i = 0; i < GetComponentCount(); ++i) {
        CVParameter* child = GetChildParam(i);
        if (child != nullptr && child->Refresh() == 2)
            answer = 2;
    }
    return answer;
}

// The copy is the caller's to delete. Duplicates of add-ons are added as owned children after the
// others, so two children and one add-on give a copy with three children and no add-ons.
IVParameter* CVParameter::Duplicate()
{
    auto* copy = new CVParameter(0);
    for (int i = 0; i < GetComponentCount(); ++i) {
        if (CVParameter* child = GetChildParam(i))
            copy->AddDuplicate(child->Duplicate());
    }
    for (IVParameter* addOn : m_addOns)
        copy->AddDuplicate(addOn->Duplicate());
    return copy;
}

CVParameter* CVParameter::AddDuplicate(IVParameter* duplicate)
{
    // Holds the duplicate until its type is known: one that is not a CVParameter is deleted here
    // and null is returned. Ownership is released only when the composite is about to take it.
    std::unique_ptr<IVParameter> owned(duplicate);
    auto* param = dynamic_cast<CVParameter*>(owned.get());
    if (param == nullptr)
        return nullptr;
    owned.release();
    AddComponent(param); // the composite owns its children
    return param;
}

int CVParameter::SaveParam(void* node)
{
    for (int i = 0; i < GetComponentCount(); ++i) {
        if (CVParameter* child = GetChildParam(i))
            child->SaveParam(node);
    }
    return 2;
}

int CVParameter::SaveParam(CVPresentationStateAgent* agent)
{
    for (int i = 0; i < GetComponentCount(); ++i) {
        if (CVParameter* child = GetChildParam(i))
            child->SaveParam(agent);
    }
    return 2;
}

int CVParameter::LoadParam(void* node)
{
    for (int i = 0; i < GetComponentCount(); ++i) {
        if (CVParameter* child = GetChildParam(i))
            child->LoadParam(node);
    }
    return 2;
}

// Children read from the same agent in index order, the order in which SaveParam wrote them. The
// answer is that of the last child, or 0 without children.
int CVParameter::LoadParam(CVPresentationStateAgent* agent)
{
    int answer = 0;
    for (int i = 0; i < GetComponentCount(); ++i) {
        if (CVParameter* child = GetChildParam(i))
            answer = child->LoadParam(agent);
    }
    return answer;
}

// Pairs children by position up to the shorter of the two counts and leaves the rest alone. The
// answer comes from the last pair copied, or is 0 when there was none.
int CVParameter::CopyParam(CVParameter* source)
{
    if (source == nullptr)
        return 0;
    int answer = 0;
    const int count = std::min(GetComponentCount(), source->GetComponentCount());
    for (int i = 0; i < count; ++i) {
        CVParameter* child = GetChildParam(i);
        CVParameter* from = source->GetChildParam(i);
        if (child != nullptr && from != nullptr)
            answer = child->CopyParam(from);
    }
    // Add-ons are paired by position too, but only when both sides have the same number; otherwise
    // they are all skipped.
    if (!m_addOns.empty() && m_addOns.size() == source->m_addOns.size()) {
        for (size_t i = 0; i < m_addOns.size(); ++i) {
            auto* addOn = dynamic_cast<CVParameter*>(m_addOns[i]);
            auto* from = dynamic_cast<CVParameter*>(source->m_addOns[i]);
            if (addOn != nullptr && from != nullptr)
                answer = addOn->CopyParam(from);
        }
    }
    return answer;
}

// Returns the position of the new add-on, or -1 for null or one already linked. Only the pointer
// is kept, so the add-on must be removed here before it is destroyed.
int CVParameter::AddOnParam(IVParameter* param)
{
    if (param == nullptr || std::find(m_addOns.begin(), m_addOns.end(), param) != m_addOns.end())
        return -1;
    m_addOns.push_back(param);
    return static_cast<int>(m_addOns.size()) - 1;
}

int CVParameter::RemoveAddOnParam(IVParameter* param)
{
    const auto it = std::find(m_addOns.begin(), m_addOns.end(), param);
    if (it == m_addOns.end())
        return 0;
    // Add-ons after this one move down by one, so positions returned earlier by AddOnParam may no
    // longer fit.
    m_addOns.erase(it);
    return 2;
}

IVParameter* CVParameter::GetAddOnParam(int index)
{
    if (index < 0 || index >= GetAddOnParamCount())
        throw CInvalidArgException();
    return m_addOns[static_cast<size_t>(index)];
}

// Copies values into the children already here and creates none. The source needs at least as many
// children, and this is checked before anything changes; extra ones are ignored. Add-ons are not
// touched.
CVParameter& CVParameter::operator=(const CVParameter& source)
{
    if (&source == this)
        return *this;
    auto& from = const_cast<CVParameter&>(source);
    if (from.GetComponentCount() < GetComponentCount())
        throw CInvalidArgException();
    for (int i = 0; i < GetComponentCount(); ++i) {
        CVParameter* child = GetChildParam(i);
        CVParameter* other = from.GetChildParam(i);
        if (child != nullptr && other != nullptr)
            *child = *other;
    }
    return *this;
}

// Each call needs a matching UnlockParam on the same thread. Small guard objects whose destructor
// unlocks keep the pair together when a method returns early or throws.
int CVParameter::LockParam()
{
    m_lock.lock();
    return 1;
}

int CVParameter::UnlockParam()
{
    m_lock.unlock();
    return 1;
}
