// The archive's hanging-protocol service as the study list gives it on a medium: the protocols
// are files in the medium's "HangingProtocol" folder, each a "hangprot" element with the
// protocol's listed fields and its XML under "hangprot_xml_clob". The medium is read-only; what
// the user creates or changes goes to a writable store of the user's own, whose file wins over
// the medium's for a shared key. It answers the viewer's protocol searches, its vocabulary-list
// batch, its gets by key, and creates, sets and deletes into the user's store.
#pragma once

#include "Marnoc/MarnocExport.h"
#include "base/CString.h"
#include "xml/XMLDOMNode.h"

#include <vector>

struct ModuleMessageRecord;

class MARNOC_EXPORT CWLHPService {
public:
    // Both folders end with '/'; without a user's folder nothing can be written. The user key
    // marks the protocols this user creates.
    explicit CWLHPService(const CString& mediumFolder, const CString& userFolder = CString(), int userKey = -1)
        : m_strFolder(mediumFolder), m_strUserFolder(userFolder), m_nUserKey(userKey)
    {
    }

    // Each writes its answer under "worklist" in the record's second document: 1 when it was
    // carried out, 0 for a record without both documents or a request it does not know.
    int Search(ModuleMessageRecord* record) const;
    int Get(ModuleMessageRecord* record) const;
    // 0 with a "FAILURE" answer and its text when nothing was written.
    int Create(ModuleMessageRecord* record) const;
    int Set(ModuleMessageRecord* record) const;
    int Delete(ModuleMessageRecord* record) const;

private:
    struct Stored {
        IXMLDOMNodePtr root;
        CString path;
        int key = -1;
        bool own = false;
    };
    // The root "hangprot" of every store file that loads and has a key, the medium's in
    // file-name order with the user's files in place of theirs for a shared key.
    std::vector<Stored> ReadStore() const;
    std::vector<Stored> ReadFolder(const CString& folder, bool own) const;
    // Writes the file whole and then renames it into place; the old file of the key goes after.
    bool WriteStoreFile(IXMLDOMNodePtr sent, int key, const CString& stamp, const Stored* before) const;
    static int Refuse(IXMLDOMNodePtr answer, const CString& text);
    void AnswerSearch(IXMLDOMNodePtr request, IXMLDOMNodePtr answer) const;
    void AnswerVocabulary(IXMLDOMNodePtr answer) const;
    static bool Matches(IXMLDOMNodePtr stored, IXMLDOMNodePtr condition);
    static void AppendListed(IXMLDOMNodePtr response, IXMLDOMNodePtr stored);
    static void AppendProtocol(IXMLDOMNodePtr response, IXMLDOMNodePtr stored);

    CString m_strFolder;
    CString m_strUserFolder;
    int m_nUserKey = -1;
};
