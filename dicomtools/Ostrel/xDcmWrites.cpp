/*
 * Copies attributes from one DICOM object to another, choosing text, raw bytes or item recursion
 * by value representation. Sequences recurse through CopyItems and CopyAttributes, which call each
 * other until no nested item is left. Writes are folded into m_bOk, which never returns to true
 * once a write has failed, so callers can run a series of copies and test Ok() at the end.
 */
#include "Ostrel/xDcmWrites.h"

#include "Ambrel/DcmItem.h"

#include <utility>

#include <cstring>
#include <vector>

namespace {

struct ByteCopy {
    std::vector<BYTE> bytes;
    bool handedOut = false;
};

// May run several times for one value: each block is appended, so the vector ends up holding the
// blocks in arrival order.
MC_STATUS Receive(int /*msgId*/, unsigned long /*tag*/, void* userInfo, int dataSize, void* dataValue,
                  int /*isFirst*/, int /*isLast*/)
{
    auto* copy = static_cast<ByteCopy*>(userInfo);
    const auto* data = static_cast<const BYTE*>(dataValue);
    if (dataSize > 0 && data != nullptr)
        copy->bytes.insert(copy->bytes.end(), data, data + dataSize);
    return MC_NORMAL_COMPLETION;
}

// Hands over the whole value as one block, hence isLast is 1 at once. The pointer is into the
// vector, which must stay alive and unchanged while it is in use.
MC_STATUS Supply(int /*msgId*/, unsigned long /*tag*/, int /*isFirst*/, void* userInfo, int* dataSize,
                 void** dataValue, int* isLast)
{
    auto* copy = static_cast<ByteCopy*>(userInfo);
    *dataSize = static_cast<int>(copy->bytes.size());
    *dataValue = copy->bytes.data();
    *isLast = 1;
    return MC_NORMAL_COMPLETION;
}

} // namespace

void CxDcmWrites::CopyText(CDcmObjectCommon& from, CDcmObjectCommon& to, unsigned long tag, bool everyValue)
{
    MC_VR vr{};
    int count = 0;
    // An attribute the source lacks is skipped without clearing m_bOk.
    if (from.GetAttributeInfo(tag, &vr, &count) != DCM_SUCCESS)
        return;
    CString value;
    if (count <= 0 || from.GetValue(tag, value) != DCM_SUCCESS) {
        *this += to.SetNullValue(tag);
        return;
    }
    *this += to.SetValue(tag, value);
    // GetNextValue continues from the GetValue above. For A\B\C, everyValue copies all three;
    // without it only A arrives.
    while (everyValue && from.GetNextValue(tag, value) == DCM_SUCCESS)
        *this += to.SetNextValue(tag, value);
}

void CxDcmWrites::CopySequence(CDcmObjectCommon& from, CDcmObjectCommon& to, unsigned long tag)
{
    MC_VR vr{};
    int count = 0;
    if (from.GetAttributeInfo(tag, &vr, &count) == DCM_SUCCESS && vr == SQ)
        CopyItems(from, to, tag);
}

void CxDcmWrites::CopyItems(CDcmObjectCommon& from, CDcmObjectCommon& to, unsigned long tag)
{
    CDcmItem source(1);
    // An earlier failed write also stops this loop, because m_bOk is shared by the whole copy.
    for (DCMRESULT got = from.GetValue(tag, &source); got == DCM_SUCCESS && m_bOk;
         got = from.GetNextValue(tag, &source)) {
        CDcmItem target(1);
        *this += to.CreateNextItem(tag, CString(), &target);
        if (m_bOk)
            CopyAttributes(source, target);
    }
}

void CxDcmWrites::CopyAttributes(CDcmObjectCommon& from, CDcmObjectCommon& to)
{
    // The attribute walk is taken whole first: copying sequences reads the item again.
    std::vector<std::pair<unsigned long, MC_VR>> attributes;
    unsigned long tag = 0;
    MC_VR vr{};
    int count = 0;
    for (DCMRESULT found = from.GetFirstAttribute(&tag, &vr, &count); found == DCM_SUCCESS;
         found = from.GetNextAttribute(&tag, &vr, &count))
        attributes.emplace_back(tag, vr);
    for (const auto& [t, kind] : attributes) {
        if (kind == SQ)
            CopyItems(from, to, t);
        else if (kind == OB || kind == OW || kind == OF || kind == OD || kind == OL || kind == UNKNOWN_VR)
            CopyBytes(from, to, t);
        else
            CopyText(from, to, t, true);
    }
}

void CxDcmWrites::CopyBytes(CDcmObjectCommon& from, CDcmObjectCommon& to, unsigned long tag)
{
    MC_VR vr{};
    int count = 0;
    if (from.GetAttributeInfo(tag, &vr, &count) != DCM_SUCCESS)
        return;
    ByteCopy copy;
    // Unlike CopyText, a failed read of a present attribute counts as a failure here.
    if (from.GetValue(tag, &copy, Receive) != DCM_SUCCESS) {
        m_bOk = false;
        return;
    }
    *this += to.SetValue(tag, &copy, Supply);
}

namespace ostrel {

int ReadInt(CDcmObjectCommon& object, unsigned long tag, int fallback)
{
    int value = 0;
    return object.GetValue(tag, &value) == DCM_SUCCESS ? value : fallback;
}

void ReadSpacing(CDcmObjectCommon& object, CString& row, CString& column)
{
    // The first value must be read before GetNextValue can deliver the second: 0.5\0.4 gives row
    // 0.5 and column 0.4.
    row = ReadText(object, tag::PixelSpacing);
    if (row.IsEmpty() || object.GetNextValue(tag::PixelSpacing, column) != DCM_SUCCESS)
        column.Empty();
}

} // namespace ostrel
