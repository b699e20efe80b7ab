// MFER waveform files: read into frames of tag sets with one lead per channel, or built
// from scratch and saved. A frame argument is a frame index; a missing frame (or no file)
// gives the "missing" result of each call.
#pragma once

#include "mfer/LeadData.h"
#include "mfer/QuorraExport.h"

#include "base/CString.h"
#include "base/Types.h"

#include <memory>

class CMFERFile;
class CMFERReader;
class CTLVBase;
class CTLVFrame;
class CTLVSet;

class QUORRA_EXPORT Quorra {
public:
    // Receives what the library has to tell its user: a file that could not be opened, a
    // single-valued tag repeated in a frame. Called on the thread that called the library.
    using Notify = void (*)(const wchar_t* message, void* user);

    Quorra();
    ~Quorra();
    Quorra(const Quorra&) = delete;
    Quorra& operator=(const Quorra&) = delete;

    void SetNotify(Notify notify, void* user);

    int NewMWF(BYTE byteOrder);
    int ReadMWF(const CString& path);
    int SaveMWF(const CString& path);
    void CloseMWF();

    int AddFrame();
    int AddNumericTag(int frame, int tag, int value);
    int AddStringTag(int frame, int tag, const CString& text);
    int AddWaveformClass(int frame, int code, const CString& text);
    int AddSamplingRate(int frame, int mantissa, int exponent, int unit);
    int AddSamplingResolution(int frame, int mantissa, int exponent, int unit);
    int AddMeasurementValue(int frame, int code, int value, const CString& text);
    int AddChannelInfo(int frame, int channel, int leadCode);
    int AddWaveform(int frame, const short* samples, unsigned int count);
    int RemoveTag(int frame, int tag);
    int SetNumericTag(int frame, int tag, int value);
    int SetStringTag(int frame, int tag, const CString& text);

    int GetSamplingRate(int frame) const;
    double GetSamplingResolution(int frame) const;
    CString GetFilter(int frame, int mode) const;
    unsigned int GetFrameCount() const;
    unsigned int GetWaveCount(int frame) const;
    _LEADDATA* GetLeadDataByIdx(int frame, int slot) const;
    unsigned int GetWaveDataLengthByCode(int frame, int code) const;
    unsigned int GetWaveDataLengthByIdx(int frame, int slot) const;
    short* GetWaveDataByCode(int frame, int code) const;
    short* GetWaveDataByIdx(int frame, int slot) const;
    CString GetMeasurementValue(int frame, int code) const;
    int GetRawTagCount(int frame) const;
    int GetRawTag(int frame, int position) const;
    int GetRawChannel(int frame, int position) const;
    int GetRawLength(int frame, int position) const;
    const BYTE* GetRawValue(int frame, int position) const;
    int GetSingleTagVal(int frame, int tag) const;
    int GetMultipleTagVal(int frame, int tag, int position) const;
    CString GetSingleTagValStr(int frame, int tag) const;
    CString GetMultipleTagValStr(int frame, int tag, int position) const;
    static int IsMultipleTag(int tag);
    int GetSpecificTagCount(int frame, int tag) const;

private:
    CTLVFrame* GetFrame(int frame) const;
    CTLVSet* GetTLVSet(int frame, int tag) const;
    // The frame's set of the tag, made when missing; null without the frame.
    CTLVSet* SetFor(int frame, int tag);
    int Added(int frame, const CTLVBase* item);
    void Tell(const CString& message) const;
    BYTE ByteOrder() const;

    std::unique_ptr<CMFERFile> m_file;
    std::unique_ptr<CMFERReader> m_reader;
    Notify m_notify = nullptr;
    void* m_notifyUser = nullptr;
};
