// Common base of messages, files and sequence items: owns the toolkit id of one data
// set or item and gives typed access to its attribute values. The work is done by parts
// made for each call as views of the object (object/<part>/); the object keeps the
// operations most callers use as its own entry points, and the rest are reached through
// a part: Private() for private attributes, Streams() for the read size, and so on.
#pragma once

#include "Ambrel/AmbrelExport.h"
#include "Ambrel/DcmCommon.h"
#include "Ambrel/DcmString.h"
#include "Ambrel/DcmValueProcs.h"
#include "Ambrel/object/attributes/DcmAttributeSet.h"
#include "Ambrel/object/charset/DcmCharacterSet.h"
#include "Ambrel/object/codes/DcmCodedEntries.h"
#include "Ambrel/object/handle/DcmObjectHandle.h"
#include "Ambrel/object/items/DcmSequenceItems.h"
#include "Ambrel/object/large/DcmLargeValues.h"
#include "Ambrel/object/numbers/DcmNumberValues.h"
#include "Ambrel/object/private/DcmPrivateAttributes.h"
#include "Ambrel/object/streams/DcmDataSetStreams.h"
#include "Ambrel/object/texts/DcmTextValues.h"
#include "base/Types.h"
#include "dicomkit/McFileTypes.h"

class CDcmItem;
struct DcmCode;

class AMBREL_EXPORT CDcmObjectCommon : public CDcmCommon {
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
    // Writes a readable listing of the object into a file.
    void List(const CString& path);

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
    virtual DCMRESULT OnWriteStream(void* userData, unsigned long dataSize, void* dataPointer, int isFirst, int isLast);

    // The parts, each a view of this object made for the call.
    DcmNumberValues Numbers() { return DcmNumberValues(Handle()); }
    DcmTextValues Texts() { return DcmTextValues(Handle()); }
    DcmSequenceItems Items() { return DcmSequenceItems(Handle()); }
    DcmCodedEntries Codes() { return DcmCodedEntries(Handle()); }
    DcmPrivateAttributes Private() { return DcmPrivateAttributes(Handle()); }
    DcmLargeValues Large() { return DcmLargeValues(Handle()); }
    DcmDataSetStreams Streams() { return DcmDataSetStreams(Handle()); }
    DcmAttributeSet Attributes() { return DcmAttributeSet(Handle()); }
    DcmCharacterSet Charset() { return DcmCharacterSet(Handle()); }

    // Numbers of the toolkit's types (double, float, int, short, long and the unsigned int,
    // short and long; other arithmetic types as the language converts them to one of these).
    // The toolkit converts between the stored and the requested type. Setting the first value
    // replaces all values; the next value is appended, or read after the value read last.
    template <DcmNumberArgument Number>
    DCMRESULT SetValue(unsigned long tag, Number value)
    {
        return Numbers().SetValue(tag, value);
    }
    template <DcmNumberArgument Number>
    DCMRESULT SetNextValue(unsigned long tag, Number value)
    {
        return Numbers().SetNextValue(tag, value);
    }
    template <DcmNumberTarget Number>
    DCMRESULT GetValue(unsigned long tag, Number* value)
    {
        return Numbers().GetValue(tag, value);
    }
    template <DcmNumberTarget Number>
    DCMRESULT GetNextValue(unsigned long tag, Number* value)
    {
        return Numbers().GetNextValue(tag, value);
    }
    // Values of a data type chosen at run time (MC_DT), and raw value bytes.
    DCMRESULT SetValue(unsigned long tag, MC_DT type, const void* value);
    DCMRESULT SetNextValue(unsigned long tag, MC_DT type, const void* value);
    DCMRESULT GetValue(unsigned long tag, MC_DT type, int bufferSize, void* value, int* length);
    DCMRESULT GetNextValue(unsigned long tag, MC_DT type, int bufferSize, void* value, int* length);
    DCMRESULT GetValue(unsigned long tag, int bufferSize, void* buffer, int* length);

    // Texts. LO, LT, PN, SH, ST and UT values go through the character-set conversion
    // of nNLS (-1: the object's own code); other values through the thread's ANSI code
    // page. A CString is assigned also when reading fails (then as a rule empty).
    DCMRESULT SetValue(unsigned long tag, const char* text, int nNLS = -1);
    DCMRESULT SetValue(unsigned long tag, const wchar_t* text, int nNLS = -1);
    DCMRESULT SetValue(unsigned long tag, const CString& text, int nNLS = -1);
    DCMRESULT SetNextValue(unsigned long tag, const char* text, int nNLS = -1);
    DCMRESULT SetNextValue(unsigned long tag, const wchar_t* text, int nNLS = -1);
    DCMRESULT SetNextValue(unsigned long tag, const CString& text, int nNLS = -1);
    DCMRESULT GetValue(unsigned long tag, CString& value, int nNLS = -1);
    DCMRESULT GetValue(unsigned long tag, int bufferSize, char* buffer, int nNLS = -1);
    DCMRESULT GetNextValue(unsigned long tag, CString& value, int nNLS = -1);
    DCMRESULT GetNextValue(unsigned long tag, int bufferSize, char* buffer, int nNLS = -1);

    // Sequence items as values: the item's toolkit item belongs to the sequence once set.
    DCMRESULT SetValue(unsigned long tag, CDcmItem* item);
    DCMRESULT SetNextValue(unsigned long tag, CDcmItem* item);
    DCMRESULT GetValue(unsigned long tag, CDcmItem* item);
    DCMRESULT GetNextValue(unsigned long tag, CDcmItem* item);
    DCMRESULT CreateItem(unsigned long tag, const CString& itemName, CDcmItem* item);
    DCMRESULT CreateNextItem(unsigned long tag, const CString& itemName, CDcmItem* item);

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
    DCMRESULT GetValue(unsigned long tag, void* userData, MC_VALUE_RECEIVE_FUNC receive);
    // The private attribute's value to a function (the instance readers' private blocks).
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

    // Raw data-set streams between two tags in a transfer syntax (Streams() also sets the
    // number of bytes the next read is given).
    DCMRESULT ReadStream(unsigned long startTag, unsigned long stopTag, TRANSFER_SYNTAX syntax, unsigned long* errorTag,
                         void* userData, MC_STREAM_READ_FUNC read);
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

    // Attribute management by standard tag (Private() has the forms of private attributes).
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
    DCMRESULT GetAttributeInfo(unsigned long tag, MC_VR* vr, int* valueCount);
    DCMRESULT GetPrivateAttributeInfo(const CString& privateCreator, WORD group, BYTE elementByte, MC_VR* vr,
                                      int* valueCount);
    DCMRESULT GetValueCount(unsigned long tag, int* valueCount);
    DCMRESULT GetValueLength(unsigned long tag, int valueNumber, unsigned long* length);
    // A zero-length value (present and empty) / no value at all.
    DCMRESULT SetNullValue(unsigned long tag);
    DCMRESULT RemoveValue(unsigned long tag);
    DCMRESULT GetFirstAttribute(unsigned long* tag, MC_VR* vr, int* valueCount);
    DCMRESULT GetNextAttribute(unsigned long* tag, MC_VR* vr, int* valueCount);

    // Walks all attributes in ascending tag order: the callback, or OnGetAttribute when it
    // is null, is called for each until it returns anything but DCM_SUCCESS. Always succeeds.
    DCMRESULT GetAttribute(void* userData, DCM_ATTRIBUTE_PROC proc);

    // Names in the toolkit's data dictionary (Private() names private attributes).
    static DCMRESULT GetTagInfo(unsigned long tag, int bufferSize, char* name, MC_STATUS* pStatus = nullptr);
    static DCMRESULT GetTagInfo(unsigned long tag, CString& name, MC_STATUS* pStatus = nullptr);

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

    dcmobject_t m_nType = DCMOBJECT_NONE;
    int m_nId = 0;
    int m_nNLS = 0;
    int m_bJP2Header = 0;

    // The character-set code that new messages, files and items take.
    static int s_nDefaultNLS;

private:
    // What a part is given of this object: references to its own members.
    DcmObjectHandle Handle() { return DcmObjectHandle(*this, m_nId, m_nNLS, m_bJP2Header, m_nStatus); }
};
