// The saved job that a patient tab opens its study with: the "savejob" element of the study's
// local job file.
#pragma once

#include "base/CString.h"
#include "viewer/module/HalvexExport.h"
#include "xml/XMLDOMNode.h"

class HALVEX_EXPORT PatientTabJob {
public:
    enum Outcome { kNoFile, kUnreadable, kNoSaveJob, kFound };

    // What the file at the path holds; the element is set only with kFound.
    static Outcome Read(const CString& path, IXMLDOMNodePtr& saveJob);
};
