// The file base of the clinical file classes: a log object with a document life (new, open,
// save, close) whose work is done by the four hooks of the derived class. It keeps the path of
// the last successful Open or SaveAs and the opened and modified states.
#pragma once

#include "sorvel/SorvelExport.h"

#include "common/VyxLog.h"

#include "base/CString.h"

class SORVEL_EXPORT Sorvel : public VyxLog {
public:
    Sorvel(VyxLog* parent = nullptr, int inheritPrefix = 1, LPCTSTR prefix = nullptr);
    ~Sorvel() override;
    Sorvel& operator=(const Sorvel& other);

    virtual int Close();
    virtual int New();
    virtual int Open(LPCTSTR path);
    // Saves to the kept path; 0 when there is none.
    virtual int Save();
    virtual int SaveAs(LPCTSTR path);

    int IsOpened() const { return m_bOpened; }
    int IsModified() const { return m_bModified; }
    void SetModify(int modified) { m_bModified = modified; }
    const CString& GetFilePath() const { return m_strFilePath; }
    void SetFilePath(LPCTSTR path) { m_strFilePath = path; }

protected:
    virtual void OnFileClose() {}
    virtual int OnFileNew() { return 1; }
    virtual int OnFileOpen(LPCTSTR) { return 1; }
    virtual int OnFileSave(LPCTSTR) { return 1; }

private:
    CString m_strFilePath;
    int m_bOpened = 0;
    int m_bModified = 0;
};

// The name the clinical libraries' own Parts give this base.
using VyxFile = Sorvel;
