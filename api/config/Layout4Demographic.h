// The demographic layouts: one named layout holds the four corners of 27 slots each (slot i is
// line i / 3, position i mod 3); one modality holds its layouts. Names compare exactly.
#pragma once

#include "api/config/DcmFieldInfo.h"
#include "api/host/CorbantExport.h"
#include "base/CString.h"

#include <memory>
#include <vector>

using CDcmFieldInfoArray = std::vector<SDcmFieldInfo>;

namespace corbant {
constexpr int kDemographicSlots = 27;
} // namespace corbant

struct CORBANT_EXPORT SLayout4Demographic {
    CString m_name;
    CDcmFieldInfoArray m_topRight;
    CDcmFieldInfoArray m_bottomRight;
    CDcmFieldInfoArray m_topLeft;
    CDcmFieldInfoArray m_bottomLeft;

    explicit SLayout4Demographic(CString name = CString());

    void EmptyDcmFieldInfo();
    static void EmptyDcmFieldInfo(CDcmFieldInfoArray* list);
    // 0 for a missing list, else 1.
    static int CopyFromDcmFieldInfoArray(CDcmFieldInfoArray* target, const CDcmFieldInfoArray* source);
    // Name and all four corners; 0 for a missing source.
    int CopyFrom(const SLayout4Demographic* source);
};

struct CORBANT_EXPORT SModality4Demographic {
    CString m_name;
    std::vector<std::unique_ptr<SLayout4Demographic>> m_layouts;

    explicit SModality4Demographic(CString name = CString()) : m_name(std::move(name)) {}

    SLayout4Demographic* GetLayout4Demographic(const CString& name) const;
    int GetLayoutIndex4Demographic(const CString& name) const;
    // 1 when one was removed.
    int RemoveLayout4Demographic(const CString& name);
    void EmptyLayout4Demographic() { m_layouts.clear(); }
};
