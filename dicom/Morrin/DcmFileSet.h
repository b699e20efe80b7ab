// A DICOM file set in a folder: the DICOMDIR and the files under IMAGE, with a queue of
// insertions and deletions that a commit applies as one step.
#pragma once

#include "Ambrel/DcmDir.h"
#include "Morrin/DcmFileItem.h"
#include "Morrin/MorrinExport.h"

#include <cstdint>
#include <vector>

class CDcmApp;
class CDcmDirRecord;

typedef DCMRESULT (*FILESET_COMMIT_PROC)(DcmFileItem* item, FSACT action, void* user);

class MORRIN_EXPORT CDcmFileSet : public CDcmDir {
public:
    explicit CDcmFileSet(CDcmApp* app);
    ~CDcmFileSet() override;

    // Opens the set of the folder, or starts an empty one when it has no DICOMDIR, and
    // counts the referenced files. A DICOMDIR that exists but cannot be read fails, and
    // the set then refuses to commit rather than replace it.
    DCMRESULT Open(const CString& folder);
    // Frees the directory and zeroes the counters; the queue and the folder stay.
    DCMRESULT Close() override;
    // Adds the files the directory references (and that exist inside the set) to the
    // counters.
    DCMRESULT Verify();

    DCMRESULT InsertFile(const CString& path);
    DCMRESULT DeleteFileW(const CString& path);

    // Applies the queue. Either every item is applied and the new DICOMDIR replaces the
    // old one, or (a callback refused, a Referenced File ID leads out of the set, the
    // DICOMDIR cannot be written) nothing on disk changes, the directory is read back as
    // it was and the queue keeps its items. A file that cannot be placed is left out.
    DCMRESULT Commit(void* user, FILESET_COMMIT_PROC proc);
    DCMRESULT Rollback();

    void SetSourceAETitle(const CString& title);
    CString GetSourceAETitle();
    void SetFileSetId(const CString& id);
    CString GetFileSetId();
    CString GetFileSetUID();

    std::uint64_t GetFileSetSize(FSSIZT which) const;
    std::uint64_t GetFileCount(FSSIZT which) const;

    const std::vector<DcmFileItem>& GetQueue() const { return m_queue; }
    const CString& GetFolder() const { return m_folder; }

protected:
    DCMRESULT OnGetRecord(CDcmDirRecord* record, void* user) override;
    DCMRESULT OnGetRecordEnd(CDcmDirRecord* record, int flag, void* user) override;
    virtual DCMRESULT OnCommit(DcmFileItem* item, FSACT action, void* user);

private:
    struct CommitState;

    CString DirectoryPath() const;
    DCMRESULT ReadDirectory();
    bool FillItem(CDcmObject& object, const CString& path, DcmFileItem& item) const;
    bool MakeFileSetUID(CString& uid) const;
    bool WriteDirectory(CString& written);
    void Undo();
    bool CountFile(CDcmDirRecord& record);
    DCMRESULT PlaceFile(CDcmDirRecord* record, int flag, DcmFileItem& item);
    // Copies (or rewrites) the file to its place; gives the folder names and file name of
    // its Referenced File ID and the full target path.
    bool CopyIntoSet(DcmFileItem& item, CString& patient, CString& date, CString& name,
                     CString& target);
    bool ResolveFileID(CDcmDirRecord& record, CString& path) const;

    CDcmApp* m_app;
    std::uint64_t m_committedSize = 0;
    std::uint64_t m_pendingSize = 0;
    std::uint32_t m_fileCount = 0;
    CString m_folder;
    std::vector<DcmFileItem> m_queue;
    bool m_unreadable = false;
    CommitState* m_commit = nullptr;
};
