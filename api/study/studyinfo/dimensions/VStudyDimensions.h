// The dimension organisations of a study's enhanced multi-frame instances: which instances use
// each organisation, its index pointers and the distinct index values of its frames, filled
// while the frames are read; and the sorts of an organisation's frames, recorded once in the
// dimension index document ("D" / "S" / "I" / "F") and read back as frames.
#pragma once

#include "api/host/CorbantExport.h"
#include "api/study/DimensionInfo.h"
#include "base/CString.h"
#include "xml/XMLDOMNode.h"

#include <vector>

class CVDataFrameInfo;
class CVDataInstanceInfo;
class CVDataSeriesInfo;
class CVStudySeries;

class CORBANT_EXPORT CVStudyDimensions {
public:
    // The frames sorted are those of the image series.
    explicit CVStudyDimensions(const CVStudySeries& series);
    CVStudyDimensions(const CVStudyDimensions&) = delete;
    CVStudyDimensions& operator=(const CVStudyDimensions&) = delete;
    ~CVStudyDimensions();

    int GetNumOfDimension() const { return static_cast<int>(m_dimensionInfos.size()); }
    // Records that the instance uses the organisation (listed once); 2.
    int AddDimensionInfo(CString dimensionUID, CString sopInstanceUID);
    // pointers: backslash-separated decimal tags. Records the organisation's index pointers
    // once: 2, or 0 when they are recorded already or the index is outside the list.
    int SetDimensionIndexProperty(unsigned int index, CString pointers);
    // The pointers' attribute names, each followed by "/"; empty outside the list.
    CString GetDimensionIndexProperty(unsigned int index) const;
    // Empty outside the list.
    CString GetDimensionUID(unsigned int index) const;
    // The instances that use the organisation; null and 0 for an unknown one.
    const CString* GetDimensionRefArr(CString dimensionUID, int& count) const;
    // Adds the text to the key's distinct values; 2.
    int AddDimensionIndexValue(CString key, CString value);
    int GetNumOfDimensionIndexValue(CString key) const;
    // Empty for an unknown key or an index outside its values.
    CString GetDimensionIndexValue(CString key, int index) const;
    const std::vector<_DIMENSION_INFO>& GetDimensionInfos() const { return m_dimensionInfos; }
    // Forgets the organisations (not their index values).
    void ClearDimensionInfos() { m_dimensionInfos.clear(); }
    IXMLDOMNodePtr GetDimensionIndexRoot() const { return m_dimensionIndexRoot; }

    // Sorts the frames of the organisation by its default order and names the grouping in the
    // two texts; 0 when nothing could be sorted.
    int SortDefaultDimension(CString dimensionUID, CString& groupPath, CString& innerPath);
    // The groups of the frames along fullPath (tags, each followed by "/") grouped by the
    // leading tags of groupPath, built once: their number, 0 when nothing could be sorted.
    int SortDimension(CString dimensionUID, CString fullPath, CString groupPath);
    // Appends the frames of group number group, in sort order.
    void GetFrameInfoInDimension(CString dimensionUID, CString fullPath, CString groupPath, int group,
                                 std::vector<CVDataFrameInfo*>* frames) const;
    // Appends the middle frame (position count / 2) of every group, in group order.
    void GetFrameInfoInDimensionForTN(CString dimensionUID, CString fullPath, CString groupPath,
                                      std::vector<CVDataFrameInfo*>* frames) const;
    // Compares two _FRAMEINFO_FOR_DIMENSION_SORT: lexicographic over the values, a shorter
    // list first, records without values last.
    static int OrderingByDimension(const void* first, const void* second);

private:
    struct DimensionFrame {
        CVDataSeriesInfo* series;
        CVDataInstanceInfo* instance;
        CVDataFrameInfo* frame;
        int index;
    };
    // The series and instance of the previous "F" element, reused while they repeat.
    struct FrameLookup {
        CString seriesUID;
        CString sop;
        CVDataSeriesInfo* series = nullptr;
        CVDataInstanceInfo* instance = nullptr;
    };
    // The attribute name of a tag in the DICOM dictionary; empty when unknown.
    static CString GetDimensionElementName(unsigned long tag);
    const _DIMENSION_INDEX_VALUE* FindDimensionIndexValue(const CString& key) const;
    // Every frame of the organisation's instances in the image series, in reference order.
    std::vector<DimensionFrame> FramesOfDimension(const CString& dimensionUID) const;
    CVDataFrameInfo* FrameOfElement(IXMLDOMNodePtr element, FrameLookup& last) const;

    const CVStudySeries& m_series;
    std::vector<_DIMENSION_INFO> m_dimensionInfos;
    std::vector<_DIMENSION_INDEX_VALUE> m_dimensionIndexValues;
    IXMLDOMNodePtr m_dimensionIndexRoot; // root "D" of the dimension index document
};
