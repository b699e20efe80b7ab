// The setting manager (global object 1010): the viewer configuration read by XPath on private
// copies, the option pages of the libraries in tree order, and the user profile's hand-over
// and requests to the study list. One re-entrant lock guards the configuration and the pages.
#pragma once

#include "api/host/IXSettingManager.h"
#include "base/CriticalSection.h"
#include "xml/XMLDOMDocument.h"

#include <list>

class CXSettingManager : public IXSettingManager {
public:
    CXSettingManager();
    ~CXSettingManager() override;
    CXSettingManager(const CXSettingManager&) = delete;
    CXSettingManager& operator=(const CXSettingManager&) = delete;

    CPropertyPage* GetFirstPage(IXMLDOMNodePtr unused) override;
    int AddPage(CPropertyPage* page, int templateId, HINSTANCE module, CString title, int level,
                CPropertyPage* parentPage, int order) override;
    int GetPageCount() override;
    _PROPERTYPAGEINFO* GetPageInfo(int index) override;
    IXMLDOMNodePtr GetSettingNode(CString xpath) override;
    int SetSettingNode(CString group, CString childXPath, IXMLDOMNodePtr node) override;
    // Writes the whole configuration to the user's settings folder (a temporary file renamed
    // over the old one); 0 when there is nothing to write or the write fails.
    int SaveSetting() override;
    // Starts from the saved configuration when it is well-formed, else from an empty one. A
    // damaged file is traced and moved aside (GetDamagedConfigFile), never written over.
    int LoadSetting() override;
    // The file SaveSetting writes.
    static CString GetSavedConfigFile();
    static CString GetDamagedConfigFile();
    // The configuration as the last start made it of its profile, beside the saved file.
    static CString GetBaselineConfigFile();
    int CloseSetting() override;
    // The profile's viewer_config becomes the configuration with the user's saved options laid
    // over it: the profile gives the defaults of what the user never changed (what the saved
    // file holds as the baseline does).
    int SetUserProfile(void* owner, IXMLDOMNodePtr profile) override;
    // Keeps the profile's configuration with what the start-up wrote of its own as the baseline
    // the next start compares the saved one with, and writes both. The user's own changes stay
    // out of it: a baseline that held them would make them look unchanged at the next start.
    void ProfileApplied() override;
    void* GetProfileOwner() override;
    int ReloadViewerSetting() override;
    IXMLDOMNodePtr RequestUserProfile(CString section, CString entry, CString type) override;
    // Sends worklist/request{object USER, action USER} with section VIEWER, entry VIEWER_SETTING
    // and the live viewer_config in value/component; the answer is not looked at.
    void OnOptionsCancelled() override;

    // The live configuration as text (empty before LoadSetting); tests and diagnostics.
    CString GetConfigXml();
    int IsModified();

private:
    void InsertTopLevel(_PROPERTYPAGEINFO* record);
    void InsertChild(_PROPERTYPAGEINFO* record);
    void ReplaceConfig(const IXMLDOMNodePtr& viewerConfig);
    IXMLDOMDocumentPtr ReadSavedConfig();
    IXMLDOMDocumentPtr ReadBaseline();
    void DeletePages();
    const IXMLDOMDocumentPtr& Snapshot();
    // Every change of m_pConfig calls this: the next GetSettingNode copies the new content.
    void ConfigChanged();

    CCriticalSection m_lock;
    void* m_pProfileOwner = nullptr;
    std::list<_PROPERTYPAGEINFO*> m_listPages;
    IXMLDOMDocumentPtr m_pConfig;
    // The configuration as last read from or written to the saved file; null without one.
    IXMLDOMDocumentPtr m_pSaved;
    // What the saved file is compared with: the options the user has not changed.
    IXMLDOMDocumentPtr m_pBaseline;
    bool m_bBaselineOfThisRun = false;
    // The last profile's viewer_config as it came, and the configuration made of it with the
    // saved options laid over: what the start-up changes from there is its own.
    IXMLDOMDocumentPtr m_pProfile;
    IXMLDOMDocumentPtr m_pProfileMerged;
    IXMLDOMDocumentPtr m_pSnapshot;
    int m_bModified = 0;
};
