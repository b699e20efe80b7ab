// Reader and writer of the tagged binary stream in which parameters, function units and data
// units keep their state: elements of a 2-byte tag, and when the data is not empty a 4-byte
// length and the data (little-endian). Readers are bounded by the length the file had when
// it was attached; a stored length that runs past the stream or past the caller's storage
// makes the read fail and leaves nothing written beyond the storage.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"
#include "base/Types.h"

class CMemFile;

class CORBANT_EXPORT CVPresentationStateAgent {
public:
    CVPresentationStateAgent() = default;
    // Leaves the file alone.
    ~CVPresentationStateAgent() = default;

    // Records the file's length and seeks to its start: writing starts at offset 0.
    void SetTarget(CMemFile* file);
    CMemFile* GetTarget() const { return m_target; }

    // The tag alone when length is 0, else tag, length and the bytes.
    void SaveElement(unsigned short tag, unsigned int length, const unsigned char* data);
    // Text as UTF-16LE code units and one NUL unit.
    void SaveText(unsigned short tag, const CString& text);

    // -1 at the recorded end (or with less than a whole tag left), else the tag.
    int GetNextTag();
    // 0 when no whole length could be read.
    unsigned int GetDataLength();
    // The bytes read, fewer than asked at the recorded end.
    unsigned int GetData(unsigned int count, unsigned char* buffer);

    // Reads the current element's length and data into storage of the given size. FALSE, with
    // nothing stored, when the data runs past the stream (the stream is then at its end) or
    // does not fit the storage (the data is then stepped over).
    BOOL LoadElement(unsigned char* buffer, unsigned int bufferSize);
    template <typename T>
    BOOL LoadElement(T& value)
    {
        return LoadElement(reinterpret_cast<unsigned char*>(&value), sizeof(T));
    }
    // Reads the current element as text (length rounded up to even, up to the first NUL).
    BOOL LoadText(CString& text);
    // Steps over the data of the current element, one whose tag the reader does not keep.
    BOOL SkipElement();

private:
    unsigned long long Remaining() const;
    void SkipToEnd();

    CMemFile* m_target = nullptr;
    unsigned long long m_length = 0;
};
