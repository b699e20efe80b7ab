// The study data manager (viewer object 5012). Until the data work lands it keeps only the
// list of opened study keys and hands loader notifications nowhere.
#pragma once

#include "api/host/IVDataManager.h"
#include "base/CString.h"
#include "base/StringArray.h"
#include "viewer/module/StandInJournal.h"
#include "xml/XMLDOMDocument.h"

class CVDataManager : public IVDataManager {
public:
    // The library's one data manager.
    static CVDataManager& Instance()
    {
        static CVDataManager manager;
        return manager;
    }

    CVDataStudyInfo* GetCurrentStudy() override { return nullptr; }
    unsigned int GetNewDataUID() override { return m_nextUID == 0xFFFFFFFEu ? (m_nextUID = 0) : m_nextUID++; }
    CVDataStudyInfo* FindOpenedStudyByUID(CString studyUID) override { return nullptr; }
    void SetStudyBookmark(CString groupID, CString studyUID, int bookmark) override {}
    BOOL IsStudyBookmarked(CString groupID, CString studyUID) override { return FALSE; }
    int IsRelatedExamHold() override { return 0; }

    // Any thread: the notifier delivers instance notifications on its own.
    int OnLoaderNotification(IXMLDOMNodePtr document)
    {
        CString caller;
        try {
            IXMLDOMNodePtr node = document ? document->selectSingleNode(L"//caller_id") : IXMLDOMNodePtr();
            if (node)
                caller = node->Gettext();
        } catch (const _com_error&) {
        }
        std::string text = "CVDataManager::OnLoaderNotification";
        if (!caller.IsEmpty())
            text += ' ';
        for (int i = 0; i < caller.GetLength(); ++i)
            text += static_cast<char>(caller[i] < 128 ? caller[i] : '?');
        NoteStandInCall(text);
        return 0;
    }
    void SetOwner(void* owner)
    {
        NoteStandInCall("CVDataManager::SetOwner");
        m_pOwner = owner;
    }
    void* GetOwner() const { return m_pOwner; }
    int StopLoading(int restart)
    {
        NoteStandInCall("CVDataManager::StopLoading");
        return 1;
    }
    void ReleaseAll()
    {
        NoteStandInCall("CVDataManager::ReleaseAll");
        m_arrOpenedStudyKeys.RemoveAll();
    }
    void SetModuleFlag(int flag)
    {
        NoteStandInCall("CVDataManager::SetModuleFlag");
        m_nModuleFlag = flag;
    }
    int GetModuleFlag() const { return m_nModuleFlag; }
    int CheckSaveStatus(int scope, CString& text)
    {
        NoteStandInCall("CVDataManager::CheckSaveStatus");
        return 0;
    }
    int SaveExam(int scope)
    {
        NoteStandInCall("CVDataManager::SaveExam");
        return 0;
    }
    int OpenCurrentStudyReport(CString key, int number)
    {
        NoteStandInCall("CVDataManager::OpenCurrentStudyReport");
        return 0;
    }
    // The opened-study key list.
    void RegisterOpenedStudy(CString uid) { m_arrOpenedStudyKeys.Add(uid); }
    int GetOpenedStudyCount() const { return static_cast<int>(m_arrOpenedStudyKeys.GetSize()); }
    CString GetStudyKeyAt(int index) const
    {
        return index >= 0 && index < m_arrOpenedStudyKeys.GetSize() ? m_arrOpenedStudyKeys[index] : CString();
    }
    CVDataStudyInfo* FindStudyByKey(CString studyKey) const { return nullptr; }
    // The loaded studies (none while the data work is missing).
    int GetLoadedStudyCount() const { return 0; }
    CVDataStudyInfo* GetLoadedStudy(int index) const { return nullptr; }

private:
    unsigned int m_nextUID = 0;
    void* m_pOwner = nullptr;
    int m_nModuleFlag = 0;
    CStringArray m_arrOpenedStudyKeys;
};
