// The definition module of a hanging protocol: its name, owner and level, the exams it
// applies to, and the image sets it draws from them (selectors on DICOM attributes and
// time-based sets for priors). It makes no matching decision of its own.
#pragma once

#include "base/CString.h"
#include "viewer/module/HalvexExport.h"
#include "viewer/protocol/HPDefinitionRecords.h"
#include "xml/XMLDOMNode.h"

#include <map>

class CVHPXmlReader;
class CVHPXmlWriter;

class HALVEX_EXPORT CVHPDefinitionModule {
public:
    // Level codes 0 "MANUFACTURER", 1 "SITE", 2 "USER_GROUP", 3 "SINGLE_USER".
    static constexpr int kLevelSingleUser = 3;

    CVHPDefinitionModule() = default;
    virtual ~CVHPDefinitionModule() = default;
    CVHPDefinitionModule(const CVHPDefinitionModule&) = delete;
    CVHPDefinitionModule& operator=(const CVHPDefinitionModule&) = delete;

    // Appends "Definitioninition_Module_Attribute" to the parent; 0 for a null parent or an
    // element that could not be made.
    int WriteXML(IXMLDOMNodePtr parent) const;
    // Reads that child of the parent (1 and nothing read when it is absent). 0 when a
    // required sequence is missing, with what came before it read, or when a value had to
    // be mended on the way.
    int ReadXML(IXMLDOMNodePtr parent);

    // The standard image set: twelve "NO_MATCH" selectors and one abstract-prior set.
    static _HPIMAGESET MakeStandardImageSet();
    int ResetImageSet(int index);
    // Each copies the record into the entry of that index, creating it when absent; entries
    // of the record's own maps replace those under the same keys. -1 for a negative index.
    int SetDefinitionItem(int index, const _HPDEFINITION& item);
    int SetRelatedExamItem(int index, const _HPDEFINITION& item);
    int SetImageSet(int index, const _HPIMAGESET& imageSet);
    int SetUserIdentificationCode(int index, const _HPUSERIDENTIFICATIONCODE& code);
    int SetSourceHP(int index, const _HPSOURCEHANGINGPROTOCOL& source);
    int RemoveAllImageSets();

    // The selector under key (0-11) of an image set, made with its standard tag when absent.
    int SetImageSetSelectorValue(int imageSet, int key, const CString& value);
    CString GetImageSetSelectorValue(int imageSet, int key) const;
    // "first\second" into the abstract prior values of time-based set 0.
    int SetAbstractPriorValue(int imageSet, const CString& text);
    CString GetAbstractPriorValue(int imageSet) const;

    _HPDEFINITION* GetDefinitionItem(int index);
    _HPDEFINITION* GetRelatedExamItem(int index);
    _HPIMAGESET* GetImageSet(int index);
    const _HPIMAGESET* GetImageSet(int index) const;
    int GetImageSetCount() const { return static_cast<int>(m_imageSets.size()); }
    const std::map<int, _HPDEFINITION>& GetDefinitionItems() const { return m_definitions; }
    const std::map<int, _HPIMAGESET>& GetImageSets() const { return m_imageSets; }
    const std::map<int, _HPUSERIDENTIFICATIONCODE>& GetUserIdentificationCodes() const { return m_userCodes; }
    const std::map<int, _HPSOURCEHANGINGPROTOCOL>& GetSourceHPs() const { return m_sources; }

    CString GetName() const { return m_strName; }
    void SetName(const CString& text) { m_strName = text; }
    CString GetDescription() const { return m_strDescription; }
    void SetDescription(const CString& text) { m_strDescription = text; }
    CString GetStudyDescription() const { return m_strStudyDescription; }
    void SetStudyDescription(const CString& text) { m_strStudyDescription = text; }
    CString GetRequestName() const { return m_strRequestName; }
    void SetRequestName(const CString& text) { m_strRequestName = text; }
    CString GetAlias() const { return m_strAlias; }
    void SetAlias(const CString& text) { m_strAlias = text; }
    int GetLevel() const { return m_nLevel; }
    void SetLevel(int level) { m_nLevel = level; }
    CString GetCreator() const { return m_strCreator; }
    void SetCreator(const CString& text) { m_strCreator = text; }
    CString GetDedicatedFunctionName() const { return m_strDedicatedFunction; }
    void SetDedicatedFunctionName(const CString& text) { m_strDedicatedFunction = text; }
    CString GetDedicateName() const { return m_strDedicateName; }
    void SetDedicateName(const CString& text) { m_strDedicateName = text; }
    CString GetDedicateDescription() const { return m_strDedicateDescription; }
    void SetDedicateDescription(const CString& text) { m_strDedicateDescription = text; }
    int GetCrosslink() const { return m_nCrosslink; }
    void SetCrosslink(int value) { m_nCrosslink = value; }
    int GetAutomaticLoading() const { return m_nAutomaticLoading; }
    void SetAutomaticLoading(int value) { m_nAutomaticLoading = value; }
    int GetSkipFlag() const { return m_nSkip; }
    void SetSkipFlag(int value) { m_nSkip = value; }
    CString GetRelatedStudyDescription() const { return m_strRelatedStudyDescription; }
    void SetRelatedStudyDescription(const CString& text) { m_strRelatedStudyDescription = text; }
    CString GetRelatedRequestName() const { return m_strRelatedRequestName; }
    void SetRelatedRequestName(const CString& text) { m_strRelatedRequestName = text; }
    CString GetRelatedAlias() const { return m_strRelatedAlias; }
    void SetRelatedAlias(const CString& text) { m_strRelatedAlias = text; }
    int GetRelatedUse() const { return m_nRelatedUse; }
    void SetRelatedUse(int value) { m_nRelatedUse = value; }
    int GetNumberOfPriors() const { return m_nPriors; }
    void SetNumberOfPriors(int value) { m_nPriors = value; }
    CString GetUserGroupName() const { return m_strUserGroup; }
    void SetUserGroupName(const CString& text) { m_strUserGroup = text; }
    int GetPriority() const { return m_nPriority; }
    void SetPriority(int value) { m_nPriority = value; }
    int GetAutoLoading() const { return m_nAutoLoading; }
    void SetAutoLoading(int value) { m_nAutoLoading = value; }
    int GetStationKey() const { return m_nStationKey; }
    void SetStationKey(int value) { m_nStationKey = value; }

private:
    void WriteHeader(CVHPXmlWriter& writer, const IXMLDOMNodePtr& module) const;
    void WriteSequences(CVHPXmlWriter& writer, const IXMLDOMNodePtr& module) const;
    void ReadHeader(CVHPXmlReader& reader, const IXMLDOMNodePtr& module);
    bool ReadSequences(CVHPXmlReader& reader, const IXMLDOMNodePtr& module);

    CString m_strDedicatedFunction;
    std::map<int, _HPDEFINITION> m_relatedExams;
    CString m_strRelatedStudyDescription;
    CString m_strRelatedRequestName;
    int m_nRelatedUse = 0;
    CString m_strName;
    CString m_strDescription;
    CString m_strStudyDescription;
    CString m_strRequestName;
    int m_nLevel = 2;
    CString m_strCreator;
    CString m_strDedicateName;
    CString m_strDedicateDescription;
    int m_nCrosslink = 0;
    int m_nAutomaticLoading = 0;
    int m_nSkip = 0;
    CString m_strAlias;
    CString m_strRelatedAlias;
    std::map<int, _HPDEFINITION> m_definitions;
    int m_nPriors = 0;
    std::map<int, _HPIMAGESET> m_imageSets;
    std::map<int, _HPUSERIDENTIFICATIONCODE> m_userCodes;
    CString m_strUserGroup;
    std::map<int, _HPSOURCEHANGINGPROTOCOL> m_sources;
    int m_nPriority = -1;
    int m_nAutoLoading = 0;
    int m_nStationKey = -1;
};
