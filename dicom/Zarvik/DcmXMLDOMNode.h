// DICOM data sets as XML: one "Element" per attribute, with "Value" children holding texts,
// base64 binary data or the attributes of sequence items.
#pragma once

#include "Ambrel/DcmCommon.h"
#include "Zarvik/ZarvikExport.h"
#include "xml/XMLDOMNode.h"

class CDcmObjectCommon;

class ZARVIK_EXPORT CDcmXMLDOMNode {
public:
    explicit CDcmXMLDOMNode(int nameFlag = 1) : NameFlag(nameFlag) {}
    CDcmXMLDOMNode(const CDcmXMLDOMNode&) = default;
    CDcmXMLDOMNode& operator=(const CDcmXMLDOMNode&) = default;
    virtual ~CDcmXMLDOMNode() = default;

    // Appends one "Element" per attribute of the object (message, file or item) to the
    // node. DOM failures give DCM_FAILURE; what was appended before stays.
    DCMRESULT Export(CDcmObjectCommon* object, IXMLDOMNodePtr node) const;

    // Reads the node's "Element" children into the object. The whole node is read before
    // the object is touched, so a DOM failure leaves the object as it was.
    DCMRESULT Import(CDcmObjectCommon* object, IXMLDOMNodePtr node) const;

    // Non-zero: Export writes the dictionary name of each attribute.
    int NameFlag;
};
