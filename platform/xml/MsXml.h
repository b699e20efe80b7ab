// The whole DOM layer in one include.
#pragma once

#include "xml/XMLDOMDocument.h"
#include "xml/XMLDOMElement.h"
#include "xml/XMLDOMNode.h"
#include "xml/XMLDOMNodeList.h"
#include "xml/XMLDOMParseError.h"
