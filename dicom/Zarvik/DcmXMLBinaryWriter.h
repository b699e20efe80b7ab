// Writes a binary value handed out in pieces as base64 text of a "Value" element, in lines
// of 80 characters, each line and the whole text framed by CR LF.
#pragma once

#include "xml/XMLDOMDocument.h"

#include <cstddef>
#include <cstdint>
#include <string>

class CDcmXMLBinaryWriter {
public:
    CDcmXMLBinaryWriter(IXMLDOMDocumentPtr document, IXMLDOMElementPtr value);

    // One piece of the value; only the last piece encodes the bytes left over from
    // multiples of three. The text goes into the element with the last piece.
    void Write(const std::uint8_t* data, size_t size, bool first, bool last);

    static constexpr int kLineLength = 80;

private:
    void Encode(const std::uint8_t* data, size_t size);

    IXMLDOMDocumentPtr m_document;
    IXMLDOMElementPtr m_value;
    std::wstring m_text;
    std::uint8_t m_carry[3] = {0, 0, 0};
    size_t m_carried = 0;
    int m_lineLength = 0;
};
