// The form the agent's posting operations send: after each file part it calls the
// operation's callback, chosen by the tag, with the running number of file parts.
#pragma once

#include "httpform/HtmlForm.h"

class CUlvant;

class CUlvantForm : public CHtmlForm {
public:
    // The tag of a file upload; "DOCSCAN" marks a document scan, any other a DICOM store.
    static constexpr LPCWSTR kFileUpTag = L"FILEUP";
    static constexpr LPCWSTR kDocScanTag = L"DOCSCAN";

    // What Submit hands OnProgress as its context.
    struct Context {
        CUlvant* agent = nullptr;
        void* user = nullptr;
    };

    BOOL OnProgress(int phase, DWORD_PTR detail, void* context, const CString& tag) override;

    int m_nFileCount = 0;
};
