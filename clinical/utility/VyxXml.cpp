#include "utility/VyxXml.h"

#include "common/VyxGF.h"
#include "common/VyxResult.h"

VyxXml::VyxXml(VyxLog* parent, int inheritPrefix, LPCTSTR prefix) : Sorvel(parent, inheritPrefix, prefix) {}

VyxXml::~VyxXml()
{
    Sorvel::Close();
    m_pDoc = nullptr;
}

VyxXml& VyxXml::operator=(const VyxXml& other)
{
    if (this != &other) {
        Sorvel::operator=(other);
        m_pDoc = other.m_pDoc;
    }
    return *this;
}

void VyxXml::LogError(int code, const CString& text, const wchar_t* action, const wchar_t* function, int line)
{
    SetLog(Vyx_LOG_ERROR, Vyx_LOGCAT_MSXML, code, text, action, CString(__FILE__), function, line, 1);
}

void VyxXml::LogComError(const _com_error& error, const wchar_t* action, const wchar_t* function, int line)
{
    CString text = error.Description();
    if (text.IsEmpty())
        text = error.ErrorMessage();
    LogError(error.Error(), text, action, function, line);
}

void VyxXml::LogParseError(const IXMLDOMDocumentPtr& document, const wchar_t* action, const wchar_t* function,
                           int line)
{
    const IXMLDOMParseError e = document.GetparseError();
    CString text;
    text.Format(L"%s (line %ld, position %ld, offset %ld)", e.reason.GetString(), e.line, e.linepos, e.filepos);
    LogError(e.errorCode, text, action, function, line);
}

int VyxXml::CheckOpened()
{
    if (IsOpened())
        return 1;
    SetLog_Warning(Vyx_LOGCAT_APP, VyxResult::GetResultString(-103), L"XML is not opened", 0);
    return 0;
}

long VyxXml::InitXMLDom()
{
    m_pDoc = nullptr;
    IXMLDOMDocumentPtr document;
    const HRESULT hr = document.CreateInstance();
    if (FAILED(hr)) {
        LogError(hr, VyxGF::FormatMsg(static_cast<DWORD>(hr), nullptr), L"InitXMLDom", L"VyxXml::InitXMLDom", __LINE__);
        return hr;
    }
    // Synchronous loading without validation or outside definitions is how this DOM always
    // works; white space is not kept, as by default.
    m_pDoc = document;
    return hr;
}

void VyxXml::OnFileClose()
{
    m_pDoc = nullptr;
}

int VyxXml::OnFileNew()
{
    return SUCCEEDED(InitXMLDom()) ? 1 : 0;
}

int VyxXml::OnFileOpen(LPCTSTR path)
{
    if (FAILED(InitXMLDom()))
        return 0;
    if (m_pDoc->load(CString(path)) == VARIANT_TRUE)
        return 1;
    LogParseError(m_pDoc, L"load", L"VyxXml::OnFileOpen", __LINE__);
    return 0;
}

int VyxXml::OnFileSave(LPCTSTR path)
{
    if (!m_pDoc) {
        m_pDoc->save(CString(path));  // raises the invalid-pointer error to the caller
        return 0;
    }
    try {
        m_pDoc->save(CString(path));
        return 1;
    } catch (const _com_error& error) {
        LogComError(error, L"save", L"VyxXml::OnFileSave", __LINE__);
        return 0;
    }
}

int VyxXml::LoadText(const CString& text, const wchar_t* function)
{
    // Parsed into a new document: the one held (with any unsaved edits) stays when this fails.
    IXMLDOMDocumentPtr parsed;
    const HRESULT hr = parsed.CreateInstance();
    if (FAILED(hr)) {
        LogError(hr, VyxGF::FormatMsg(static_cast<DWORD>(hr), nullptr), L"InitXMLDom", L"VyxXml::InitXMLDom", __LINE__);
        return 0;
    }
    if (parsed->loadXML(text) != VARIANT_TRUE) {
        LogParseError(parsed, L"loadXML", function, __LINE__);
        return 0;
    }
    if (!New())
        return 0;
    m_pDoc = parsed;
    return 1;
}

int VyxXml::Load(const _bstr_t& text)
{
    return LoadText(CString(static_cast<const wchar_t*>(text)), L"VyxXml::Load");
}

int VyxXml::Load2(const wchar_t* text)
{
    return LoadText(CString(text), L"VyxXml::Load2");
}

int VyxXml::Copy(VyxXml& source)
{
    if (!source.IsOpened()) {
        SetLog(Vyx_LOG_ERROR, Vyx_LOGCAT_APP, -103, VyxResult::GetResultString(-103), L"NOT OPENED", CString(__FILE__),
               L"VyxXml::Copy", __LINE__, 1);
        return 0;
    }
    return LoadText(source.m_pDoc->Getxml(), L"VyxXml::Load");
}

int VyxXml::CreateRoot(const _bstr_t& name)
{
    if (!CheckOpened())
        return 0;
    try {
        IXMLDOMElementPtr root = m_pDoc->createElement(CString(static_cast<const wchar_t*>(name)));
        IXMLDOMProcessingInstructionPtr declaration =
            root ? m_pDoc->createProcessingInstruction(L"xml", L"version='1.0' encoding='UTF-8'") : nullptr;
        if (!root || !declaration) {
            // Nothing made is no success.
            LogError(E_FAIL, VyxGF::FormatMsg(static_cast<DWORD>(E_FAIL), nullptr), L"CreateRoot", L"VyxXml::CreateRoot",
                     __LINE__);
            return 0;
        }
        m_pDoc->appendChild(declaration);
        m_pDoc->appendChild(root);
        return 1;
    } catch (const _com_error& error) {
        LogComError(error, L"CreateRoot", L"VyxXml::CreateRoot", __LINE__);
        return 0;
    }
}

int VyxXml::GetXML(CString& out)
{
    out.Empty();
    if (!CheckOpened() || !m_pDoc)
        return 0;
    try {
        out = m_pDoc->Getxml();
        return 1;
    } catch (const _com_error& error) {
        LogComError(error, L"GetXML", L"VyxXml::GetXML", __LINE__);
        return 0;
    }
}

int VyxXml::CreateRoot2(const wchar_t* name)
{
    return CreateRoot(_bstr_t(name ? name : L""));
}

CString VyxXml::GetXMLString(const wchar_t* text)
{
    CString body(text);
    // "]]>" would end the section early: its ">" goes into a second section.
    body.Replace(L"]]>", L"]]]]><![CDATA[>");
    CString out;
    out.Format(L"<![CDATA[%s]]>", body.GetString());
    return out;
}

void VyxXml::BSTRtoCString(const _bstr_t& source, CString& target)
{
    target.Empty();
    if (source.length() > 0)
        target = CString(static_cast<const wchar_t*>(source), static_cast<int>(source.length()));
}

void VyxXml::SafeRelease(IXMLDOMNodePtr& node)
{
    if (node)
        node.Release();
}
