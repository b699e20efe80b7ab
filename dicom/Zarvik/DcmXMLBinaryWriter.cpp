#include "Zarvik/DcmXMLBinaryWriter.h"

#include "base/Base64.h"

#include <algorithm>
#include <vector>

CDcmXMLBinaryWriter::CDcmXMLBinaryWriter(IXMLDOMDocumentPtr document, IXMLDOMElementPtr value)
    : m_document(std::move(document)), m_value(std::move(value))
{
}

void CDcmXMLBinaryWriter::Write(const std::uint8_t* data, size_t size, bool first, bool last)
{
    if (first) {
        m_text.clear();
        m_carried = 0;
        m_lineLength = 0;
        m_text += L"\r\n";
    }
    std::vector<std::uint8_t> bytes(m_carry, m_carry + m_carried);
    if (data != nullptr && size > 0)
        bytes.insert(bytes.end(), data, data + size);
    size_t encodeCount = bytes.size();
    m_carried = 0;
    if (!last) {
        encodeCount -= encodeCount % 3;
        for (size_t i = encodeCount; i < bytes.size(); ++i)
            m_carry[m_carried++] = bytes[i];
    }
    AppendEncoded(base::Base64Encode(bytes.data(), encodeCount));
    if (last) {
        m_text += L"\r\n";
        m_value->appendChild(m_document->createTextNode(CString(m_text)));
        m_text.clear();
    }
}

void CDcmXMLBinaryWriter::AppendEncoded(const std::wstring& encoded)
{
    size_t pos = 0;
    const size_t total = encoded.size();
    const size_t needed = m_text.size() + total + (total / kLineLength + 2) * 2;
    if (m_text.capacity() < needed)
        m_text.reserve(std::max(needed, 2 * m_text.capacity()));
    auto append = [&](size_t count) {
        m_text.append(encoded.begin() + static_cast<std::ptrdiff_t>(pos),
                      encoded.begin() + static_cast<std::ptrdiff_t>(pos + count));
        pos += count;
    };
    if (m_lineLength > 0 && total > 0) {
        append(std::min(total, static_cast<size_t>(kLineLength - m_lineLength)));
        m_text += L"\r\n";
        m_lineLength = 0;
    }
    while (total - pos >= static_cast<size_t>(kLineLength)) {
        append(kLineLength);
        m_text += L"\r\n";
    }
    if (pos < total) {
        m_lineLength = static_cast<int>(total - pos);
        append(total - pos);
    }
}
