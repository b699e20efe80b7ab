// Preparing and committing modifications of a clinical XML data file. The clone DOM shows the
// latest state while a modification is prepared; old values are taken from it.
#include "xmldata/VyxXMLFile.h"

#include "xmldata/FeyrunLibrary.h"
#include "xmldata/VyxXMLChangeItem.h"
#include "xmldata/VyxXMLFields.h"
#include "xmldata/VyxXMLModification.h"
#include "xmldata/VyxXMLName.h"
#include "xmldata/VyxXMLStatement.h"

#include "common/VyxGF.h"

#include "base/FileSystem.h"
#include "base/OleDateTime.h"

#include <cstdint>
#include <memory>
#include <new>

namespace vyxxmlfilemodify {

// A fresh name in the temporary folder, with a random part nobody can guess ahead.
CString TemporaryPath(const void* owner)
{
    // The owner's address, cut to 32 bits, serves as a seed for the name; the unpredictable part
    // is the random text in the prefix.
    const auto seed = static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(owner));
    const CString prefix = L"VyxRE_" + VyxGF::RandomString(L"1234567890abcdefghijklmnopqrstuvwxyz", 16) + L"_";
    return VyxGF::MakePath(VyxGF::GetSystemTempDir(), VyxGF::MakeUniqueFileName(seed, prefix, L"xml"));
}

}  // namespace vyxxmlfilemodify

// Saves the document to a temporary file, opens that as the clone and moves the clone to the
// latest state, while the document itself keeps its position. Change items can be created once
// this has returned 1.
int VyxXMLFile::BeginModify(const _bstr_t& uid, const _bstr_t& userID, const _bstr_t& userName)
{
    // A modification still pending is dropped, with its items.
    CancelModify();
    const CString kept = GetFilePath();
    const CString temporary = vyxxmlfilemodify::TemporaryPath(this);
    // The temporary file is made exclusively and readable by the owner only: it holds the
    // whole document, patient data included.
    m_bPrivateSave = 1;
    // SaveAs goes to the temporary path, so the path kept above is put back before the result is
    // looked at; the document stays tied to its own file either way.
    const int saved = SaveAs(temporary);
    m_bPrivateSave = 0;
    SetFilePath(kept);
    if (!saved) {
        LogFailure(Vyx_LOG_ERROR, -203, FeyrunLibrary::GetString(IDS_FEYRUN_TEMP_FAILED), temporary,
                   L"VyxXMLFile::BeginModify", __LINE__);
        return 0;
    }
    const int opened = m_xmlClone.Open(temporary);
    // Deleted whether or not it opened, so the patient data does not stay in the temporary folder.
    VyxGF::DeleteFileW(temporary, 0);
    if (!opened) {
        CancelModify();
        return 0;
    }
    if (GetHistoryCount() > 0) {
        const int position = m_nHistory;
        // The saved copy is in its original state, but _SetHistory starts from m_nHistory, which
        // describes the document. With three changes and the document at 1, the clone must go from
        // -1 to 2; starting from 1 would leave out the earlier changes.
        m_nHistory = -1;
        const int latest = _SetHistory(m_xmlClone, GetHistoryCount() - 1);
        // Restored before the result is checked, so a failure does not leave the document with a
        // wrong position.
        m_nHistory = position;
        if (!latest) {
            m_xmlClone.SafeLogCopy(this);
            CancelModify();
            return 0;
        }
    }
    // Created last, so IsModifying turns true only when the clone is ready.
    m_pModification.reset(new (std::nothrow) VyxXMLModification);
    if (!m_pModification) {
        LogFailure(Vyx_LOG_ERROR, -401, FeyrunLibrary::GetString(IDS_FEYRUN_ALLOC_FAILED),
                   L"VyxXMLFile::BeginModify", L"VyxXMLFile::BeginModify", __LINE__);
        CancelModify();
        return 0;
    }
    m_pModification->UID = uid;
    m_pModification->UserID = userID;
    m_pModification->UserName = userName;
    return 1;
}

// Takes the value from the clone, and so from the latest state, even when the document shows an
// older one. A node that is not there is no error: out stays empty and the result is 1. An
// attribute name takes precedence over the value type.
int VyxXMLFile::GetOldValue(const _bstr_t& node, const _bstr_t& attribute, int valueType, _bstr_t& out)
{
    using vyxxmlfields::Str;
    if (!m_xmlClone.IsOpened()) {
        LogFailure(Vyx_LOG_CRITICAL, -1, FeyrunLibrary::GetString(IDS_FEYRUN_CLONE_NOT_OPENED), nullptr,
                   L"VyxXMLFile::GetOldValue", __LINE__);
        return 0;
    }
    out = _bstr_t(L"");
    try {
        IXMLDOMNodePtr root =
            m_xmlClone.GetNodeCount2(nullptr, L"TESSARIN_VYX") > 0 ? m_xmlClone.GetNode2(L"TESSARIN_VYX", 0) : nullptr;
        const CString path = Str(node);
        // The path is relative to the root element; an empty path is not looked up and counts as
        // no element.
        IXMLDOMNodePtr element = root && !path.IsEmpty() && m_xmlClone.GetNodeCount2(root, path) > 0
                                     ? m_xmlClone.GetChildNode2(root, path, 0)
                                     : nullptr;
        if (!element)
            return 1;
        if (!vyxxmlfields::IsBlank(attribute)) {
            CString value;
            m_xmlClone.GetNodeAttribute2(element, Str(attribute), value);
            out = _bstr_t(value);
        } else if (valueType == VYXXML_VTYPE_NAME) {
            VyxXMLName name;
            name.ReadFromXML(m_xmlClone, element);
            // The same encoding CreateChangeItemName uses for the new value, so the old and new
            // texts of an item have one form.
            VyxXMLChangeItem::EncodeXMLName(name, out);
        } else if (valueType == VYXXML_VTYPE_STATEMENT) {
            VyxXMLStatement list;
            list.ReadFromXML(m_xmlClone, element);
            VyxXMLChangeItem::EncodeXMLStatement(list, out);
        } else {
            CString value;
            VyxXml::GetNodeText2(element, value);
            out = _bstr_t(value);
        }
        return 1;
    } catch (const _com_error&) {
        m_xmlClone.FlushLog();
        return 0;
    }
}

// Needs the clone that BeginModify opens, since the old value is read from it. The item is freed
// here when that reading fails.
VyxXMLChangeItem* VyxXMLFile::CreateChangeItem(const _bstr_t& code, const _bstr_t& node, const _bstr_t& attribute,
                                               int valueType)
{
    std::unique_ptr<VyxXMLChangeItem> item(new (std::nothrow) VyxXMLChangeItem);
    if (!item) {
        LogFailure(Vyx_LOG_ERROR, -401, FeyrunLibrary::GetString(IDS_FEYRUN_ALLOC_FAILED),
                   L"VyxXMLFile::CreateChangeItem", L"VyxXMLFile::CreateChangeItem", __LINE__);
        return nullptr;
    }
    item->Code = code;
    item->Node = node;
    item->Attribute = attribute;
    item->ValueType = valueType;
    if (!GetOldValue(node, attribute, valueType, item->OldValue))
        return nullptr;
    return item.release(); // the caller owns the item
}

VyxXMLChangeItem* VyxXMLFile::CreateChangeItem(const _bstr_t& code, const _bstr_t& node, const _bstr_t& attribute,
                                               int valueType, const _bstr_t& newValue)
{
    VyxXMLChangeItem* item = CreateChangeItem(code, node, attribute, valueType);
    if (item)
        item->NewValue = newValue;
    return item;
}

VyxXMLChangeItem* VyxXMLFile::CreateChangeItemName(const _bstr_t& code, const _bstr_t& node, const VyxXMLName& name)
{
    _bstr_t encoded;
    VyxXMLChangeItem::EncodeXMLName(name, encoded);
    // The empty attribute makes GetOldValue take its name branch.
    return CreateChangeItem(code, node, _bstr_t(L""), VYXXML_VTYPE_NAME, encoded);
}

VyxXMLChangeItem* VyxXMLFile::CreateChangeItemStatement(const _bstr_t& code, const _bstr_t& node,
                                                        const VyxXMLStatement& list)
{
    _bstr_t encoded;
    VyxXMLChangeItem::EncodeXMLStatement(list, encoded);
    return CreateChangeItem(code, node, _bstr_t(L""), VYXXML_VTYPE_STATEMENT, encoded);
}

int VyxXMLFile::AddChangeItem(VyxXMLChangeItem* item)
{
    if (!m_pModification || !item)
        return -1;
    // Ownership passes only with an index of 0 or more; on -1 the caller still has to free the
    // item.
    return m_pModification->AddChange(item);
}

namespace vyxxmlfilemodify {

// Frees an item that the modification refuses, so the AddChangeItem variants which create their
// own items leave nothing behind. A null item, from a failed creation, gives -1.
int AddMade(VyxXMLFile& file, VyxXMLChangeItem* item)
{
    std::unique_ptr<VyxXMLChangeItem> made(item);
    if (!made)
        return -1;
    const int index = file.AddChangeItem(made.get());
    if (index >= 0)
        (void)made.release(); // the modification holds it now
    return index;
}

}  // namespace vyxxmlfilemodify

int VyxXMLFile::AddChangeItem(const _bstr_t& code, const _bstr_t& node, const _bstr_t& attribute, int valueType,
                              const _bstr_t& newValue)
{
    return vyxxmlfilemodify::AddMade(*this, CreateChangeItem(code, node, attribute, valueType, newValue));
}

int VyxXMLFile::AddChangeItemName(const _bstr_t& code, const _bstr_t& node, const VyxXMLName& name)
{
    return vyxxmlfilemodify::AddMade(*this, CreateChangeItemName(code, node, name));
}

int VyxXMLFile::AddChangeItemStatement(const _bstr_t& code, const _bstr_t& node, const VyxXMLStatement& list)
{
    return vyxxmlfilemodify::AddMade(*this, CreateChangeItemStatement(code, node, list));
}

// Moves the pending modification into the history and writes the list into the document's DOM, not
// to disc. The position stays: with two changes shown at 1, the count becomes 3 and the new change
// appears only after SetHistoryToLast.
int VyxXMLFile::CommitModify()
{
    if (!m_pModification)
        return 0;
    const COleDateTime now = COleDateTime::GetCurrentTime();
    // The stamp is the local time of the commit, not of BeginModify, and a repeated attempt renews
    // it.
    m_pModification->Date = _bstr_t(now.Format(L"%Y-%m-%d"));
    m_pModification->Time = _bstr_t(now.Format(L"%H:%M:%S"));
    IXMLDOMNodePtr section;
    if (m_xmlOrg.IsOpened()) {
        section = m_xmlOrg.GetNodeCount2(nullptr, L"TESSARIN_VYX/Modifications") > 0
                      ? m_xmlOrg.GetNode2(L"TESSARIN_VYX/Modifications", 0)
                      : m_xmlOrg.AddNode2(L"TESSARIN_VYX/Modifications", nullptr, 0);
    }
    if (!section) {
        // The modification stays pending: nothing of it is in the history.
        m_xmlOrg.SafeLogCopy(this);
        return 0;
    }
    m_History.Add(std::move(m_pModification));
    if (!m_History.WriteToXML(m_xmlOrg, section)) {
        // Taken back out of the history and made pending again, so the caller can retry or cancel.
        // The shorter list is then written over what the failed attempt may have left in the
        // section.
        m_pModification = m_History.DetachLast();
        m_History.WriteToXML(m_xmlOrg, section);
        m_xmlOrg.SafeLogCopy(this);
        return 0;
    }
    // Closed only on success; after a failure the clone stays open, so more items can still be
    // added.
    m_xmlClone.Close();
    return 1;
}

// Also called when nothing is pending, for instance on opening, closing and destruction.
void VyxXMLFile::CancelModify()
{
    m_xmlClone.Close();
    m_pModification.reset();
}
