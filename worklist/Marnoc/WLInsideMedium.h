// Whether files named by a medium's records lie inside it, links followed. The files of one
// folder share that folder's answer, so that a listing resolves each folder once instead of
// every file's whole path; an answer is kept only while one request is answered.
#pragma once

#include "base/CString.h"

#include <filesystem>
#include <string>
#include <unordered_map>

class CWLInsideMedium {
public:
    // Forgets the folder answers: the medium's folders may have changed since the last request.
    void Start(const CString& medium);
    const CString& Medium() const { return m_medium; }
    // True for a file inside the medium or one that is not there (it cannot be read).
    bool Holds(const CString& path);

private:
    // The file's own entry, a link not followed.
    std::filesystem::file_status EntryOf(const CString& folder, const CString& leaf, const CString& path);

    CString m_medium;
    CString m_folder;  // the last folder answered
    bool m_folderKnown = false;
    bool m_folderInside = false;  // that folder lies below the medium
    // The entries of the folder last asked about, listed with their types when its second
    // file is asked for: one read of the folder instead of one look per file.
    CString m_listedFolder;
    int m_filesAsked = 0;
    std::unordered_map<std::string, std::filesystem::file_type> m_listing;
};
