/*
 * Builds the list of ECG records, either from one opened MFER path or from a file-info document.
 * Both ways append to the list and leave reportpath empty. Only the picture beside an MFER file is
 * checked for existence; the other paths are stored as derived or read.
 */
#include "Corveth/EcgRecord.h"

#include "api/xmlhelpers/XmlHelpers.h"

#include "base/CodePage.h"
#include "xml/XMLDOMNodeList.h"

#include <sys/stat.h>

namespace ecg_record {

// False for a folder as well as for a missing path.
bool IsRegularFile(const CString& path)
{
    struct stat st {};
    return ::stat(base::ToNarrow(path.GetString(), CP_UTF8).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

CString ChildText(const IXMLDOMNodePtr& node, LPCWSTR name)
{
    CString text;
    GetNodeTextByXPath(node, name, text);
    return text;
}

} // namespace ecg_record

std::unique_ptr<ECG_RECORD_LIST> InitRecordList()
{
    return std::make_unique<ECG_RECORD_LIST>();
}

void FreeRecordList(ECG_RECORD_LIST& list)
{
    list.clear();
}

// "a/rec1.mwf" gives "a/rec1.xml" and, if that file exists, "a/rec1.jpg".
void AddMferFile(const CString& path, ECG_RECORD_LIST& list)
{
    if (path.IsEmpty() || path.Right(3).CompareNoCase(L"mwf") != 0)
        return;
    auto record = std::make_unique<tagECG_RECORD>();
    record->mferpath = path;
    record->xmlpath = path;
    record->xmlpath.Replace(L".mwf", L".xml");
    record->xmlpath.Replace(L".MWF", L".xml");
    CString jpeg = record->xmlpath;
    jpeg.Replace(L".xml", L".jpg");
    if (ecg_record::IsRegularFile(jpeg))
        record->jpegpath = jpeg;
    list.push_back(std::move(record));
}

// Records already in the list stay. Failure is detected before the first append, so 0 leaves the
// list unchanged.
int LoadFileInfo(ECG_RECORD_LIST& list, const CString& path)
{
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    if (!document || path.IsEmpty() || !LoadXMLFile(document, path))
        return 0;
    IXMLDOMNodeListPtr nodes = SelectNodes(document, L"fileinfo/filepath");
    if (!nodes)
        return 0;
    for (IXMLDOMNodePtr node = nodes->nextNode(); node; node = nodes->nextNode()) {
        auto record = std::make_unique<tagECG_RECORD>();
        // A missing child element leaves its path empty; the record is still added.
        record->mferpath = ecg_record::ChildText(node, L"mferpath");
        record->xmlpath = ecg_record::ChildText(node, L"xmlpath");
        record->jpegpath = ecg_record::ChildText(node, L"jpegpath");
        list.push_back(std::move(record));
    }
    return 1;
}
