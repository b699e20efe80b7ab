#include "viewer/vmonitor/PatientTabJob.h"

#include "api/host/XmlHelpers.h"
#include "base/FileSystem.h"

PatientTabJob::Outcome PatientTabJob::Read(const CString& path, IXMLDOMNodePtr& saveJob)
{
    saveJob = IXMLDOMNodePtr();
    if (path.IsEmpty() || !PathFileExists(path))
        return kNoFile;
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    if (!document || !LoadXMLFile(document, path))
        return kUnreadable;
    saveJob = SelectSingleNode(document, L"savejob");
    return saveJob ? kFound : kNoSaveJob;
}
