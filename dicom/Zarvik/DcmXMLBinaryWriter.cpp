#include "Zarvik/DcmXMLBinaryWriter.h"

#include "base/Base64.h"

#include <algorithm>
#include <utility>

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
    if (data == nullptr)
        size = 0;
    size_t pos = 0;
    // Bytes left over from the last piece are completed to a triple first, so that the
    // piece itself is encoded where it lies.
    if (m_carried > 0) {
        while (m_carried < 3 && pos < size)
            m_carry[m_carried++] = data[pos++];
        if (m_carried == 3 || last) {
            Encode(m_carry, m_carried);
            m_carried = 0;
        }
    }
    const size_t rest = size - pos;
    const size_t count = last ? rest : rest - rest % 3;
    Encode(data + pos, count);
    for (size_t i = pos + count; i < size; ++i)
        m_carry[m_carried++] = data[i];
    if (last) {
        m_text += L"\r\n";
        m_value->appendChild(m_document->createTextNode(CString(std::move(m_text))));
        m_text.clear();
    }
}

void CDcmXMLBinaryWriter::Encode(const std::uint8_t* data, size_t size)
{
    if (size == 0)
        return;
    // Encoded straight into the text, line by line: lines hold whole groups of four
    // characters, so a line break never splits a group.
    const size_t chars = base::Base64EncodedLength(size);
    const size_t breaks = (static_cast<size_t>(m_lineLength) + chars) / kLineLength;
    const size_t at = m_text.size();
    m_text.resize(at + chars + 2 * breaks);
    wchar_t* out = m_text.data() + at;
    for (size_t pos = 0; pos < size;) {
        const size_t lineBytes = static_cast<size_t>(kLineLength - m_lineLength) / 4 * 3;
        const size_t take = std::min(lineBytes, size - pos);
        base::Base64EncodeTo(data + pos, take, out);
        const size_t written = base::Base64EncodedLength(take);
        out += written;
        pos += take;
        m_lineLength += static_cast<int>(written);
        if (m_lineLength == kLineLength) {
            *out++ = L'\r';
            *out++ = L'\n';
            m_lineLength = 0;
        }
    }
}
