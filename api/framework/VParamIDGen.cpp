#include "api/framework/VParamIDGen.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/IVFUManager.h"
#include "api/host/ObjectIds.h"

namespace {

constexpr std::uint64_t kIdMask = 0xFFFFull;
constexpr int kIndexShift = 16;
constexpr std::uint64_t kIndexMask = 0x7FFFull << kIndexShift;
constexpr std::uint64_t kSyncBit = 1ull << 31;
constexpr int kFUIndexShift = 32;
constexpr int kFUCodeShift = 40;
constexpr std::uint64_t kFUMask = 0xFFFFull << kFUIndexShift;
constexpr int kViewShift = 48;
constexpr std::uint64_t kViewMask = 0xFFull << kViewShift;

IVFUManager* FUManager()
{
    return GetViewerObject<IVFUManager>(corbant::kViewerFUManager);
}

} // namespace

std::uint64_t CVParamIDGen::GenID(CString fuName, int fuIndex, unsigned int paramId, int paramIndex)
{
    std::uint64_t id = 0;
    SetFUID(id, fuName, fuIndex);
    SetParamID(id, paramId, paramIndex);
    return id;
}

std::uint64_t CVParamIDGen::GenID(CString fuName, unsigned int paramId)
{
    return GenID(fuName, 0, paramId, 0);
}

std::uint64_t CVParamIDGen::GenID(CString fuName, int fuIndex, unsigned int paramId)
{
    return GenID(fuName, fuIndex, paramId, 0);
}

std::uint64_t CVParamIDGen::GenID(CString fuName, unsigned int paramId, int paramIndex)
{
    return GenID(fuName, 0, paramId, paramIndex);
}

int CVParamIDGen::SetFUID(std::uint64_t& id, CString fuName, int fuIndex)
{
    IVFUManager* manager = FUManager();
    const int code = manager != nullptr ? manager->IsFUName(fuName) : 0;
    id &= ~kFUMask;
    id |= (static_cast<std::uint64_t>(code) & 0xFF) << kFUCodeShift;
    id |= (static_cast<std::uint64_t>(fuIndex) & 0xFF) << kFUIndexShift;
    return 1;
}

int CVParamIDGen::SetParamID(std::uint64_t& id, unsigned int paramId, int paramIndex)
{
    id &= ~(kIdMask | kIndexMask);
    id |= paramId & kIdMask;
    id |= (static_cast<std::uint64_t>(paramIndex) & 0x7FFF) << kIndexShift;
    return 1;
}

int CVParamIDGen::SetSync(std::uint64_t& id, int flag)
{
    if (flag != 0)
        id |= kSyncBit;
    else
        id &= 0x7FFFFFFFull;
    return 1;
}

int CVParamIDGen::SetViewID(std::uint64_t& id, int viewId)
{
    id &= ~kViewMask;
    id |= (static_cast<std::uint64_t>(viewId) & 0xFF) << kViewShift;
    return 1;
}

unsigned int CVParamIDGen::FetchID(std::uint64_t id)
{
    return static_cast<unsigned int>(id & kIdMask);
}

int CVParamIDGen::FetchParamIndex(std::uint64_t id)
{
    const int index = static_cast<int>((id & kIndexMask) >> kIndexShift);
    return index == 0x7FFF ? -1 : index;
}

int CVParamIDGen::FetchSync(std::uint64_t id)
{
    return (id & kSyncBit) != 0 ? 1 : 0;
}

int CVParamIDGen::FetchFUIndex(std::uint64_t id)
{
    const int index = static_cast<int>((id >> kFUIndexShift) & 0xFF);
    return index == 0xFF ? -1 : index;
}

int CVParamIDGen::FetchViewID(std::uint64_t id)
{
    const int view = static_cast<int>((id >> kViewShift) & 0xFF);
    return view == 0xFF ? -1 : view;
}

CString CVParamIDGen::FetchFUName(std::uint64_t id)
{
    IVFUManager* manager = FUManager();
    if (manager == nullptr)
        return CString();
    return manager->GetFUName(static_cast<int>((id >> kFUCodeShift) & 0xFF));
}
