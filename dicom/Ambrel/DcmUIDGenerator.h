// Makes new DICOM unique identifiers: root, optional prefix, local date and time,
// a per-process random part and a process-wide counter.
#pragma once

#include "Ambrel/AmbrelExport.h"
#include "base/CString.h"

#include <atomic>
#include <cstdint>

class AMBREL_EXPORT CDcmUIDGenerator {
public:
    // The registered UID root of the deploying organisation (build setting PELIDOR_UID_ROOT).
    static CString DefaultRoot();

    explicit CDcmUIDGenerator(const CString& root = DefaultRoot(), const CString& prefix = CString());
    virtual ~CDcmUIDGenerator();

    void SetUIDRoot(const CString& root) { m_strRoot = root; }
    CString GetUIDRoot() const { return m_strRoot; }
    void SetUIDPrefix(const CString& prefix) { m_strPrefix = prefix; }
    CString GetUIDPrefix() const { return m_strPrefix; }

    // A new UID of at most 64 characters; empty when root and prefix leave no room for one.
    CString Generate();

    static constexpr int kMaxLength = 64;

    // Counter of the UIDs made in this process.
    static std::atomic<uint32_t> s_nSequence;

private:
    CString m_strRoot;
    CString m_strPrefix;
};
