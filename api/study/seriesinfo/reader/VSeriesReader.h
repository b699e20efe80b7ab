// Building a series: from the worklist's "series" element, from Part 10 files, and the
// worklist's later additions and refreshes. A view over the series, made where it is needed.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"
#include "xml/XMLDOMNode.h"

#include <memory>

class CDcmObject;
class CVDataInstanceInfo;
class CVDataSeriesInfo;

class CORBANT_EXPORT CVSeriesReader {
public:
    explicit CVSeriesReader(CVDataSeriesInfo& series) : m_series(series) {}

    // The whole series from its worklist element; what was read before an XML error stays.
    void ReadWorklist(const IXMLDOMNodePtr& seriesNode, int openMode, const CString& onlyInstanceUID,
                      int skipMultiFrameInstances);
    // The whole series from files; files that cannot be read as DICOM are left out.
    void ReadFiles(const CString* filePaths, int fileCount);
    // Adds the element's instances the series does not list yet; 0.
    int CreateInstance(const IXMLDOMNodePtr& seriesNode, int openMode);
    void RefreshSeriesInfo(const IXMLDOMNodePtr& seriesNode);
    // The open flag, the study's UID and the series' own worklist elements; whether the
    // series' UID was among them.
    bool ReadSeriesElements(const IXMLDOMNodePtr& seriesNode);

    // The header the loader gives for the instance; null without a loader or a header.
    static CDcmObject* RequestHeader(CVDataInstanceInfo* instance, int code);
    // The whole file in memory (data is the caller's to delete[]); 0 when it cannot be read.
    static int ReadDICOMAsRaw(const CString& path, unsigned char*& data, unsigned long& length);

private:
    void ReadWorklistSeries(const IXMLDOMNodePtr& seriesNode, int openMode, const CString& onlyInstanceUID,
                            int skipMultiFrameInstances, int* presentationStates);
    void ReadPlainInstances(const IXMLDOMNodeListPtr& nodes, int openMode, const CString& onlyInstanceUID,
                            int skipMultiFrameInstances, int* presentationStates);
    void ReadHeaderInstances(const IXMLDOMNodeListPtr& nodes, int openMode);
    bool ReadFirstFile(const CString& path);
    std::unique_ptr<CVDataInstanceInfo> ReadInstanceFile(int index, const CString& path, int* presentationStates);
    std::unique_ptr<CVDataInstanceInfo> NewWorklistInstance(int index, const IXMLDOMNodePtr& node, int openMode);
    void ParseOphthalmicHeader(CVDataInstanceInfo* instance, const CString& sopClass);
    // Counts, index, fixed UID and groupings of the instances read.
    void Finish();

    CVDataSeriesInfo& m_series;
};
