#include "httpform/HtmlFormParam.h"

#include "base/CodePage.h"

#include <climits>
#include <cstdio>
#include <new>
#include <sys/stat.h>

namespace html_form_param {

struct StdioFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace html_form_param

CHtmlFormParam::CHtmlFormParam() = default;

CHtmlFormParam::CHtmlFormParam(const CString& name, const CString& value)
{
    SetParam(name, value);
}

CHtmlFormParam::~CHtmlFormParam() = default;

BOOL CHtmlFormParam::SetParam(const CString& name, const CString& value)
{
    m_pData.reset();
    m_nSize = 0;
    m_bFile = FALSE;
    m_strContentType.Empty();
    m_strName = name;
    m_strValue = value;
    return TRUE;
}

BOOL CHtmlFormParam::SetFile(const CString& name, const CString& path, const CString& contentType)
{
    const std::string narrow = base::ToNarrow(path.GetString(), CP_UTF8);
    std::unique_ptr<std::FILE, html_form_param::StdioFileCloser> file(std::fopen(narrow.c_str(), "rb"));
    struct stat info {};
    if (!file || fstat(fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > INT_MAX)
        return FALSE;
    const auto size = static_cast<size_t>(info.st_size);
    std::unique_ptr<unsigned char[]> data(new (std::nothrow) unsigned char[size > 0 ? size : 1]);
    if (!data || (size > 0 && std::fread(data.get(), 1, size, file.get()) != size))
        return FALSE;
    m_pData = std::move(data);
    m_nSize = static_cast<int>(size);
    m_bFile = TRUE;
    m_strName = name;
    m_strValue = path;
    m_strContentType = contentType;
    return TRUE;
}
