/*
 * Holds a panel's property XML in one document and passes its property node on to the concrete
 * panel. Setting a text drops the old document first, then loads the new one, and ends by calling
 * the panel's SetPropertyNode, even when the text was empty or did not parse. The destructor
 * releases whichever document is left.
 */
#include "api/render2d/VWndViewParam.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/host/IXLogManager.h"
#include "api/xmlhelpers/XmlComError.h"
#include "base/ComError.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "ui/User.h"

CVWndViewParam::CVWndViewParam(CSize size) : m_panelSize(size) {}

CVWndViewParam::~CVWndViewParam()
{
    ReleaseDocument();
}

void CVWndViewParam::ReleaseDocument()
{
    if (m_document)
        ReleaseXMLNode(m_document);
    m_document = nullptr;
}

void CVWndViewParam::SetXMLStringPtr(const CString& text)
{
    ReleaseDocument();
    m_document = CreateEmptyXMLDocument(FALSE);
    if (m_document && !text.IsEmpty()) {
        bool loaded = false;
        try {
            loaded = m_document->loadXML(text) != VARIANT_FALSE;
        } catch (const _com_error& error) {
            DumpComError(error);
        }
        // Reached both when loadXML answers false and when it throws, since loaded is still false
        // after the catch.
        if (!loaded) {
            // A property text that does not parse leaves the panel with no properties.
            m_document = CreateEmptyXMLDocument(FALSE);
            if (auto* log = GetGlobalObject<IXLogManager>(corbant::kGlobalLogManager))
                log->WriteLog(1, 0, L"Velorna_API", L"CVWndViewParam::SetXMLStringPtr",
                              L"The view property XML does not parse.");
        }
    }
    SetPropertyNode(GetPropertyXML());
}

IXMLDOMNodePtr CVWndViewParam::GetPropertyXML() const
{
    if (!m_document)
        return IXMLDOMNodePtr();
    return SelectSingleNode(m_document, L"//FU_Property");
}

BOOL CVWndViewParam::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != WM_CREATE)
        return CWnd::OnWndMsg(message, wParam, lParam, result);
    // The base answers into a local, so result may be null. An answer of -1 is kept because it
    // makes window creation fail; other answers become 0.
    LRESULT answer = 0;
    CWnd::OnWndMsg(message, wParam, lParam, &answer);
    if (result != nullptr)
        *result = answer == -1 ? -1 : 0;
    return TRUE;
}
