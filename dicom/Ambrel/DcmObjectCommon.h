// Common base of messages, files and sequence items: owns the toolkit id of one data
// set or item and gives typed access to its attribute values.
#pragma once

#include "Ambrel/DcmCommon.h"
#include "Ambrel/DcmString.h"
#include "base/Types.h"
#include "Ambrel/DcmValueProcs.h"
#include "dicomkit/McFileTypes.h"

class CDcmObjectCommon;
class CDcmItem;
struct DcmCode;

// Called for each attribute by GetAttribute; anything but DCM_SUCCESS ends the walk.
typedef DCMRESULT (*DCM_ATTRIBUTE_PROC)(CDcmObjectCommon* object, unsigned long tag, MC_VR vr, int valueCount,
                                        void* userData);

class CDcmObjectCommon : public CDcmCommon {
public:
    ~CDcmObjectCommon() override;
    CDcmObjectCommon(const CDcmObjectCommon&) = delete;
    CDcmObjectCommon& operator=(const CDcmObjectCommon&) = delete;

    // Identity and lifetime.
    dcmobject_t GetType() const { return m_nType; }
    virtual int GetId() const { return m_nId; }
    int IsJP2Header() const { return m_bJP2Header; }
    // Frees the toolkit object and empties this one (kind, id and code 0).
    virtual DCMRESULT Close();
    // Removes every attribute but keeps the object.
    DCMRESULT Clear();

    // Handlers of the attribute walk and of values handed over in pieces. By default the
    // walk and the frame handlers go on (DCM_SUCCESS) and the others refuse.
    virtual DCMRESULT OnGetAttribute(unsigned long tag, MC_VR vr, int valueCount, void* userData);
    virtual DCMRESULT OnSetValue(unsigned long tag, void* userData, unsigned long* dataSize, void** dataPointer,
                                 int isFirst, int* isLast);
    virtual DCMRESULT OnGetValue(unsigned long tag, void* userData, unsigned long dataSize, void* dataPointer,
                                 int isFirst, int isLast);
    virtual DCMRESULT OnGetValueEx(int frame, unsigned long length, void* data, int begin, int end, void* userData);
    virtual DCMRESULT OnGetValueEx(unsigned long tag, void* userData, int frame, unsigned long length, void* data,
                                   int begin, int end);
    virtual DCMRESULT OnSetEncapsulatedValue(unsigned long tag, void* userData, unsigned long* dataSize,
                                             void** dataPointer, int isFirst, int* isLast);
    virtual DCMRESULT OnGetEncapsulatedValue(unsigned long tag, void* userData, unsigned long dataSize,
                                             void* dataPointer, int isFirst, int isLast);
    virtual DCMRESULT OnReadStream(void* userData, unsigned long* dataSize, void** dataPointer, int isFirst,
                                   int* isLast);
    virtual DCMRESULT OnWriteStream(void* userData, unsigned long dataSize, void* dataPointer, int isFirst,
                                    int isLast);

    // Values of a data type chosen at run time (MC_DT).
    DCMRESULT SetValue(unsigned long tag, MC_DT type, const void* value);
    DCMRESULT SetNextValue(unsigned long tag, MC_DT type, const void* value);
    DCMRESULT GetValue(unsigned long tag, MC_DT type, int bufferSize, void* value, int* length);
    DCMRESULT GetNextValue(unsigned long tag, MC_DT type, int bufferSize, void* value, int* length);
    DCMRESULT SetValue(const CString& privateCreator, WORD group, BYTE elementByte, MC_DT type, const void* value);
    DCMRESULT SetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, MC_DT type, const void* value);
    DCMRESULT GetValue(const CString& privateCreator, WORD group, BYTE elementByte, MC_DT type, int bufferSize, void* value, int* length);
    DCMRESULT GetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, MC_DT type, int bufferSize, void* value, int* length);

    // Numbers; the toolkit converts between the stored and the requested type.
    DCMRESULT SetValue(unsigned long tag, double value);
    DCMRESULT SetNextValue(unsigned long tag, double value);
    DCMRESULT GetValue(unsigned long tag, double* value);
    DCMRESULT GetNextValue(unsigned long tag, double* value);
    DCMRESULT SetValue(const CString& privateCreator, WORD group, BYTE elementByte, double value);
    DCMRESULT SetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, double value);
    DCMRESULT GetValue(const CString& privateCreator, WORD group, BYTE elementByte, double* value);
    DCMRESULT GetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, double* value);
    DCMRESULT SetValue(unsigned long tag, float value);
    DCMRESULT SetNextValue(unsigned long tag, float value);
    DCMRESULT GetValue(unsigned long tag, float* value);
    DCMRESULT GetNextValue(unsigned long tag, float* value);
    DCMRESULT SetValue(const CString& privateCreator, WORD group, BYTE elementByte, float value);
    DCMRESULT SetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, float value);
    DCMRESULT GetValue(const CString& privateCreator, WORD group, BYTE elementByte, float* value);
    DCMRESULT GetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, float* value);
    DCMRESULT SetValue(unsigned long tag, int value);
    DCMRESULT SetNextValue(unsigned long tag, int value);
    DCMRESULT GetValue(unsigned long tag, int* value);
    DCMRESULT GetNextValue(unsigned long tag, int* value);
    DCMRESULT SetValue(const CString& privateCreator, WORD group, BYTE elementByte, int value);
    DCMRESULT SetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, int value);
    DCMRESULT GetValue(const CString& privateCreator, WORD group, BYTE elementByte, int* value);
    DCMRESULT GetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, int* value);
    DCMRESULT SetValue(unsigned long tag, short value);
    DCMRESULT SetNextValue(unsigned long tag, short value);
    DCMRESULT GetValue(unsigned long tag, short* value);
    DCMRESULT GetNextValue(unsigned long tag, short* value);
    DCMRESULT SetValue(const CString& privateCreator, WORD group, BYTE elementByte, short value);
    DCMRESULT SetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, short value);
    DCMRESULT GetValue(const CString& privateCreator, WORD group, BYTE elementByte, short* value);
    DCMRESULT GetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, short* value);
    DCMRESULT SetValue(unsigned long tag, long value);
    DCMRESULT SetNextValue(unsigned long tag, long value);
    DCMRESULT GetValue(unsigned long tag, long* value);
    DCMRESULT GetNextValue(unsigned long tag, long* value);
    DCMRESULT SetValue(const CString& privateCreator, WORD group, BYTE elementByte, long value);
    DCMRESULT SetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, long value);
    DCMRESULT GetValue(const CString& privateCreator, WORD group, BYTE elementByte, long* value);
    DCMRESULT GetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, long* value);
    DCMRESULT SetValue(unsigned long tag, unsigned int value);
    DCMRESULT SetNextValue(unsigned long tag, unsigned int value);
    DCMRESULT GetValue(unsigned long tag, unsigned int* value);
    DCMRESULT GetNextValue(unsigned long tag, unsigned int* value);
    DCMRESULT SetValue(const CString& privateCreator, WORD group, BYTE elementByte, unsigned int value);
    DCMRESULT SetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, unsigned int value);
    DCMRESULT GetValue(const CString& privateCreator, WORD group, BYTE elementByte, unsigned int* value);
    DCMRESULT GetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, unsigned int* value);
    DCMRESULT SetValue(unsigned long tag, unsigned short value);
    DCMRESULT SetNextValue(unsigned long tag, unsigned short value);
    DCMRESULT GetValue(unsigned long tag, unsigned short* value);
    DCMRESULT GetNextValue(unsigned long tag, unsigned short* value);
    DCMRESULT SetValue(const CString& privateCreator, WORD group, BYTE elementByte, unsigned short value);
    DCMRESULT SetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, unsigned short value);
    DCMRESULT GetValue(const CString& privateCreator, WORD group, BYTE elementByte, unsigned short* value);
    DCMRESULT GetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, unsigned short* value);
    DCMRESULT SetValue(unsigned long tag, unsigned long value);
    DCMRESULT SetNextValue(unsigned long tag, unsigned long value);
    DCMRESULT GetValue(unsigned long tag, unsigned long* value);
    DCMRESULT GetNextValue(unsigned long tag, unsigned long* value);
    DCMRESULT SetValue(const CString& privateCreator, WORD group, BYTE elementByte, unsigned long value);
    DCMRESULT SetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, unsigned long value);
    DCMRESULT GetValue(const CString& privateCreator, WORD group, BYTE elementByte, unsigned long* value);
    DCMRESULT GetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, unsigned long* value);

    // Raw value bytes.
    DCMRESULT GetValue(unsigned long tag, int bufferSize, void* buffer, int* length);
    DCMRESULT GetValue(const CString& privateCreator, WORD group, BYTE elementByte, int bufferSize, void* buffer, int* length);

    // Texts. LO, LT, PN, SH, ST and UT values go through the character-set conversion
    // of nNLS (-1: the object's own code); other values through the thread's ANSI code
    // page. A CString is assigned also when reading fails (then as a rule empty).
    DCMRESULT SetValue(unsigned long tag, const char* text, int nNLS = -1);
    DCMRESULT SetValue(const CString& privateCreator, WORD group, BYTE elementByte, const char* text, int nNLS = -1);
    DCMRESULT SetValue(unsigned long tag, const wchar_t* text, int nNLS = -1);
    DCMRESULT SetValue(const CString& privateCreator, WORD group, BYTE elementByte, const wchar_t* text, int nNLS = -1);
    DCMRESULT SetValue(unsigned long tag, const CString& text, int nNLS = -1);
    DCMRESULT SetValue(const CString& privateCreator, WORD group, BYTE elementByte, const CString& text, int nNLS = -1);
    DCMRESULT SetNextValue(unsigned long tag, const char* text, int nNLS = -1);
    DCMRESULT SetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, const char* text, int nNLS = -1);
    DCMRESULT SetNextValue(unsigned long tag, const wchar_t* text, int nNLS = -1);
    DCMRESULT SetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, const wchar_t* text, int nNLS = -1);
    DCMRESULT SetNextValue(unsigned long tag, const CString& text, int nNLS = -1);
    DCMRESULT SetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, const CString& text, int nNLS = -1);
    DCMRESULT GetValue(unsigned long tag, CString& value, int nNLS = -1);
    DCMRESULT GetValue(unsigned long tag, int bufferSize, char* buffer, int nNLS = -1);
    DCMRESULT GetValue(const CString& privateCreator, WORD group, BYTE elementByte, CString& value, int nNLS = -1);
    DCMRESULT GetValue(const CString& privateCreator, WORD group, BYTE elementByte, int bufferSize, char* buffer, int nNLS = -1);
    DCMRESULT GetNextValue(unsigned long tag, CString& value, int nNLS = -1);
    DCMRESULT GetNextValue(unsigned long tag, int bufferSize, char* buffer, int nNLS = -1);
    DCMRESULT GetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, CString& value, int nNLS = -1);
    DCMRESULT GetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, int bufferSize, char* buffer, int nNLS = -1);

    // Sequence items as values: the item's toolkit item belongs to the sequence once set.
    DCMRESULT SetValue(unsigned long tag, CDcmItem* item);
    DCMRESULT SetNextValue(unsigned long tag, CDcmItem* item);
    DCMRESULT GetValue(unsigned long tag, CDcmItem* item);
    DCMRESULT GetNextValue(unsigned long tag, CDcmItem* item);
    DCMRESULT SetValue(const CString& privateCreator, WORD group, BYTE elementByte, CDcmItem* item);
    DCMRESULT SetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, CDcmItem* item);
    DCMRESULT GetValue(const CString& privateCreator, WORD group, BYTE elementByte, CDcmItem* item);
    DCMRESULT GetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, CDcmItem* item);
    DCMRESULT CreateItem(unsigned long tag, const CString& itemName, CDcmItem* item);
    DCMRESULT CreateNextItem(unsigned long tag, const CString& itemName, CDcmItem* item);
    DCMRESULT CreateItem(const CString& privateCreator, WORD group, BYTE elementByte, const CString& itemName, CDcmItem* item);
    DCMRESULT CreateNextItem(const CString& privateCreator, WORD group, BYTE elementByte, const CString& itemName, CDcmItem* item);

    // Coded entries (Code Sequence Macro) and referenced SOP instances, each kept in an
    // item of its own in the sequence. Getters leave the outs alone when there is no item.
    DCMRESULT SetCode(unsigned long tag, const CString& codeValue, const CString& codingSchemeDesignator,
                      const CString& codingSchemeVersion, const CString& codeMeaning);
    DCMRESULT SetCode(unsigned long tag, const DcmCode& code);
    DCMRESULT SetNextCode(unsigned long tag, const CString& codeValue, const CString& codingSchemeDesignator,
                          const CString& codingSchemeVersion, const CString& codeMeaning);
    DCMRESULT SetNextCode(unsigned long tag, const DcmCode& code);
    DCMRESULT GetCode(unsigned long tag, CString& codeValue, CString& codingSchemeDesignator,
                      CString& codingSchemeVersion, CString& codeMeaning);
    DCMRESULT GetCode(unsigned long tag, DcmCode& code);
    DCMRESULT GetNextCode(unsigned long tag, CString& codeValue, CString& codingSchemeDesignator,
                          CString& codingSchemeVersion, CString& codeMeaning);
    DCMRESULT GetNextCode(unsigned long tag, DcmCode& code);
    DCMRESULT SetRefSOP(unsigned long tag, const CString& classUID, const CString& instanceUID);
    DCMRESULT SetNextRefSOP(unsigned long tag, const CString& classUID, const CString& instanceUID);
    DCMRESULT GetRefSOP(unsigned long tag, CString& classUID, CString& instanceUID);
    DCMRESULT GetNextRefSOP(unsigned long tag, CString& classUID, CString& instanceUID);

    // Values the toolkit takes from or hands to a function piece by piece; a null
    // function means the object's handler (OnSetValue, OnGetValue, ...).
    DCMRESULT SetValue(unsigned long tag, void* userData, MC_VALUE_SUPPLY_FUNC supply);
    DCMRESULT SetValue(const CString& privateCreator, WORD group, BYTE elementByte, void* userData,
                       MC_VALUE_SUPPLY_FUNC supply);
    DCMRESULT GetValue(unsigned long tag, void* userData, MC_VALUE_RECEIVE_FUNC receive);
    DCMRESULT GetValue(const CString& privateCreator, WORD group, BYTE elementByte, void* userData,
                       MC_VALUE_RECEIVE_FUNC receive);
    DCMRESULT SetEncapsulatedValue(unsigned long tag, void* userData, MC_VALUE_SUPPLY_FUNC supply);
    DCMRESULT SetNextEncapsulatedValue(unsigned long tag, void* userData, MC_VALUE_SUPPLY_FUNC supply);
    DCMRESULT CloseEncapsulatedValue(unsigned long tag);
    DCMRESULT GetEncapsulatedValue(unsigned long tag, void* userData, MC_VALUE_RECEIVE_FUNC receive);
    DCMRESULT GetNextEncapsulatedValue(unsigned long tag, void* userData, MC_VALUE_RECEIVE_FUNC receive);

    // Large values: encapsulated pixel data made of frames (one fragment each), from
    // memory or from a named file mapping, and values handed out frame by frame.
    DCMRESULT SetValueEx(unsigned long tag, int frames, int* frameSizes, void** frameAddresses);
    DCMRESULT SetValueExForFileMap(unsigned long tag, int frames, int* frameSizes, void** frameAddresses,
                                   const CString& mappingName);
    DCMRESULT GetValueEx(unsigned long tag, void* userData, DCMGETVALUEEXPROC frameProc);
    // The frame splitter for callers that obtain the value's bytes themselves: one call
    // per piece, in order, with the same cursor.
    DCMRESULT GetValueEx(void** cursor, int length, void* data, int isFirst, int isLast, int nativeFrameSize,
                         void* userData, DCMFRAMEPROC frameProc);

    // The number of bytes that the next read through a caller's function (a file or a stream)
    // will be given: a value declared longer than what remains is refused, not allocated.
    DCMRESULT SetReadSize(ULONGLONG size);
    // Raw data-set streams between two tags in a transfer syntax.
    DCMRESULT ReadStream(unsigned long startTag, unsigned long stopTag, TRANSFER_SYNTAX syntax,
                         unsigned long* errorTag, void* userData, MC_STREAM_READ_FUNC read);
    DCMRESULT ReadStream2(unsigned long startTag, unsigned long stopTag, TRANSFER_SYNTAX syntax,
                          unsigned long* errorTag, long* offset, void* userData, MC_STREAM_READ_FUNC read);
    DCMRESULT ReadStreamFile(unsigned long startTag, unsigned long stopTag, TRANSFER_SYNTAX syntax,
                             unsigned long* errorTag, const CString& path);
    DCMRESULT WriteStream(unsigned long startTag, unsigned long stopTag, TRANSFER_SYNTAX syntax, void* userData,
                          MC_STREAM_WRITE_FUNC write);
    DCMRESULT WriteStreamFile(unsigned long startTag, unsigned long stopTag, TRANSFER_SYNTAX syntax,
                              const CString& path);
    DCMRESULT GetStreamLength(unsigned long startTag, unsigned long stopTag, TRANSFER_SYNTAX syntax,
                              unsigned long* length);
    DCMRESULT RegisterCompressor(MC_COMPRESSION_FUNC compress, MC_COMPRESSION_FUNC decompress);
    DCMRESULT SwapByteOBOW(unsigned long tag);

    // Attribute management.
    DCMRESULT AddStandardAttribute(unsigned long tag);
    DCMRESULT AddNonStandardAttribute(unsigned long tag, MC_VR vr);
    DCMRESULT AddPrivateAttribute(const CString& privateCreator, WORD group, BYTE elementByte, MC_VR vr);
    DCMRESULT AddPrivateBlock(const CString& privateCreator, WORD group);
    DCMRESULT DeleteAttribute(unsigned long tag);
    DCMRESULT DeleteCurrentValue(unsigned long tag);
    DCMRESULT DeletePrivateAttribute(const CString& privateCreator, WORD group, BYTE elementByte);
    DCMRESULT DeletePrivateBlock(const CString& privateCreator, WORD group);
    DCMRESULT DeleteRange(unsigned long firstTag, unsigned long lastTag);
    DCMRESULT SetValueRepresentation(unsigned long tag, MC_VR vr);
    DCMRESULT SetValueRepresentation(const CString& privateCreator, WORD group, BYTE elementByte, MC_VR vr);
    DCMRESULT GetAttributeInfo(unsigned long tag, MC_VR* vr, int* valueCount);
    DCMRESULT GetPrivateAttributeInfo(const CString& privateCreator, WORD group, BYTE elementByte, MC_VR* vr, int* valueCount);
    DCMRESULT GetValueCount(unsigned long tag, int* valueCount);
    DCMRESULT GetValueCount(const CString& privateCreator, WORD group, BYTE elementByte, int* valueCount);
    DCMRESULT GetValueLength(unsigned long tag, int valueNumber, unsigned long* length);
    DCMRESULT GetValueLength(const CString& privateCreator, WORD group, BYTE elementByte, int valueNumber, unsigned long* length);
    // A zero-length value (present and empty) / no value at all.
    DCMRESULT SetNullValue(unsigned long tag);
    DCMRESULT SetNullValue(const CString& privateCreator, WORD group, BYTE elementByte);
    DCMRESULT RemoveValue(unsigned long tag);
    DCMRESULT RemoveValue(const CString& privateCreator, WORD group, BYTE elementByte);
    DCMRESULT GetFirstAttribute(unsigned long* tag, MC_VR* vr, int* valueCount);
    DCMRESULT GetNextAttribute(unsigned long* tag, MC_VR* vr, int* valueCount);

    // Walks all attributes in ascending tag order: the callback, or OnGetAttribute when it
    // is null, is called for each until it returns anything but DCM_SUCCESS. Always succeeds.
    DCMRESULT GetAttribute(void* userData, DCM_ATTRIBUTE_PROC proc);

    // Names in the toolkit's data dictionary.
    static DCMRESULT GetTagInfo(unsigned long tag, int bufferSize, char* name, MC_STATUS* pStatus = nullptr);
    static DCMRESULT GetTagInfo(unsigned long tag, CString& name, MC_STATUS* pStatus = nullptr);
    static DCMRESULT GetTagInfo(const CString& privateCreator, WORD group, BYTE elementByte, int bufferSize, char* name, MC_STATUS* pStatus = nullptr);
    static DCMRESULT GetTagInfo(const CString& privateCreator, WORD group, BYTE elementByte, CString& name, MC_STATUS* pStatus = nullptr);
    // Writes a readable listing of the object into a file.
    void List(const CString& path);

    // Character sets: the object's (0008,0005) as a packed code, the object's own code,
    // and the conversions between wide or local narrow text and stored bytes.
    DCMRESULT SetNLS(int nNLS);
    DCMRESULT GetNLS(int* pNLS);
    DCMRESULT SetAutoNLS(int nNLS);
    DCMRESULT GetAutoNLS(int* pNLS) const;
    static CDcmString EncodeNLS(const CString& text, int nNLS);
    static CString DecodeNLS(const CDcmString& bytes, int nNLS);
    static CDcmString _EncodeNLS(const CDcmString& text, int nNLS);
    static CDcmString _DecodeNLS(const CDcmString& bytes, int nNLS);

protected:
    CDcmObjectCommon() = default;

    int ResolveNLS(int nNLS) const { return nNLS == -1 ? m_nNLS : nNLS; }
    // Whether a text for the attribute goes through the character-set conversion.
    bool IsNLSAttribute(unsigned long tag);
    bool IsNLSAttribute(const CString& privateCreator, WORD group, BYTE elementByte);

    dcmobject_t m_nType = DCMOBJECT_NONE;
    int m_nId = 0;
    int m_nNLS = 0;
    int m_bJP2Header = 0;

    // The character-set code that new messages, files and items take.
    static int s_nDefaultNLS;

private:
    DCMRESULT PutCodeItem(unsigned long tag, bool next, const CString* values, const unsigned long* tags, int count,
                          bool always);
    DCMRESULT TakeCodeItem(unsigned long tag, bool next, CString* const* values, const unsigned long* tags, int count);
    DCMRESULT TakeStreamCode(DCMRESULT result);
    DCMRESULT SetText(unsigned long tag, const CString* creator, WORD group, BYTE elementByte, bool next,
                      const char* narrow, const wchar_t* wide, int nNLS);
    DCMRESULT GetText(unsigned long tag, const CString* creator, WORD group, BYTE elementByte, bool next,
                      CString& value, int nNLS);
    DCMRESULT GetText(unsigned long tag, const CString* creator, WORD group, BYTE elementByte, bool next,
                      int bufferSize, char* buffer, int nNLS);
    DCMRESULT SetItem(unsigned long tag, const CString* creator, WORD group, BYTE elementByte, bool next,
                      CDcmItem* item);
    DCMRESULT GetItem(unsigned long tag, const CString* creator, WORD group, BYTE elementByte, bool next,
                      CDcmItem* item);
    DCMRESULT MakeItem(unsigned long tag, const CString* creator, WORD group, BYTE elementByte, bool next,
                       const CString& itemName, CDcmItem* item);
};
