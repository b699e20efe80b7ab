// The study's records of enhanced multi-frame dimension organisations: the instances of each
// organisation, its index pointers and the distinct index value texts of its frames.
#include "api/study/studyinfo/dimensions/VStudyDimensions.h"

#include "Ambrel/DcmObjectCommon.h"
#include "api/host/XmlHelpers.h"

#include <algorithm>
#include <cwchar>

CVStudyDimensions::CVStudyDimensions(const CVStudySeries& series)
    : m_series(series), m_dimensionIndexRoot(CreateXMLDocument(L"D", TRUE))
{
}

CVStudyDimensions::~CVStudyDimensions()
{
    m_dimensionInfos.clear();
    m_dimensionIndexValues.clear();
    m_dimensionIndexRoot.Release();
}

int CVStudyDimensions::AddDimensionInfo(CString dimensionUID, CString sopInstanceUID)
{
    for (_DIMENSION_INFO& info : m_dimensionInfos) {
        if (info.strDimensionUID != dimensionUID)
            continue;
        auto& instances = info.referencedInstanceUIDs;
        if (std::find(instances.begin(), instances.end(), sopInstanceUID) == instances.end()) {
            instances.push_back(sopInstanceUID);
            info.nRefCount = static_cast<int>(instances.size());
        }
        return 2;
    }
    _DIMENSION_INFO info;
    info.strDimensionUID = dimensionUID;
    info.referencedInstanceUIDs.push_back(sopInstanceUID);
    info.nRefCount = 1;
    m_dimensionInfos.push_back(std::move(info));
    return 2;
}

CString CVStudyDimensions::GetDimensionElementName(unsigned long tag)
{
    CString name;
    if (CDcmObjectCommon::GetTagInfo(tag, name) != DCM_SUCCESS)
        name.Empty();
    return name;
}

int CVStudyDimensions::SetDimensionIndexProperty(unsigned int index, CString pointers)
{
    if (index >= m_dimensionInfos.size())
        return 0;
    _DIMENSION_INFO& info = m_dimensionInfos[index];
    if (!info.strElementNames.IsEmpty())
        return 0;
    for (int position = 0; position <= pointers.GetLength();) {
        int end = pointers.Find(L'\\', position);
        if (end < 0)
            end = pointers.GetLength();
        const CString piece = pointers.Mid(position, end - position);
        position = end + 1;
        if (piece.IsEmpty())
            continue;
        const unsigned long tag = std::wcstoul(piece.GetString(), nullptr, 10);
        CString number;
        number.Format(L"%d/", static_cast<int>(tag));
        info.strElementNames += GetDimensionElementName(tag) + L"/";
        info.strTagPath += number;
    }
    return 2;
}

CString CVStudyDimensions::GetDimensionIndexProperty(unsigned int index) const
{
    return index < m_dimensionInfos.size() ? m_dimensionInfos[index].strElementNames : CString();
}

CString CVStudyDimensions::GetDimensionUID(unsigned int index) const
{
    return index < m_dimensionInfos.size() ? m_dimensionInfos[index].strDimensionUID : CString();
}

const CString* CVStudyDimensions::GetDimensionRefArr(CString dimensionUID, int& count) const
{
    for (const _DIMENSION_INFO& info : m_dimensionInfos) {
        if (info.strDimensionUID == dimensionUID && !info.referencedInstanceUIDs.empty()) {
            count = static_cast<int>(info.referencedInstanceUIDs.size());
            return info.referencedInstanceUIDs.data();
        }
    }
    count = 0;
    return nullptr;
}

const _DIMENSION_INDEX_VALUE* CVStudyDimensions::FindDimensionIndexValue(const CString& key) const
{
    for (const _DIMENSION_INDEX_VALUE& entry : m_dimensionIndexValues) {
        if (entry.strKey == key)
            return &entry;
    }
    return nullptr;
}

int CVStudyDimensions::AddDimensionIndexValue(CString key, CString value)
{
    for (_DIMENSION_INDEX_VALUE& entry : m_dimensionIndexValues) {
        if (entry.strKey != key)
            continue;
        if (std::find(entry.values.begin(), entry.values.end(), value) == entry.values.end())
            entry.values.push_back(value);
        return 2;
    }
    _DIMENSION_INDEX_VALUE entry;
    entry.strKey = key;
    entry.values.push_back(value);
    m_dimensionIndexValues.push_back(std::move(entry));
    return 2;
}

int CVStudyDimensions::GetNumOfDimensionIndexValue(CString key) const
{
    const _DIMENSION_INDEX_VALUE* entry = FindDimensionIndexValue(key);
    return entry != nullptr ? static_cast<int>(entry->values.size()) : 0;
}

CString CVStudyDimensions::GetDimensionIndexValue(CString key, int index) const
{
    const _DIMENSION_INDEX_VALUE* entry = FindDimensionIndexValue(key);
    if (entry == nullptr || index < 0 || index >= static_cast<int>(entry->values.size()))
        return CString();
    return entry->values[static_cast<size_t>(index)];
}
