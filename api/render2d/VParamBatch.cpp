/*
 * Holds the settings of a batch together with its object, handle and active tool, and gives access
 * to them by parameter id. GetParam and SetParam reduce the id with FetchID and work under a
 * scoped lock; 2 reports that a request was carried out, 0 that it was refused or changed nothing.
 * Duplicate and CopyParam pass on only the batch values, while the copy constructor also takes
 * over handle, tool and owner. Setting a tool additionally switches the viewer's pointer state,
 * once the lock has been released.
 */
#include "api/render2d/VParamBatch.h"

#include "api/config/VStateVariablesManager.h"
#include "api/framework/ActionGroupIds.h"
#include "api/framework/BatchParamIds.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/ObjectIds.h"

namespace vparambatch {

// Holds the parameter's lock for the length of a scope, so the early returns in the switches below
// release it too. Copying is ruled out because a second object would unlock a second time.
class BatchLock {
public:
    explicit BatchLock(CVParameter& param) : m_param(param) { m_param.LockParam(); }
    ~BatchLock() { m_param.UnlockParam(); }
    BatchLock(const BatchLock&) = delete;
    BatchLock& operator=(const BatchLock&) = delete;

private:
    CVParameter& m_param;
};

} // namespace vparambatch

CVParamBatch::CVParamBatch()
{
    Reset(0);
}

CVParamBatch::CVParamBatch(const CVParamBatch& source) : CVParameter(source)
{
    CopyBatchValues(source);
    m_handle = source.m_handle;
    m_activeTool = source.m_activeTool;
    m_activeOwner = source.m_activeOwner;
}

CVParamBatch::~CVParamBatch() = default;

void CVParamBatch::CopyBatchValues(const CVParamBatch& source)
{
    m_batchObject = source.m_batchObject;
    m_first = source.m_first;
    m_second = source.m_second;
    m_third = source.m_third;
    m_fourth = source.m_fourth;
    m_fifth = source.m_fifth;
    m_sixth = source.m_sixth;
}

int CVParamBatch::Reset(int /*flag*/)
{
    const vparambatch::BatchLock lock(*this);
    // The pointers are only dropped, not deleted: the batch does not own what they refer to.
    m_batchObject = nullptr;
    m_first = 7;
    m_second = 3.0;
    m_third = 10.0;
    m_fourth = 1;
    m_fifth = 5;
    m_sixth = 10.0;
    m_handle = nullptr;
    m_activeTool = nullptr;
    return 2;
}

// The caller's storage must match the id: an int for the first and fourth value, a double for the
// second, third and sixth, a pointer for the rest. The owner is delivered through extra, and only
// along with the active tool.
int CVParamBatch::GetParam(std::uint64_t id, void* value, void* extra)
{
    if (value == nullptr)
        return 0;
    const vparambatch::BatchLock lock(*this);
    switch (CVParamIDGen::FetchID(id)) {
    case corbant::kBatchHandle:
        *static_cast<void**>(value) = m_handle;
        return 2;
    case corbant::kBatchFirstValue:
        *static_cast<int*>(value) = m_first;
        return 2;
    case corbant::kBatchSecondValue:
        *static_cast<double*>(value) = m_second;
        return 2;
    case corbant::kBatchThirdValue:
        *static_cast<double*>(value) = m_third;
        return 2;
    case corbant::kBatchFourthValue:
        *static_cast<int*>(value) = m_fourth;
        return 2;
    case corbant::kBatchSixthValue:
        *static_cast<double*>(value) = m_sixth;
        return 2;
    case corbant::kBatchObject:
        *static_cast<void**>(value) = m_batchObject;
        return 2;
    case corbant::kBatchActiveTool:
        *static_cast<void**>(value) = m_activeTool;
        if (extra != nullptr)
            *static_cast<int*>(extra) = m_activeOwner;
        return 2;
    default:
        return 0;
    }
}

// Reads a T through value, which must be non-null, and reports 2 only for a real change: storing
// 10.0 over 10.0 gives 0. The caller holds the lock.
template <typename T>
int CVParamBatch::StoreChanged(T& field, const void* value)
{
    const T wanted = *static_cast<const T*>(value);
    if (wanted == field)
        return 0;
    field = wanted;
    return 2;
}

int CVParamBatch::SetParam(std::uint64_t id, void* value, void* extra)
{
    const unsigned int param = CVParamIDGen::FetchID(id);
    // For the handle and the tool, value is itself the thing to store, so null is valid and clears
    // them. The other ids read through it.
    if (value == nullptr && param != corbant::kBatchHandle && param != corbant::kBatchActiveTool)
        return 0;
    void* tool = nullptr;
    {
        const vparambatch::BatchLock lock(*this);
        switch (param) {
        case corbant::kBatchHandle:
            m_handle = value;
            return 2;
        case corbant::kBatchFirstValue:
            return StoreChanged(m_first, value);
        case corbant::kBatchSecondValue:
            return StoreChanged(m_second, value);
        case corbant::kBatchThirdValue:
            return StoreChanged(m_third, value);
        case corbant::kBatchFourthValue:
            return StoreChanged(m_fourth, value);
        case corbant::kBatchSixthValue:
            return StoreChanged(m_sixth, value);
        case corbant::kBatchObject:
            return StoreChanged(m_batchObject, value);
        case corbant::kBatchActiveTool:
            m_activeTool = value;
            // Without extra the previous owner stays in place beside the new tool.
            if (extra != nullptr)
                m_activeOwner = *static_cast<const int*>(extra);
            // Remembered for the step after the lock; clearing the tool leaves it null and the
            // pointer state untouched.
            tool = value;
            break;
        default:
            return 0;
        }
    }
    // A new tool puts the pointer state in place; the manager is called without this lock held,
    // since its observers read the batch back.
    if (tool != nullptr) {
        if (auto* states = GetViewerObject<CVStateVariablesManager>(corbant::kViewerStateVariablesManager)) {
            unsigned int pointer = corbant::kViewToolPointer;
            states->SetParam(CVParamIDGen::GenID(L"", corbant::kActionGroupView), &pointer, nullptr);
        }
    }
    return 2;
}

// The copy begins with the defaults from Reset, so its handle and tool stay null. The caller
// receives a newly allocated object.
IVParameter* CVParamBatch::Duplicate()
{
    auto* copy = new CVParamBatch();
    const vparambatch::BatchLock lock(*this);
    copy->CopyBatchValues(*this);
    return copy;
}

int CVParamBatch::CopyParam(CVParameter* source)
{
    // The cast gives null both for a null source and for a parameter of another type, and either
    // is answered with 0. This object's own handle and tool are kept.
    auto* other = dynamic_cast<CVParamBatch*>(source);
    if (other == nullptr)
        return 0;
    const vparambatch::BatchLock lock(*this);
    CopyBatchValues(*other);
    return 2;
}
