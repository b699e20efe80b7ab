// The default sort of a dimension organisation's frames.
#include "api/study/VDataStudyInfo.h"

// The frame sorts by dimension come with the dimension index document; until then no default
// order can be named and the callers treat the organisation as unsorted.
int CVDataStudyInfo::SortDefaultDimension(CString dimensionUID, CString& groupPath, CString& innerPath)
{
    (void)dimensionUID;
    (void)groupPath;
    (void)innerPath;
    return 0;
}
