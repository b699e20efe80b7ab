// An MFER file in memory: its frames, in index order, and its byte order.
#pragma once

#include "base/File.h"

#include <map>
#include <memory>

class CTLVFrame;

class CMFERFile : public CFile {
public:
    explicit CMFERFile(BYTE byteOrder = 0);
    ~CMFERFile() override;

    // Opens the path for reading only; false (and a closed file) when it cannot.
    bool OpenMWF(const CString& path);
    // Encodes every item and writes it beside the target, then renames it over the target,
    // so that a failed save leaves the earlier file. `failedPath` names what could not be
    // opened when that was the cause.
    int SaveMWF(const CString& path, bool& openFailed) const;
    void CloseMWF();

    int AddFrame(CTLVFrame* frame);
    CTLVFrame* GetFrame(int index) const;
    unsigned int GetFrameCount() const { return static_cast<unsigned int>(m_frames.size()); }
    BYTE GetByteOrder() const { return m_byteOrder; }
    void SetByteOrder(BYTE byteOrder) { m_byteOrder = byteOrder; }
    void DetectByteOrder();
    int PrepareWave(int index);
    void IndexMeasurementValues(int index);
    void RemoveAllFrames();

private:
    bool Encode(std::unique_ptr<BYTE[]>& buffer, size_t& total) const;

    std::map<int, std::unique_ptr<CTLVFrame>> m_frames;
    BYTE m_byteOrder;
    bool m_open = false;
};
