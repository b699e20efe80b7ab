// The host of a benchmark's 2D pane: the relation manager answers with the pane's one view, set
// and renderer, and the loader hands over the frames already decoded in the instances' pixel
// stores, as the program's loader does for a loaded series. Header only: the programs that use it
// link the viewer's libraries, the shared benchmark library does not.
#pragma once

#include "Ostrel/LData.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/IVLoader.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "base/VirtualMemory.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/tests/TestHost.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace decodedpane {

class Relations : public plimsortest::Relations {
public:
    CVView* GetView(int, int index) override { return index == 0 ? view : nullptr; }
    CVParameter* GetParamSet(IVRelationEntity*, int index) override { return index == 0 ? parameter : nullptr; }
    CVRenderer* GetEngine(int, int index) override { return index == 0 ? engine : nullptr; }
    CVView* view = nullptr;
    CVRenderer* engine = nullptr;
};

// A request hands the instance's store over at once, as the program's loader does for a
// decoded frame.
class StoreLoader : public IVLoader {
public:
    int Request(int, void* target, CString&, CString&, void** out, int, int, int) override
    {
        auto* frame = static_cast<CVDataFrameInfo*>(target);
        CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : nullptr;
        if (instance == nullptr || out == nullptr)
            return 0;
        *out = instance->GetImageData();
        instance->ReleaseImageData();
        return 3;
    }
    int ReleaseRequest(int, void**, CString*, int) override { return 1; }
};

inline Relations*& CurrentRelations()
{
    static Relations* relations = nullptr;
    return relations;
}

inline void* Lookup(int id)
{
    static StoreLoader loader;
    if (id == corbant::kViewerLoader)
        return static_cast<IVLoader*>(&loader);
    return id == 5002 ? static_cast<IVRelationManager*>(CurrentRelations())
                      : plimsortest::Host::Lookup(static_cast<UINT>(id));
}

inline void* PluginLookup(UINT id)
{
    return Lookup(static_cast<int>(id));
}

// The viewer's, the framework's and the plug-in's lookups answer for the pane until Uninstall.
inline void Install(Relations& relations)
{
    CurrentRelations() = &relations;
    SetViewerObjectInterface(&Lookup);
    SetGlobalObjectInterface(&Lookup);
    plimsor::SetHostLookup(&PluginLookup);
}

inline void Uninstall()
{
    plimsor::SetHostLookup(nullptr);
    SetViewerObjectInterface(nullptr);
    SetGlobalObjectInterface(nullptr);
}

// Puts the signed 16-bit samples of a side x side frame into frame f's record of the store, as
// the loader leaves a decoded frame; a record that has pixels keeps them.
inline void StoreDecodedFrame(CLImage* store, int f, const std::vector<std::int16_t>& samples, int side)
{
    const size_t bytes = static_cast<size_t>(side) * side * 2;
    CLData* record = store->LockFrameData(f);
    if (record != nullptr && record->m_pPixels == nullptr) {
        record->m_pPixels = static_cast<BYTE*>(VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        if (record->m_pPixels != nullptr) {
            std::memcpy(record->m_pPixels, samples.data(), bytes);
            record->m_nPixelLength = static_cast<DWORD>(bytes);
            record->m_nColumns = side;
            record->m_nRows = side;
            record->m_nSamplesPerPixel = 1;
            record->m_nBitsAllocated = 16;
            record->m_nBitsStored = 16;
            record->m_nHighBit = 15;
            record->m_nPixelRepresentation = 1;
            record->m_nState = 6;
        }
    }
    if (record != nullptr)
        store->UnlockFrameData(f);
}

} // namespace decodedpane
