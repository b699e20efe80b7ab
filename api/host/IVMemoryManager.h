// What the imaging library asks of the loader's memory manager (viewer object 5026).
#pragma once

#include "api/host/ObjectIds.h"
#include "base/Types.h"

class CLData;
class CVDataFrameInfo;
class CVDataSeriesInfo;
class CVDataStudyInfo;

class IVMemoryManager {
public:
    virtual ~IVMemoryManager() = default;
    // Releases the record's pixel buffers, deletes its swap file when it was swapped out and
    // forgets it under its memory key; 1, and 0 for a null record.
    virtual int ReleaseImageMemory(CLData* data) = 0;

    // The loader's memory budget. Every operation but the figures answers 1 when it acted and
    // 0 for missing input.
    virtual int CloseStudy(CVDataStudyInfo* /*study*/, int /*examClosed*/) { return 0; }
    virtual int UpdateStudy(CVDataStudyInfo* /*study*/) { return 0; }
    virtual int CloseSeries(CVDataSeriesInfo* /*series*/, int /*deleteEntry*/) { return 0; }
    virtual int UpdateSeries(CVDataSeriesInfo* /*series*/) { return 0; }
    virtual int ReleaseFrameUse(unsigned int /*frameId*/) { return 0; }
    virtual int ReleaseFrame(CVDataFrameInfo* /*frame*/, int /*deleteEntry*/) { return 0; }
    virtual int AddFrameUse(CVDataFrameInfo* /*frame*/) { return 0; }
    // The data buffer, or null when the frame may not have its buffers now.
    virtual BYTE* AllocFrameData(CLData* /*data*/, CVDataFrameInfo* /*frame*/, int /*foreground*/) { return nullptr; }
    virtual int FreeFrameData(CLData* data) { return ReleaseImageMemory(data); }
    virtual BYTE* Restore(CLData* /*data*/) { return nullptr; }
    // Kind 0 the memory left to allocate, kind 1 that plus what idle series could give back,
    // in bytes; negative when the process is already past its budget. 0 for other kinds.
    virtual LONGLONG GetMemoryInfo(int /*kind*/, int /*reserved*/) { return 0; }
    virtual int SweepOutUnusedData() { return 0; }
};
