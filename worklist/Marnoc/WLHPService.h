// The archive's hanging-protocol service as the study list gives it on a medium: the protocols
// are files in the medium's "HangingProtocol" folder, each a "hangprot" element with the
// protocol's listed fields and its XML under "hangprot_xml_clob". It answers the viewer's
// protocol searches, its vocabulary-list batch and its gets by key.
#pragma once

#include "Marnoc/MarnocExport.h"
#include "base/CString.h"
#include "xml/XMLDOMNode.h"

#include <vector>

struct ModuleMessageRecord;

class MARNOC_EXPORT CWLHPService {
public:
    // The folder ends with '/'.
    explicit CWLHPService(const CString& folder) : m_strFolder(folder) {}

    // Each writes its answer under "worklist" in the record's second document: 1 when it was
    // carried out, 0 for a record without both documents or a request it does not know.
    int Search(ModuleMessageRecord* record) const;
    int Get(ModuleMessageRecord* record) const;

private:
    // The root "hangprot" of every store file that loads, in file-name order.
    std::vector<IXMLDOMNodePtr> ReadStore() const;
    void AnswerSearch(IXMLDOMNodePtr request, IXMLDOMNodePtr answer) const;
    void AnswerVocabulary(IXMLDOMNodePtr answer) const;
    static bool Matches(IXMLDOMNodePtr stored, IXMLDOMNodePtr condition);
    static void AppendListed(IXMLDOMNodePtr response, IXMLDOMNodePtr stored);
    static void AppendProtocol(IXMLDOMNodePtr response, IXMLDOMNodePtr stored);

    CString m_strFolder;
};
