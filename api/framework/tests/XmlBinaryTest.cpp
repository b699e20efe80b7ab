/*
 * Checks how bytes are stored in XML elements as base64 text and read back, and how failures are
 * reported. AppendChildElementBinary writes a typed child element, and GetNodeBinaryValue decodes
 * one into a new array that the caller frees, answering 1 or 0. A failed append gives a null node,
 * and the error text is fetched separately through GetXmlLastError, so it has to be read right
 * after the call it concerns.
 */
#include "api/framework/XmlBinary.h"
#include "api/host/XmlComError.h"
#include "base/ComError.h"
#include "xml/MsXml.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Only the root is returned; the local document pointer is released here, so the node itself must
// keep its tree alive.
IXMLDOMElementPtr NewRoot()
{
    IXMLDOMDocumentPtr doc = IXMLDOMDocumentPtr::Create();
    IXMLDOMElementPtr root = doc->createElement(L"root");
    doc->appendChild(root);
    return root;
}

TEST(XmlBinaryTest, BytesRoundTripAsBase64Text)
{
    IXMLDOMElementPtr root = NewRoot();
    unsigned char data[] = {0x00, 0x01, 0xFE, 0xFF, 0x7F};
    IXMLDOMNodePtr node = AppendChildElementBinary(root, L"mask", data, 5, 4, L"kind", L"lut", L"", L"dropped");
    ASSERT_TRUE(node);
    // 00 01 FE fills one group, AAH+; the remaining FF 7F gives /38 and one = of padding.
    EXPECT_EQ(node->Gettext(), L"AAH+/38=");
    IXMLDOMElementPtr element(node);
    EXPECT_EQ(element->getAttribute(L"dt:dt"), L"bin.base64");
    EXPECT_EQ(element->getAttribute(L"kind"), L"lut");
    EXPECT_FALSE(element->getAttributeNode(L"dropped"));
    EXPECT_EQ(root->GetlastChild(), node);

    // An MSXML-written value: line breaks inside the base64 text.
    IXMLDOMDocumentPtr doc = IXMLDOMDocumentPtr::Create();
    ASSERT_EQ(doc->loadXML(L"<a xmlns:dt=\"urn:schemas-microsoft-com:datatypes\" dt:dt=\"bin.base64\">AAH+\n/38=</a>"),
              VARIANT_TRUE);
    unsigned char* bytes = nullptr;
    int length = -1;
    EXPECT_EQ(GetNodeBinaryValue(doc->GetdocumentElement(), &bytes, &length), 1);
    ASSERT_EQ(length, 5);
    EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + length), std::vector<unsigned char>(data, data + 5));
    delete[] bytes;

    length = -1;
    // With no place for the bytes, only the length is reported and there is nothing to free.
    EXPECT_EQ(GetNodeBinaryValue(node, nullptr, &length), 1); // size only
    EXPECT_EQ(length, 5);
}

TEST(XmlBinaryTest, NodesWithoutBinaryValueAnswerZero)
{
    IXMLDOMDocumentPtr doc = IXMLDOMDocumentPtr::Create();
    // A non-null marker that is never dereferenced; it proves that a failing call overwrites the
    // pointer with null.
    unsigned char* bytes = reinterpret_cast<unsigned char*>(1);
    int length = 9;
    EXPECT_EQ(GetNodeBinaryValue(nullptr, &bytes, &length), 0);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(bytes, nullptr);

    ASSERT_EQ(doc->loadXML(L"<r><plain>AAAA</plain><bad xmlns:dt=\"urn:schemas-microsoft-com:datatypes\" "
                           L"dt:dt=\"bin.base64\">A*B=</bad></r>"),
              VARIANT_TRUE);
    length = 9;
    // AAAA is valid base64, but the element lacks the dt:dt type, so it does not count as binary.
    EXPECT_EQ(GetNodeBinaryValue(doc->selectSingleNode(L"/r/plain"), &bytes, &length), 0);
    EXPECT_EQ(length, 0);
    // The type is right here, but * is outside the base64 alphabet.
    EXPECT_EQ(GetNodeBinaryValue(doc->selectSingleNode(L"/r/bad"), &bytes, &length), 0);
    EXPECT_EQ(bytes, nullptr);
}

TEST(XmlBinaryTest, FailuresGiveNullAndAReportedError)
{
    EXPECT_FALSE(AppendChildElementBinary(nullptr, L"x", nullptr, 0, 0));
    IXMLDOMElementPtr root = NewRoot();
    unsigned char data[1] = {1};
    // Spaces are not allowed in an element name, so creating the element fails.
    EXPECT_FALSE(AppendChildElementBinary(root, L"not a name", data, 1, 0));
    EXPECT_EQ(GetXmlLastError().Find(L"error code = "), 0);
    EXPECT_FALSE(AppendChildElementBinary(root, L"x", nullptr, 4, 0));
    // Zero bytes are a valid value: the element is made and reads back as 1 with length 0, unlike
    // the 0 answered for no binary value.
    IXMLDOMNodePtr empty = AppendChildElementBinary(root, L"empty", data, 0, 0);
    ASSERT_TRUE(empty);
    int length = -1;
    EXPECT_EQ(GetNodeBinaryValue(empty, nullptr, &length), 1);
    EXPECT_EQ(length, 0);
}

TEST(XmlBinaryTest, ComErrorText)
{
    ReportXmlComError(_com_error(static_cast<HRESULT>(0x80004005), L"broken"));
    const CString text = GetXmlLastError();
    // Find returns 0 for a match at the very start; the code meaning that follows is left
    // unchecked.
    EXPECT_EQ(text.Find(L"error code = 80004005, code meaning = "), 0) << CStringA(text).GetString();
    EXPECT_NE(text.Find(L", source = , error description =broken"), -1) << CStringA(text).GetString();
}

} // namespace
