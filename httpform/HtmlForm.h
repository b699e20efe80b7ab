// A multipart form: text fields and files, written as a "multipart/form-data" body into an
// open request part by part, its length measured first so that it can be announced.
#pragma once

#include "httpform/UlvantExport.h"

#include "base/CString.h"

#include <memory>
#include <string>
#include <vector>

class CHtmlFormParam;
class CHttpRequest;

class ULVANT_EXPORT CHtmlForm {
public:
    // Phases handed to OnProgress.
    static constexpr int kPhaseStarted = 0;
    static constexpr int kPhasePartWritten = 1;
    static constexpr int kPhaseEnded = 2;

    CHtmlForm();
    virtual ~CHtmlForm();
    CHtmlForm(const CHtmlForm&) = delete;
    CHtmlForm& operator=(const CHtmlForm&) = delete;

    // An empty value adds nothing (FALSE) unless always is set.
    BOOL AddParam(const CString& name, const CString& value, BOOL always);
    // FALSE, and nothing added, when the file cannot be read.
    BOOL AddFile(const CString& name, const CString& path, const CString& contentType);
    // Without a request: the body's length, nothing sent. With one: sends the form and
    // answers the length, -1 when the transport failed, -2 when OnProgress said stop.
    int Submit(CHttpRequest* request, void* context, const CString& tag);
    // detail: TRUE for the start and the end, the part written (a CHtmlFormParam*) after
    // each part. FALSE stops the sending.
    virtual BOOL OnProgress(int phase, DWORD_PTR detail, void* context, const CString& tag);
    void RemoveAll();

    int GetCount() const { return static_cast<int>(m_params.size()); }
    const CHtmlFormParam& GetParam(int i) const { return *m_params[static_cast<size_t>(i)]; }
    // "------------------------------=_NextPart_%08X", its number one that occurs in no part.
    CString GetBoundary() const;

private:
    // The bytes of a part before its data (boundary line and headers), in the thread's ANSI
    // code page.
    static std::string PartHead(const CHtmlFormParam& part, const std::string& boundaryLine);
    static std::string PartTail(const CHtmlFormParam& part);
    long long BodyLength(const std::string& boundaryLine) const;

    std::vector<std::unique_ptr<CHtmlFormParam>> m_params;
};
