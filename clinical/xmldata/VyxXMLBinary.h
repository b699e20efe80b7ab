// Fixed-width integer samples (a waveform) stored inside an XML element: a few describing
// children and the samples cut into "Data" blocks, as CSV text, Base64 or HEX. The buffer always
// holds the samples in the host's byte order; the payload's byte order applies to the Base64 and
// HEX bytes only.
#pragma once

#include "xmldata/FeyrunExport.h"

#include "base/Bstr.h"
#include "base/CString.h"
#include "xml/XMLDOMNode.h"

#include <memory>

class VyxXml;

enum VYXXML_ENCODING : int {
    VYXXML_ENCODING_CSV = 0,
    VYXXML_ENCODING_BASE64 = 1,
    VYXXML_ENCODING_HEX = 2,
};

class FEYRUN_EXPORT VyxXMLBinary {
public:
    VyxXMLBinary();
    VyxXMLBinary(const VyxXMLBinary& other);
    VyxXMLBinary& operator=(const VyxXMLBinary& other);
    virtual ~VyxXMLBinary();

    virtual void Clear();
    virtual int AllocBinary(unsigned long bytes);
    virtual int ReadFromXML(VyxXml& xml, const IXMLDOMNodePtr& element);
    virtual int WriteToXML(VyxXml& xml, const IXMLDOMNodePtr& element);

    void SetBlockByteLength(unsigned bytesPerSample, unsigned samplesPerBlock);
    unsigned char* GetBinary() const { return m_pBinary.get(); }
    int IsValid() const { return m_pBinary && m_nBinaryLength != 0 ? 1 : 0; }

    static const wchar_t* const s_EncodingNames[3];
    static const wchar_t* const s_ByteOrderNames[2];

    // Samples as decimal numbers joined by the separator; with swap each 16- or 32-bit sample's
    // bytes are reversed first. 0 and an empty text for widths other than 1, 2 and 4.
    static int EncodeSeparateValue(CString& out, const wchar_t* separator, const unsigned char* samples,
                                   int bytesPerSample, int count, int swap);
    // Numbers split at any separator character (empty pieces skipped), at most count of them,
    // stored in host order.
    static int DecodeSeparateValue(const wchar_t* text, const wchar_t* separator, unsigned char* samples,
                                   int bytesPerSample, int count);

protected:
    int EncodeCSV(CString& out, const unsigned char* samples, int count, int swap) const;
    int DecodeCSV(const wchar_t* text, unsigned char* samples, int count) const;

    int m_nEncoding = VYXXML_ENCODING_CSV;
    int m_bBigEndian = 0;
    int m_nBytePerData = 2;
    int m_nCountOfData = 0;
    int m_nBlockLength = 10000;
    std::unique_ptr<unsigned char[]> m_pBinary;
    int m_nBinaryLength = 0;

private:
    void FreeBinary();
    int EncodeBlock(CString& out, int start, int length) const;
    void DecodeBlock(const CString& text, int start, int length);
};
