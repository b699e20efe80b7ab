/*
 * Loads the storage volumes from the server's XML and works out how this computer reaches each
 * one. LoadVolumes fills the volume table, and the getters look a volume up by code and site code
 * and copy its texts out. AccessPath picks between the site's web address, the local path, the
 * outside address and the volume's own web address. Accounts and priority ranks are kept beside
 * the volumes under the same lock.
 */
#include "Shell/infofromserver/XServerVolumes.h"

#include "api/host/XmlHelpers.h"

namespace server_volumes {

// A separator closes the text unless it already ends in one.
CString Closed(CString text, wchar_t separator)
{
    // An empty text becomes the separator alone, while "a/" stays as it is.
    if (text.IsEmpty() || text[text.GetLength() - 1] != separator)
        text += separator;
    return text;
}

CString ChildText(const IXMLDOMNodePtr& node, const wchar_t* name)
{
    CString text;
    GetNodeTextByXPath(node, name, text);
    return text;
}

CString AttributeText(const IXMLDOMNodePtr& node, const wchar_t* name)
{
    CString text;
    GetAttribute(node, name, text);
    return text;
}

} // namespace server_volumes

int CXServerVolumes::AddVolumeAccount(const wchar_t* key, const wchar_t* value1, const wchar_t* value2,
                                      const wchar_t* value3, const wchar_t* value4, const wchar_t* value5)
{
    // Only value1 may be null, and it is then kept as an empty text; any other null refuses the
    // account.
    if (key == nullptr || value2 == nullptr || value3 == nullptr || value4 == nullptr || value5 == nullptr)
        return 0;
    CSingleLock lock(m_fields.Lock(), TRUE);
    // A repeated key is appended, not merged, and AccountText answers from the first one, so a
    // later account of the same key stays hidden.
    m_accounts.push_back(_Volume{key, {value1 != nullptr ? value1 : L"", value2, value3, value4, value5}});
    return 1;
}

// The value counts from 0, so 0 reads value1 and 4 reads value5. It is used as an index unchecked,
// so the caller must keep it in that range.
int CXServerVolumes::AccountText(const CString& key, int value, CString& text)
{
    CSingleLock lock(m_fields.Lock(), TRUE);
    for (const _Volume& account : m_accounts)
        if (account.key.CompareNoCase(key) == 0) {
            text = account.values[value];
            return 1;
        }
    return 0;
}

int CXServerVolumes::LoadVolumes(IXMLDOMNodePtr node)
{
    using server_volumes::AttributeText;
    using server_volumes::ChildText;
    if (!node)
        return 0;
    // The site's texts are read once and copied into every record, so a volume can be found by its
    // site without the XML.
    const CString siteCode = ChildText(node, L"cs_code");
    const CString siteName = ChildText(node, L"cs_name");
    const CString siteWeb = ChildText(node, L"cs_website");
    // Stays 1 when the list is empty; otherwise it ends as the last volume's result, so 0 can also
    // mean that the last volume was only updated.
    int result = 1;
    // The leading "//" searches from the document's root, not just below node.
    const IXMLDOMNodeListPtr list = SelectNodes(node, L"//vol/v");
    const long count = list ? list->Getlength() : 0;
    for (long i = 0; i < count; ++i) {
        const IXMLDOMNodePtr v = list->Getitem(i);
        // The values must stand in the order in which _StorageVolume declares its fields.
        const _StorageVolume volume{AttributeText(v, L"code"),
                                    AttributeText(v, L"type"),
                                    AttributeText(v, L"user"),
                                    AttributeText(v, L"pass"),
                                    ChildText(v, L"iis"),
                                    ChildText(v, L"local"),
                                    ChildText(v, L"share"),
                                    siteCode,
                                    siteName,
                                    siteWeb};
        // Taken after the XML is read and once per volume, so readers wait only briefly but may
        // see a partly loaded list.
        CSingleLock lock(m_fields.Lock(), TRUE);
        result = m_volumes.AddOrUpdate(volume);
    }
    return result;
}

// Takes no lock itself: the caller must hold it, as volume points into the table and the client
// settings are read here.
CString CXServerVolumes::AccessPath(const _StorageVolume& volume, const CString& siteCode, bool pathForm) const
{
    using server_volumes::Closed;
    // A site's volume ignores pathForm and the client settings: address "host" and share "img"
    // always give "host/img/".
    if (!siteCode.IsEmpty())
        return Closed(Closed(volume.siteWebAddress, L'/') + volume.share, L'/');
    // The local path needs both settings to be exactly 0 and 1; other combinations go on to the
    // web forms.
    if (m_bOutsideClient == 0 && m_bDirectShareAccess == 1)
        return pathForm ? Closed(volume.localPath, L'\\') : volume.localPath;
    if (m_bOutsideClient == 1) {
        // Base "base" and share "img" give "base/img", and the path form adds the closing "/".
        const CString outside = Closed(m_strOutsideBaseAddress, L'/') + volume.share;
        return pathForm ? Closed(outside, L'/') : outside;
    }
    return pathForm ? Closed(volume.webAddress, L'/') : volume.webAddress;
}

int CXServerVolumes::GetVolumeAccess(const CString& code, CString& path, CString& user, CString& password,
                                     const CString& siteCode)
{
    CSingleLock lock(m_fields.Lock(), TRUE);
    const _StorageVolume* volume = m_volumes.Find(code, siteCode);
    if (volume == nullptr)
        return 0;
    // Copied while the lock is held, because the record may change or move once it is released.
    user = volume->user;
    password = volume->password;
    path = AccessPath(*volume, siteCode, false);
    return 1;
}

CString& CXServerVolumes::GetVolumePath(CString& path, const CString& code, const CString& siteCode)
{
    CSingleLock lock(m_fields.Lock(), TRUE);
    // Emptied first, so an unknown volume gives an empty path and not the caller's old text.
    path.Empty();
    if (const _StorageVolume* volume = m_volumes.Find(code, siteCode))
        path = AccessPath(*volume, siteCode, true);
    return path;
}

int CXServerVolumes::GetVolumeAccount(const CString& code, CString& user, CString& password, const CString& siteCode)
{
    CSingleLock lock(m_fields.Lock(), TRUE);
    const _StorageVolume* volume = m_volumes.Find(code, siteCode);
    if (volume == nullptr)
        return 0;
    user = volume->user;
    password = volume->password;
    return 1;
}

CString& CXServerVolumes::GetVolumeShare(CString& share, const CString& code, const CString& siteCode)
{
    CSingleLock lock(m_fields.Lock(), TRUE);
    share.Empty();
    if (const _StorageVolume* volume = m_volumes.Find(code, siteCode))
        share = volume->share;
    return share;
}

CString& CXServerVolumes::GetSiteName(CString& name, const CString& siteCode)
{
    CSingleLock lock(m_fields.Lock(), TRUE);
    name.Empty();
    // The name comes from the site's first record, so a site without volumes has none here.
    if (const _StorageVolume* volume = m_volumes.FindSite(siteCode))
        name = volume->siteName;
    return name;
}

const wchar_t* CXServerVolumes::GetPrioritySelector()
{
    CSingleLock lock(m_fields.Lock(), TRUE);
    return m_strPrioritySelector.GetString();
}

void CXServerVolumes::LoadPriorityTable(const CString& text)
{
    // Held for the whole load, so no rank is read from half-filled tables.
    CSingleLock lock(m_fields.Lock(), TRUE);
    m_priorities.Load(text);
}

int CXServerVolumes::GetPriorityRank(const CString& code)
{
    CSingleLock lock(m_fields.Lock(), TRUE);
    // Selector and tables are read under one lock; a selector without a table gives the largest
    // int for every code.
    return m_priorities.GetRank(m_strPrioritySelector, code);
}
