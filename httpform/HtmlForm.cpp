#include "httpform/HtmlForm.h"

#include "httpform/HtmlFormParam.h"

#include "base/CodePage.h"
#include "inet/HttpRequest.h"

#include <climits>
#include <cstdint>
#include <set>
#include <string_view>

namespace html_form {

constexpr char kNextPart[] = "=_NextPart_";

std::string AnsiBytes(const CString& text)
{
    return base::ToNarrow(std::wstring_view(text.GetString(), static_cast<size_t>(text.GetLength())), CP_THREAD_ACP);
}

// A quote, CR or LF inside a quoted header value would end it, or start a header or part of
// the server's choosing: they go percent-encoded, as browsers send them.
CString HeaderQuotedValue(const CString& text)
{
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        const wchar_t c = text[i];
        if (c == L'"')
            out += L"%22";
        else if (c == L'\r')
            out += L"%0D";
        else if (c == L'\n')
            out += L"%0A";
        else
            out += c;
    }
    return out;
}

// The eight characters after every "=_NextPart_" in the bytes.
void CollectNextPartNumbers(std::string_view bytes, std::set<std::string>& taken)
{
    const std::string_view marker(kNextPart);
    for (size_t at = bytes.find(marker); at != std::string_view::npos; at = bytes.find(marker, at + 1))
        taken.insert(std::string(bytes.substr(at + marker.size(), 8)));
}

} // namespace html_form

CHtmlForm::CHtmlForm() = default;

CHtmlForm::~CHtmlForm()
{
    RemoveAll();
}

BOOL CHtmlForm::AddParam(const CString& name, const CString& value, BOOL always)
{
    if (!always && value.IsEmpty())
        return FALSE;
    m_params.push_back(std::make_unique<CHtmlFormParam>(name, value));
    return TRUE;
}

BOOL CHtmlForm::AddFile(const CString& name, const CString& path, const CString& contentType)
{
    auto part = std::make_unique<CHtmlFormParam>();
    if (!part->SetFile(name, path, contentType))
        return FALSE;
    m_params.push_back(std::move(part));
    return TRUE;
}

void CHtmlForm::RemoveAll()
{
    m_params.clear();
}

BOOL CHtmlForm::OnProgress(int, DWORD_PTR, void*, const CString&)
{
    return TRUE;
}

CString CHtmlForm::GetBoundary() const
{
    std::set<std::string> taken;
    for (const auto& part : m_params) {
        html_form::CollectNextPartNumbers(
            html_form::AnsiBytes(part->GetName() + L"\n" + part->GetValue() + L"\n" + part->GetContentType()), taken);
        if (part->IsFile())
            html_form::CollectNextPartNumbers(
                std::string_view(reinterpret_cast<const char*>(part->GetData()), static_cast<size_t>(part->GetSize())),
                taken);
    }
    // The form's address tells it apart from the other live forms; a number that occurs in a
    // part would end that part early on the server.
    auto number = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this));
    CString boundary;
    while (true) {
        boundary.Format(L"------------------------------=_NextPart_%08X", number);
        if (taken.count(html_form::AnsiBytes(boundary.Right(8))) == 0)
            return boundary;
        ++number;
    }
}

std::string CHtmlForm::PartHead(const CHtmlFormParam& part, const std::string& boundaryLine)
{
    CString head;
    if (part.IsFile())
        head = L"Content-Disposition: form-data; name=\"" + html_form::HeaderQuotedValue(part.GetName()) +
               L"\"; filename=\"" + html_form::HeaderQuotedValue(part.GetValue()) + L"\"\r\nContent-Type: " +
               part.GetContentType() + L"\r\n\r\n";
    else
        head = L"Content-Disposition: form-data; name=\"" + html_form::HeaderQuotedValue(part.GetName()) +
               L"\"\r\n\r\n" + part.GetValue() + L"\r\n";
    return boundaryLine + "\r\n" + html_form::AnsiBytes(head);
}

std::string CHtmlForm::PartTail(const CHtmlFormParam& part)
{
    return part.IsFile() ? std::string("\r\n") : std::string();
}

long long CHtmlForm::BodyLength(const std::string& boundaryLine) const
{
    long long length = 0;
    for (const auto& part : m_params)
        length += static_cast<long long>(PartHead(*part, boundaryLine).size()) + part->GetSize() +
                  static_cast<long long>(PartTail(*part).size());
    return length + static_cast<long long>(boundaryLine.size()) + 4;
}

int CHtmlForm::Submit(CHttpRequest* request, void* context, const CString& tag)
{
    const CString boundary = GetBoundary();
    const std::string boundaryLine = "--" + html_form::AnsiBytes(boundary);
    const long long length = BodyLength(boundaryLine);
    if (length > INT_MAX)
        return -1;
    if (request == nullptr)
        return static_cast<int>(length);
    request->AddRequestHeaders(L"Content-Type: multipart/form-data; boundary=" + boundary);
    if (!request->SendRequestEx(length))
        return -1;
    if (!OnProgress(kPhaseStarted, TRUE, context, tag))
        return -2;
    for (const auto& part : m_params) {
        const std::string head = PartHead(*part, boundaryLine);
        const std::string tail = PartTail(*part);
        if (!request->Write(head.data(), head.size()) ||
            (part->GetSize() > 0 && !request->Write(part->GetData(), static_cast<size_t>(part->GetSize()))) ||
            (!tail.empty() && !request->Write(tail.data(), tail.size())))
            return -1;
        if (!OnProgress(kPhasePartWritten, reinterpret_cast<DWORD_PTR>(part.get()), context, tag))
            return -2;
    }
    const std::string closing = boundaryLine + "--\r\n";
    if (!request->Write(closing.data(), closing.size()) || !request->EndRequest())
        return -1;
    if (!OnProgress(kPhaseEnded, TRUE, context, tag))
        return -2;
    return static_cast<int>(length);
}
