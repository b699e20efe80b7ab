/*
 * Keeps a list of binary attributes and a small picture, and turns them into XML and back.
 * SetImage brings a source picture to 32 bits and scales it into the square thumbnail, which
 * MakeXML stores as JPEG and LoadThumbnail unpacks again. Each attribute becomes an element whose
 * name carries its number, and LoadAttributes recovers the number from that name. The preset owns
 * its attributes and thumbnail: attributes go in as copies, and CleanUp frees both. The function
 * unit name and the path are not part of the XML.
 */
#include "api/config/VViewingPreset.h"

#include "api/framework/ImageHelpers.h"
#include "api/framework/VDib.h"
#include "api/framework/XmlBinary.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "api/xmlhelpers/XmlNodeWalk.h"
#include "xml/MsXml.h"

#include <cwctype>

namespace {

// A 32-bit uncompressed copy of a picture, or null for one that cannot be converted.
std::unique_ptr<CVDib> PresetSourceAs32(const CVDib& source)
{
    // Both branches yield a separate picture owned by this pointer, so the conversions below never
    // touch the source.
    std::unique_ptr<CVDib> copy(source.IsCompressed() ? source.GetDecompressedDIB() : new CVDib(source));
    if (!copy || !copy->GetBMPImage())
        return nullptr;
    int converted = 1;
    switch (copy->GetBitCount()) {
    case 8: converted = copy->Convert8To32(); break;
    case 16: converted = copy->Convert16To32(); break;
    case 24: converted = copy->Convert24To32(); break;
    case 32: break;
    default: converted = 0; break;
    }
    return converted ? std::move(copy) : nullptr;
}

// The attribute number of an element name: the decimal digits after its first character;
// 0 for a name with none.
unsigned int PresetAttributeId(const CString& name)
{
    // The first character is skipped because an XML name cannot start with a digit. x00000102
    // gives 102, and reading stops at the first non-digit.
    unsigned long long id = 0;
    for (int i = 1; i < name.GetLength() && std::iswdigit(static_cast<wint_t>(name[i])); ++i) {
        id = id * 10 + static_cast<unsigned>(name[i] - L'0');
        // Checked after each digit, so the 64-bit sum cannot overflow. x4294967296 is one too
        // large for 32 bits and gives 0, which LoadAttributes skips.
        if (id > 0xFFFFFFFFull)
            return 0;
    }
    return static_cast<unsigned int>(id);
}

void AppendPresetBinary(IXMLDOMNodePtr parent, const wchar_t* name, const std::unique_ptr<unsigned char[]>& data,
                        int length)
{
    // Absent data gets no element, so it is also absent after loading.
    if (data)
        AppendChildElementBinary(parent, name, data.get(), length, 0);
}

} // namespace

CVViewingPreset::CVViewingPreset(CString functionUnitName) : m_strFUName(functionUnitName) {}

CVViewingPreset::~CVViewingPreset() { CleanUp(); }

int CVViewingPreset::AddAttribute(const _PARAMATTRIBUTE* attribute)
{
    if (attribute == nullptr)
        return -1;
    m_attributes.push_back(std::make_unique<_PARAMATTRIBUTE>(*attribute));
    return 2;
}

// The pointer handed out still belongs to the preset. It survives further AddAttribute calls but
// not CleanUp, Init or destruction.
int CVViewingPreset::GetAttribute(_PARAMATTRIBUTE** out, int index) const
{
    const bool inside = index >= 0 && index < GetAttributeCount();
    if (out != nullptr)
        *out = inside ? m_attributes[static_cast<std::size_t>(index)].get() : nullptr;
    return inside && out != nullptr ? 2 : -1;
}

int CVViewingPreset::GetFirstAttribute(_PARAMATTRIBUTE* out)
{
    m_nPosition = 0;
    return GetNextAttribute(out);
}

// The position is kept in the preset, so two loops over the same preset would disturb each other.
// At the end out is left unchanged.
int CVViewingPreset::GetNextAttribute(_PARAMATTRIBUTE* out)
{
    if (out == nullptr || m_nPosition < 0 || m_nPosition >= GetAttributeCount())
        return -1;
    *out = *m_attributes[static_cast<std::size_t>(m_nPosition++)];
    return 2;
}

int CVViewingPreset::SetImage(const CVDib* source)
{
    // Dropped first, so any failure below leaves the preset without a thumbnail and not with an
    // outdated one.
    m_pThumbnail.reset();
    if (source == nullptr)
        return 0;
    const CSize size = source->GetDimensions();
    if (size.cx <= 0 || size.cy <= 0)
        return 0;
    std::unique_ptr<CVDib> pixels = PresetSourceAs32(*source);
    if (!pixels)
        return 0;
    int x = 0, y = 0, width = kThumbSize, height = kThumbSize;
    // The longer side fills the square and the shorter one is scaled and centred. A 480 by 240
    // source gets height 240 * 120 / 480 = 60 and y = (120 - 60) / 2 = 30. The product is formed
    // in 64 bits so that large pictures do not overflow it.
    if (size.cy < size.cx) {
        height = static_cast<int>(static_cast<long long>(size.cy) * kThumbSize / size.cx);
        y = (kThumbSize - height) / 2;
    } else if (size.cx < size.cy) {
        width = static_cast<int>(static_cast<long long>(size.cx) * kThumbSize / size.cy);
        x = (kThumbSize - width) / 2;
    }
    auto thumbnail = std::make_unique<CVDib>(CSize(kThumbSize, kThumbSize), 32);
    if (!thumbnail->GetBMPImage())
        return 0;
    MakeThumb(pixels->GetBMPImage(), size.cx, size.cy, thumbnail->GetBMPImage(), kThumbSize, kThumbSize, x, y, width,
              height, 4, 0);
    m_pThumbnail = std::move(thumbnail);
    return 2;
}

int CVViewingPreset::CleanUp()
{
    m_attributes.clear();
    m_pThumbnail.reset();
    return 2;
}

void CVViewingPreset::Init(const CVViewingPreset* other)
{
    // CleanUp would otherwise erase the attributes that are about to be copied.
    if (other == this)
        return;
    CleanUp();
    if (other == nullptr)
        return;
    m_strFUName = other->m_strFUName;
    m_strPresetName = other->m_strPresetName;
    if (other->m_pThumbnail)
        m_pThumbnail = std::make_unique<CVDib>(*other->m_pThumbnail);
    for (const auto& attribute : other->m_attributes)
        AddAttribute(attribute.get());
}

int CVViewingPreset::MakeXML(IXMLDOMNodePtr parent) const
{
    if (!parent)
        return 0;
    IXMLDOMNodePtr preset = AppendChildElement(parent, L"Viewing_Preset", CString(L""), 0);
    if (!preset)
        return 0;
    AppendChildElement(preset, L"Preset_Title", m_strPresetName, 0);
    if (m_pThumbnail) {
        // Compression works on a copy because the method is const and GetImage must go on
        // returning the uncompressed thumbnail.
        CVDib compressed(*m_pThumbnail);
        // An uncompressed block under this element would be read back as a broken JPEG.
        if (compressed.CompressAsJPEG()) {
            // Header and image data go into one buffer, so its size is the sum of both.
            const int length = compressed.GetHeaderBitSize() + compressed.GetImageBitSize();
            auto bytes = std::make_unique<unsigned char[]>(static_cast<std::size_t>(length));
            compressed.GetData(bytes.get());
            AppendChildElementBinary(preset, L"Thumb_Image", bytes.get(), length, 0);
        }
    }
    for (const auto& attribute : m_attributes) {
        CString name;
        // Number 102 becomes x00000102, the form PresetAttributeId reads. An attribute numbered 0
        // is written too, but loading skips it.
        name.Format(L"x%08u", attribute->nID);
        IXMLDOMNodePtr element = AppendChildElement(preset, name, CString(L""), 0);
        if (!element)
            continue;
        AppendPresetBinary(element, L"Value", attribute->pValue, attribute->nValueLength);
        AppendPresetBinary(element, L"Additional_Info", attribute->pAdditionalInfo, attribute->nAdditionalInfoLength);
    }
    return 2;
}

// A missing title leaves the present name in place. Call CleanUp first if the attributes are to be
// replaced and not added to.
int CVViewingPreset::LoadXML(IXMLDOMNodePtr node)
{
    if (!node)
        return 0;
    if (IXMLDOMNodePtr title = SelectSingleNode(node, L"Preset_Title"))
        m_strPresetName = GetNodeText(title);
    LoadThumbnail(node);
    LoadAttributes(node);
    return 2;
}

void CVViewingPreset::LoadThumbnail(IXMLDOMNodePtr node)
{
    IXMLDOMNodePtr image = SelectSingleNode(node, L"Thumb_Image");
    // Without the element the present thumbnail stays; once the element exists the old one is
    // dropped, even if the data turns out unreadable.
    if (!image)
        return;
    m_pThumbnail.reset();
    unsigned char* raw = nullptr;
    int length = 0;
    if (!GetNodeBinaryValue(image, &raw, &length))
        return;
    // Takes over the raw buffer so that it is freed on every way out.
    const std::unique_ptr<unsigned char[]> bytes(raw);
    CVDib compressed;
    if (!compressed.SetCompressedData(bytes.get(), length))
        return;
    m_pThumbnail.reset(compressed.GetDecompressedDIB());
}

void CVViewingPreset::LoadAttributes(IXMLDOMNodePtr node)
{
    // The walk also meets Preset_Title and Thumb_Image. Neither has a digit after its first
    // character, so their number is 0 and they are passed over.
    ForEachSelectedNode(node, L"*", [this](IXMLDOMNodePtr child) {
        const unsigned int id = PresetAttributeId(CString(child->GetnodeName()));
        if (id == 0)
            return;
        _PARAMATTRIBUTE attribute;
        attribute.nID = id;
        unsigned char* data = nullptr;
        int length = 0;
        if (IXMLDOMNodePtr value = SelectSingleNode(child, L"Value"); value && GetNodeBinaryValue(value, &data, &length))
            attribute.AdoptValue(data, length);
        // Cleared so that the pointer already given to the attribute as its value cannot be used
        // again for the additional information.
        data = nullptr;
        if (IXMLDOMNodePtr info = SelectSingleNode(child, L"Additional_Info");
            info && GetNodeBinaryValue(info, &data, &length))
            attribute.AdoptAdditionalInfo(data, length);
        // The local attribute ends with this call, so the list receives its own copy. An element
        // with neither child still adds an attribute that has just its number.
        AddAttribute(&attribute);
    });
}
