/*
 * Keeps a group of child parameters together with the current kind, the value range and a
 * histogram of the volume found through the root object. GetParam and SetParam answer the set's
 * own ids under the lock and pass the rest to CVMultiParam, while copying, duplicating, saving and
 * loading walk the children by index. Reset and CopyParam set the volume minimum and size the
 * histogram before MakeHistogram counts the voxels, since counting depends on both. In the
 * parameter calls, 2 means done and 0 refused.
 */
#include "api/render3d/VOTFParamSet.h"

#include "api/framework/OTFParamIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/XmlHelpers.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/VVolumeObject.h"

#include <algorithm>

namespace votfparamset {

// Reset leaves the ranges and the histogram alone when the volume's value range needs more than
// these 1048576 entries.
constexpr long long kMaxHistogramLength = 1 << 20;

// Ties the lock to a scope. Methods here open an inner block for it, so that it is released before
// they call a base class, children or Notify.
class SetLock {
public:
    explicit SetLock(CVParameter& param) : m_param(param) { m_param.LockParam(); }
    ~SetLock() { m_param.UnlockParam(); }
    SetLock(const SetLock&) = delete;
    SetLock& operator=(const SetLock&) = delete;

private:
    CVParameter& m_param;
};

// Saving and loading both build the name here, so a child is matched by its index alone.
CString ChildElementName(int index)
{
    CString name;
    name.Format(L"_OTFParam%d", index);
    return name;
}

// Counts the samples of one row into the histogram, unsigned bytes or signed 16-bit values.
template <typename Sample>
void CountHistogramRow(const unsigned char* row, const long long* xTable, int columns, int low, int* histogram,
                       long long length)
{
    const auto* samples = reinterpret_cast<const Sample*>(row);
    // The table holds byte offsets, so the step is divided by the sample size: offsets 0 and 2
    // give a stride of 1 for 16-bit samples. With a single column the second entry is not read.
    const long long stride = columns > 1 ? (xTable[1] - xTable[0]) / static_cast<long long>(sizeof(Sample)) : 1;
    for (int x = 0; x < columns; ++x) {
        // The low value maps to entry 0: with a low of -1024 a sample of 76 counts in entry 1100.
        // Samples outside the histogram are ignored.
        const long long entry = static_cast<long long>(samples[x * stride]) - low;
        if (entry >= 0 && entry < length)
            ++histogram[entry];
    }
}

} // namespace votfparamset

CVOTFParamSet::CVOTFParamSet() = default;

CVOTFParamSet::~CVOTFParamSet() = default;

// Null when the root is not a CVVolumeObject, for instance when the set is not attached to one, so
// callers check the result.
CVVolumeData* CVOTFParamSet::FindVolumeData()
{
    auto* object = dynamic_cast<CVVolumeObject*>(GetRoot());
    return object != nullptr ? object->GetVolumeData() : nullptr;
}

int CVOTFParamSet::GetParam(std::uint64_t id, void* value, void* extra)
{
    const unsigned int param = CVParamIDGen::FetchID(id);
    {
        const votfparamset::SetLock lock(*this);
        const int kind = m_currentKind;
        if (param == corbant::kOTFSetHistogram) {
            if (value == nullptr)
                return 0;
            // The whole histogram is copied without a size argument, so the caller's buffer must
            // hold as many ints as the histogram has entries.
            std::copy(m_histogram.begin(), m_histogram.end(), static_cast<int*>(value));
            return 2;
        }
        // The last three answers are flags derived from the kind: 0 to 7 is volume rendering, 8
        // endoscopy, 9 and 10 colon.
        const std::pair<unsigned int, int> answers[] = {
            {corbant::kOTFSetKind, kind},
            {corbant::kOTFSetHistogramLength, m_histogramLength},
            {corbant::kOTFSetRangeLow, m_rangeLow},
            {corbant::kOTFSetRangeHigh, m_rangeHigh},
            {corbant::kOTFSetVolumeMin, m_volumeMin},
            {corbant::kOTFSetVolumeMax, m_volumeMax},
            {corbant::kOTFSetVolumeRendering, kind >= 0 && kind <= 7 ? 1 : 0},
            {corbant::kOTFSetEndoscopy, kind == 8 ? 1 : 0},
            {corbant::kOTFSetColon, kind == 9 || kind == 10 ? 1 : 0},
        };
        for (const auto& [own, answer] : answers) {
            if (own != param)
                continue;
            if (value == nullptr)
                return 0;
            *static_cast<int*>(value) = answer;
            return 2;
        }
    }
    return CVMultiParam::GetParam(id, value, extra);
}

// Returns -1 for an id that is not the set's own, which SetParam takes as the sign to ask the base
// class. The caller holds the lock.
int CVOTFParamSet::SetOwnParam(unsigned int id, void* value)
{
    const int* numbers = static_cast<const int*>(value);
    switch (id) {
    case corbant::kOTFSetKind:
        if (numbers == nullptr)
            return 0;
        m_currentKind = numbers[0];
        return 2;
    case corbant::kOTFSetRangeLow:
        if (numbers == nullptr)
            return 0;
        // One call sets both ends, so the value must point to two ints, low then high.
        m_rangeLow = numbers[0];
        m_rangeHigh = numbers[1];
        return 2;
    case corbant::kOTFSetRangeHigh:
    // These change nothing, but the 2 makes SetParam send a notification for the id.
    case corbant::kOTFSetNotify:
        return 2;
    case corbant::kOTFSetCopyFunction: {
        if (numbers == nullptr)
            return 0;
        // The two numbers are child indices, source first and target second.
        CVParameter* source = GetChildParam(numbers[0]);
        CVParameter* target = GetChildParam(numbers[1]);
        if (source == nullptr || target == nullptr)
            return 0;
        target->CopyParam(source);
        return 2;
    }
    case corbant::kOTFSetVolumeRendering:
        // A null value is accepted here and selects kind 0.
        m_currentKind = numbers != nullptr ? numbers[0] : 0;
        return 2;
    case corbant::kOTFSetEndoscopy:
        m_currentKind = 8;
        return 2;
    case corbant::kOTFSetColon:
        // Selects 9; kind 10 can only be set through kOTFSetKind.
        m_currentKind = 9;
        return 2;
    default:
        return -1;
    }
}

int CVOTFParamSet::SetParam(std::uint64_t id, void* value, void* extra)
{
    int answer = -1;
    {
        const votfparamset::SetLock lock(*this);
        answer = SetOwnParam(CVParamIDGen::FetchID(id), value);
    }
    if (answer == -1)
        return CVMultiParam::SetParam(id, value, extra);
    // Only an accepted change is announced, and by then the lock taken above has been released.
    if (answer == 2)
        Notify(id);
    return answer;
}

int CVOTFParamSet::Reset(int flag)
{
    {
        const votfparamset::SetLock lock(*this);
        m_currentKind = 0;
        CVVolumeData* volume = FindVolumeData();
        if (volume != nullptr && volume->IsVolumeLoaded() != 0) {
            // Both ends count, so -1024 to 3071 gives 4096 entries. The subtraction is done in 64
            // bits because the difference of two ints may not fit in an int.
            const long long length = static_cast<long long>(volume->GetMaxValue()) - volume->GetMinValue() + 1;
            if (length >= 1 && length <= votfparamset::kMaxHistogramLength) {
                m_volumeMin = m_rangeLow = volume->GetMinValue();
                m_volumeMax = m_rangeHigh = volume->GetMaxValue();
                m_histogramLength = static_cast<int>(length);
                // Sized before counting, since MakeHistogram fills the existing entries and does
                // not resize.
                m_histogram.assign(static_cast<size_t>(length), 0);
                MakeHistogram();
            }
        }
    }
    return CVParameter::Reset(flag);
}

// Expects the histogram's size and m_volumeMin to be set already. Without a loaded volume or raw
// samples it returns and leaves the entries as they are.
void CVOTFParamSet::MakeHistogram()
{
    CVVolumeData* volume = FindVolumeData();
    if (volume == nullptr || volume->IsVolumeLoaded() == 0 || volume->GetRawSamples() == nullptr)
        return;
    std::fill(m_histogram.begin(), m_histogram.end(), 0);
    int columns = 0, rows = 0, planes = 0;
    volume->GetVolumeDimension(columns, rows, planes);
    const unsigned char* base = volume->GetRawSamples();
    const long long* xTable = volume->GetXIndexTable64();
    const long long* yTable = volume->GetYIndexTable64();
    const long long* zTable = volume->GetZIndexTable64();
    const long long length = static_cast<long long>(m_histogram.size());
    for (int z = 0; z < volume->GetSliceNum(); ++z) {
        for (int y = 0; y < rows; ++y) {
            // The three index tables give byte offsets that add up to the first sample of the row;
            // CountHistogramRow then steps along x.
            const unsigned char* row = base + zTable[z] + yTable[y] + xTable[0];
            // One byte per voxel is read as unsigned, any other size as signed 16-bit.
            if (volume->GetBytePerVoxel() == 1)
                votfparamset::CountHistogramRow<unsigned char>(row, xTable, columns, m_volumeMin, m_histogram.data(),
                                                               length);
            else
                votfparamset::CountHistogramRow<short>(row, xTable, columns, m_volumeMin, m_histogram.data(), length);
        }
    }
}

// A source that is null or of another type returns 0. Otherwise the result is that of the last
// child copied, or 0 if none was.
int CVOTFParamSet::CopyParam(CVParameter* source)
{
    auto* other = dynamic_cast<CVOTFParamSet*>(source);
    if (other == nullptr)
        return 0;
    {
        const votfparamset::SetLock lock(*this);
        m_currentKind = other->m_currentKind;
        m_histogramLength = other->m_histogramLength;
        m_rangeLow = other->m_rangeLow;
        m_rangeHigh = other->m_rangeHigh;
        m_volumeMin = other->m_volumeMin;
        m_volumeMax = other->m_volumeMax;
        // The counts are not taken from the source: the entries are zeroed at its length and
        // counted again from this set's own volume. The lower bound of 0 keeps a negative length
        // from turning into a huge size.
        m_histogram.assign(static_cast<size_t>(std::max(m_histogramLength, 0)), 0);
        MakeHistogram();
    }
    int answer = 0;
    // With different numbers of children only the indices both sets have are copied.
    const int count = std::min(GetComponentCount(), other->GetComponentCount());
    for (int i = 0; i < count; ++i) {
        CVParameter* child = GetChildParam(i);
        CVParameter* from = other->GetChildParam(i);
        if (child != nullptr && from != nullptr)
            answer = child->CopyParam(from);
    }
    return answer;
}

IVParameter* CVOTFParamSet::Duplicate()
{
    auto* copy = new CVOTFParamSet();
    copy->m_currentKind = m_currentKind;
    copy->m_histogramLength = m_histogramLength;
    for (int i = 0; i < GetComponentCount(); ++i) {
        CVParameter* child = GetChildParam(i);
        // AddDuplicate is called once for each index in order, with null where there is no child.
        copy->AddDuplicate(child != nullptr ? child->Duplicate() : nullptr);
    }
    return copy;
}

int CVOTFParamSet::SaveParam(void* node)
{
    auto* element = static_cast<IXMLDOMNodePtr*>(node);
    if (element == nullptr || !*element)
        return 0;
    for (int i = 0; i < GetComponentCount(); ++i) {
        // An element is written even for an absent child, so the numbering follows the child
        // indices.
        IXMLDOMNodePtr child = AppendChildElement(*element, votfparamset::ChildElementName(i), L"", 0);
        if (CVParameter* param = GetChildParam(i))
            param->SaveParam(&child);
    }
    return 2;
}

int CVOTFParamSet::LoadParam(void* node)
{
    auto* element = static_cast<IXMLDOMNodePtr*>(node);
    if (element == nullptr || !*element)
        return 0;
    for (int i = 0; i < GetComponentCount(); ++i) {
        IXMLDOMNodePtr child = SelectSingleNode(*element, votfparamset::ChildElementName(i));
        CVParameter* param = GetChildParam(i);
        // A child without a matching element keeps its present state, and the children's own
        // results do not affect the 2 returned.
        if (child && param != nullptr)
            param->LoadParam(&child);
    }
    return 2;
}
