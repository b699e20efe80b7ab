#include "Wendril/ResRecord.h"

#include "Wendril/IImage.h"
#include "Wendril/ITheme.h"
#include "Wendril/RFont.h"
#include "Wendril/RFontSet.h"
#include "Wendril/ResObject.h"
#include "Wendril/RGrip.h"
#include "Wendril/RImage.h"
#include "Wendril/RImageMap.h"
#include "Wendril/ResClassCode.h"
#include "base/Archive.h"

namespace {

UINT ClassCodeOf(const IImage& image)
{
    if (dynamic_cast<const CRGrip*>(&image))
        return RES_CLASS_RGRIP;
    if (dynamic_cast<const CRImageMap*>(&image))
        return RES_CLASS_RIMAGEMAP;
    if (dynamic_cast<const CRImage*>(&image))
        return RES_CLASS_RIMAGE;
    return 0;
}

} // namespace

int SColor::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_nID << m_color;
    else
        ar >> m_nID >> m_color;
    return 1;
}

SFont::SFont() = default;
SFont::~SFont() = default;

int SFont::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        if (!m_pFont)
            return 0;
        ar << m_nID << m_strName;
        return m_pFont->Serialize(ar);
    }
    ar >> m_nID >> m_strName;
    m_pFont = std::make_unique<CRFont>();
    return m_pFont->Serialize(ar);
}

SFontSet::SFontSet() = default;
SFontSet::~SFontSet() = default;

int SFontSet::Serialize(CArchive& ar, CEXResMngr* resMngr)
{
    if (ar.IsStoring()) {
        if (!m_pFontSet)
            return 0;
        ar << m_nID << m_strName;
        return m_pFontSet->Serialize(ar, resMngr);
    }
    ar >> m_nID >> m_strName;
    m_pFontSet = std::make_unique<CRFontSet>();
    return m_pFontSet->Serialize(ar, resMngr);
}

SImage::SImage() = default;
SImage::~SImage() = default;

int SImage::Serialize(CArchive& ar, CEXResMngr* resMngr)
{
    if (ar.IsStoring()) {
        if (!m_pImage)
            return 0;
        // Images registered by name carry class code 0, which no reader can make an element
        // from: the file gets the element's own class code.
        ar << m_nID << m_strName << (m_nClassCode ? m_nClassCode : ClassCodeOf(*m_pImage));
        return m_pImage->Serialize(ar, resMngr);
    }
    ar >> m_nID >> m_strName >> m_nClassCode;
    SResObject made = CreateResObject(m_nClassCode);
    if (!made.image)
        return 0; // the element's data cannot be skipped without knowing its class
    m_pImage = std::move(made.image);
    if (!m_pImage->Serialize(ar, resMngr))
        return 0;
    m_pImage->SetResMngr(resMngr);
    return 1;
}

STheme::STheme() = default;
STheme::~STheme() = default;

int STheme::Serialize(CArchive& ar, CEXResMngr* resMngr)
{
    if (ar.IsStoring()) {
        ar << m_nID << m_strName << m_nClassCode;
        if (m_pTheme)
            m_pTheme->Serialize(ar, resMngr);
        return 1;
    }
    ar >> m_nID >> m_strName >> m_nClassCode;
    SResObject made = CreateResObject(m_nClassCode);
    m_pTheme = std::move(made.theme);
    if (m_pTheme)
        m_pTheme->Serialize(ar, resMngr);
    return 1;
}
