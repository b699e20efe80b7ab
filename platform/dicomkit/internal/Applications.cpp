/*
 * Keeps a process-wide table of local applications keyed by id, each with a trimmed title and its
 * attribute callbacks. Callers register a title to get an id, then use that id to attach or drop
 * callbacks and to fetch the application. Each operation on the table takes the one mutex for its
 * whole length, and lookups hand out copies, so no reference into the map leaves the lock.
 */
#include "dicomkit/internal/Applications.h"

#include <algorithm>
#include <cstring>

namespace dicomkit {

namespace {

// Strips blanks at both ends only; inner ones stay. For " STORE " the first non-blank is at 1 and
// the last at 5, so 5 characters are kept. An all-blank title gives an empty string, which
// registerTitle refuses.
std::string trimmedTitle(const char* title)
{
    std::string text(title);
    const auto begin = text.find_first_not_of(' ');
    if (begin == std::string::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

} // namespace

bool sameAttribute(const AttributeCallback& a, const AttributeCallback& b)
{
    if (a.isPrivate != b.isPrivate)
        return false;
    if (!a.isPrivate)
        return a.tag == b.tag;
    // A private attribute is compared by creator, group and element byte, not by full tag, because
    // the block its creator occupies can differ from object to object.
    return a.creator == b.creator && a.group == b.group && a.elementByte == b.elementByte;
}

Applications& Applications::instance()
{
    // Never destroyed: objects of other libraries may still free their ids while the
    // process ends, after function-local statics are gone.
    static Applications* applications = new Applications;
    return *applications;
}

MC_STATUS Applications::registerTitle(const char* aeTitle, int& id)
{
    if (!aeTitle)
        return MC_NULL_POINTER_PARM;
    // An AE title is 1 to 16 bytes of the default repertoire, not only blanks, no backslash.
    const size_t length = std::strlen(aeTitle);
    // The length is checked before trimming, so surrounding blanks count towards the 16.
    if (length == 0 || length > 16)
        return MC_INVALID_APPLICATION_TITLE;
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(aeTitle[i]);
        if (c < 0x20 || c > 0x7E || c == '\\')
            return MC_INVALID_APPLICATION_TITLE;
    }
    const std::string title = trimmedTitle(aeTitle);
    if (title.empty())
        return MC_INVALID_APPLICATION_TITLE;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Titles are unique in the table. A repeated one still yields a usable id, that of the
    // existing entry, along with the distinct status.
    for (const auto& [existingId, application] : m_applications)
        if (application.aeTitle == title) {
            id = existingId;
            return MC_ALREADY_REGISTERED;
        }
    Application application;
    // The counter only moves forward, and neither release nor clear resets it, so a stale id does
    // not come to name a newer application.
    application.id = m_nextId++;
    application.aeTitle = title;
    id = application.id;
    m_applications.emplace(id, std::move(application));
    return MC_NORMAL_COMPLETION;
}

MC_STATUS Applications::release(int id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_applications.erase(id) ? MC_NORMAL_COMPLETION : MC_INVALID_APPLICATION_ID;
}

MC_STATUS Applications::find(int id, Application& application) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_applications.find(id);
    if (it == m_applications.end())
        return MC_INVALID_APPLICATION_ID;
    application = it->second;
    return MC_NORMAL_COMPLETION;
}

MC_STATUS Applications::setCallback(int id, const AttributeCallback& callback)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_applications.find(id);
    if (it == m_applications.end())
        return MC_INVALID_APPLICATION_ID;
    auto& callbacks = it->second.callbacks;
    // Replacing in place keeps at most one callback per attribute, which lets releaseCallback stop
    // at the first match.
    const auto existing = std::find_if(callbacks.begin(), callbacks.end(),
                                       [&](const AttributeCallback& c) { return sameAttribute(c, callback); });
    if (existing != callbacks.end())
        *existing = callback;
    else
        callbacks.push_back(callback);
    return MC_NORMAL_COMPLETION;
}

MC_STATUS Applications::releaseCallback(int id, const AttributeCallback& key)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_applications.find(id);
    if (it == m_applications.end())
        return MC_INVALID_APPLICATION_ID;
    auto& callbacks = it->second.callbacks;
    // Only the fields naming the attribute matter in the key; its functions and user data are not
    // compared.
    const auto existing = std::find_if(callbacks.begin(), callbacks.end(),
                                       [&](const AttributeCallback& c) { return sameAttribute(c, key); });
    if (existing == callbacks.end())
        return MC_NO_CALLBACK;
    callbacks.erase(existing);
    return MC_NORMAL_COMPLETION;
}

void Applications::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_applications.clear();
}

MC_STATUS Applications::findByTitle(const std::string& title, bool anyTitle, Application& application) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& [id, entry] : m_applications) {
        if (entry.aeTitle == title) {
            application = entry;
            return MC_NORMAL_COMPLETION;
        }
    }
    // The map is ordered by id, so the fallback is the lowest id still registered: with 1, 2 and 3
    // registered and 1 released, it is 2.
    if (anyTitle && !m_applications.empty()) {
        application = m_applications.begin()->second;
        return MC_NORMAL_COMPLETION;
    }
    return MC_INVALID_APPLICATION_TITLE;
}

} // namespace dicomkit
