// The volume measure manager (viewer object 5027). It keeps the state the settings panel reads
// and sets; the measurements themselves and their drawing wait for their own work.
#pragma once

#include "api/framework/CorbantExport.h"
#include "api/framework/StandInJournal.h"
#include "base/CString.h"

// What the volume measurement panel asks of the manager.
class CORBANT_EXPORT IVVolumeMeasureManager {
public:
    virtual ~IVVolumeMeasureManager() = default;
    virtual void SetVolumeTitle(const CString& title) = 0;
    virtual CString GetTitle() = 0;
    virtual int GetStatus() = 0;
    virtual void SetStatus(int status) = 0;
    virtual CString GetCurID() = 0;
    virtual void DeleteVolumeMeasure(const CString& id) = 0;
    virtual void SetFomulaMode(int mode) = 0;
    virtual int GetFomulaMode() = 0;
    virtual void SetPopupFlag(int flag) = 0;
    virtual int GetPopupFlag() = 0;
    virtual void ReDrawView() = 0;
    virtual void SetStateVariable() = 0;
};

class CORBANT_EXPORT CVVolumeMeasureManager : public IVVolumeMeasureManager {
public:
    int Initialize()
    {
        NoteStandInCall("CVVolumeMeasureManager::Initialize");
        return 1;
    }
    // The volume measurements of an image as annotation text; none is kept yet, so the text
    // is empty and the answer 0.
    int ConvertAnnotation2CLOBData(CString& text, const CString& instanceKey, const CString& studyKey)
    {
        (void)instanceKey;
        (void)studyKey;
        text.Empty();
        return 0;
    }
    int RemoveStudy(CString studyKey)
    {
        (void)studyKey;
        NoteStandInCall("CVVolumeMeasureManager::RemoveStudy");
        return 1;
    }

    void SetVolumeTitle(const CString& title) override
    {
        m_title = title;
        m_finishDrawing = 1;
    }
    CString GetTitle() override { return m_title; }
    int GetStatus() override { return m_status; }
    void SetStatus(int status) override
    {
        m_status = status;
        if (status == 0)
            m_finishDrawing = 0;
    }
    CString GetCurID() override { return m_currentId; }
    // No measurement is kept yet: nothing to delete.
    void DeleteVolumeMeasure(const CString& id) override { (void)id; }
    void SetFomulaMode(int mode) override { m_formulaMode = mode; }
    int GetFomulaMode() override { return m_formulaMode; }
    void SetPopupFlag(int flag) override { m_popupFlag = flag; }
    int GetPopupFlag() override { return m_popupFlag; }
    // No view window is given until measurements are drawn.
    void ReDrawView() override {}
    void SetStateVariable() override { NoteStandInCall("CVVolumeMeasureManager::SetStateVariable"); }

private:
    CString m_title;
    int m_status = 0;
    int m_finishDrawing = 0;
    CString m_currentId;
    int m_formulaMode = 0;
    int m_popupFlag = 0;
};
