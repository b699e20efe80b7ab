// The base of every clinical document stored as XML (root "TESSARIN_VYX"): a DOM and the records
// read from it. Every committed edit is kept as a modification inside the file, so a saved file
// holds the values as first written plus the list of changes, and the file can show any state
// between the initial and the latest one.
#pragma once

#include "xmldata/FeyrunExport.h"
#include "xmldata/VyxXMLDocumentInfo.h"
#include "xmldata/VyxXMLModificationGroup.h"
#include "xmldata/VyxXMLOrderInfo.h"
#include "xmldata/VyxXMLPatientInfo.h"
#include "xmldata/VyxXMLStudyInfo.h"

#include "sorvel/Sorvel.h"
#include "utility/VyxXml.h"

#include "base/Bstr.h"
#include "ui/WinDef.h"

class VyxXMLChangeItem;
class VyxXMLModification;
class VyxXMLName;
class VyxXMLStatement;

class FEYRUN_EXPORT VyxXMLFile : public Sorvel {
public:
    VyxXMLFile(VyxLog* parent = nullptr, int inheritPrefix = 1, LPCTSTR prefix = nullptr);
    VyxXMLFile(const VyxXMLFile&) = delete;
    VyxXMLFile& operator=(const VyxXMLFile&) = delete;
    ~VyxXMLFile() override;

    virtual void Clear();
    virtual int GetValue(unsigned code, _bstr_t& out);
    virtual int GetValueEx(unsigned code, int index, _bstr_t& out);

    int OpenFromXML(VyxXml& source);
    // Clears the modified flag and writes every record into the DOM.
    void Update();
    void SetDocInfo(const _bstr_t& author, const _bstr_t& application, int override);

    int GetHistoryCount() const;
    int GetHistoryPosition() const { return m_nHistory; }
    int SetHistory(int position);
    int SetHistoryToOriginal() { return SetHistory(-1); }
    int SetHistoryToLast() { return SetHistory(GetHistoryCount() - 1); }

    // Preparing and committing one modification.
    int BeginModify(const _bstr_t& uid, const _bstr_t& userID, const _bstr_t& userName);
    VyxXMLChangeItem* CreateChangeItem(const _bstr_t& code, const _bstr_t& node, const _bstr_t& attribute,
                                       int valueType);
    VyxXMLChangeItem* CreateChangeItem(const _bstr_t& code, const _bstr_t& node, const _bstr_t& attribute,
                                       int valueType, const _bstr_t& newValue);
    VyxXMLChangeItem* CreateChangeItemName(const _bstr_t& code, const _bstr_t& node, const VyxXMLName& name);
    VyxXMLChangeItem* CreateChangeItemStatement(const _bstr_t& code, const _bstr_t& node,
                                                const VyxXMLStatement& list);
    // Gives the item to the pending modification; its index, or -1 (the item is then the
    // caller's still).
    int AddChangeItem(VyxXMLChangeItem* item);
    int AddChangeItem(const _bstr_t& code, const _bstr_t& node, const _bstr_t& attribute, int valueType,
                      const _bstr_t& newValue);
    int AddChangeItemName(const _bstr_t& code, const _bstr_t& node, const VyxXMLName& name);
    int AddChangeItemStatement(const _bstr_t& code, const _bstr_t& node, const VyxXMLStatement& list);
    int CommitModify();
    void CancelModify();
    int IsModifying() const { return m_pModification ? 1 : 0; }

    VyxXMLDocumentInfo m_DocInfo;
    VyxXMLPatientInfo m_PatientInfo;
    VyxXMLOrderInfo m_OrderInfo;
    VyxXMLStudyInfo m_StudyInfo;
    VyxXMLModificationGroup m_History;

protected:
    void OnFileClose() override;
    int OnFileNew() override;
    int OnFileOpen(LPCTSTR path) override;
    int OnFileSave(LPCTSTR path) override;

    virtual int OnOpenCompatible(VyxXml& xml);
    virtual void OnHistoryChanged();
    virtual int OnReadDocumentInfo(VyxXml& xml);
    virtual int OnReadPatientInfo(VyxXml& xml);
    virtual int OnReadOrderInfo(VyxXml& xml);
    virtual int OnReadStudyInfo(VyxXml& xml);
    virtual int OnReadModification(VyxXml& xml);
    virtual int OnReadNonStandard(VyxXml& xml);
    // Writes the template document of a derived file to the path; nonzero when written.
    virtual int OnCopyXMLTemplate(LPCTSTR path);
    virtual int OnWriteDocumentInfo(VyxXml& xml);
    virtual int OnWritePatientInfo(VyxXml& xml);
    virtual int OnWriteOrderInfo(VyxXml& xml);
    virtual int OnWriteStudyInfo(VyxXml& xml);
    virtual int OnWriteModification(VyxXml& xml);
    virtual int OnWriteNonStandard(VyxXml& xml);

    int _ReadFromXML(VyxXml& xml, int replay);
    int _WriteToXML(VyxXml& xml);
    int _SetHistory(VyxXml& xml, int position);
    int GetOldValue(const _bstr_t& node, const _bstr_t& attribute, int valueType, _bstr_t& out);
    void SetDefaultDocInfo(const _bstr_t& id, const _bstr_t& type, const _bstr_t& version, const _bstr_t& author,
                           const _bstr_t& application, int override);

    // Writes the "XML" resource of that id in the module to the path; 0, with nothing written,
    // when the resource is missing or the file cannot be written.
    static int CopyXMLTemplate(HINSTANCE module, UINT id, LPCTSTR path);

    VyxXMLDocumentInfo m_DefaultDocInfo;
    int m_bOverrideDocInfo = 1;
    VyxXml m_xmlOrg;
    VyxXml m_xmlClone;
    int m_nHistory = -1;
    std::unique_ptr<VyxXMLModification> m_pModification;

private:
    void LogFailure(int type, int code, LPCTSTR text, LPCTSTR detail, LPCTSTR function, int line);
    int NeedsFreshDocument();
    int StoreDocument(LPCTSTR path);

    // Set while the document goes to a private temporary file.
    int m_bPrivateSave = 0;
};
