#include "ui/ResourceModule.h"

#include "base/Module.h"
#include "ui/detail/GdiState.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <map>
#include <mutex>
#include <set>

using namespace ui::detail;

namespace {

struct Module {
    QString name;    // lower-case file name without folder and extension
    std::wstring fileName;  // the name it was registered under ("libplimsor.so")
    QString folder;  // folder on disk, or empty for built-in bitmaps
    std::map<UINT, ResourceBitmap> bitmaps;
    // Built-in bitmaps decoded once: themed controls load theirs on every draw. A bitmap is kept
    // from its second load: most are loaded once, into a bitmap their user keeps.
    std::map<UINT, QImage> decoded;
    std::set<UINT> loadedOnce;
    int loads = 0;
};

// The decoded built-in bitmaps of all modules together stay within this (the program's own
// are under 1 MB); a bitmap past it is decoded on every load, as before.
constexpr qsizetype kDecodedBudget = 8 << 20;

struct Modules {
    std::mutex mutex;
    std::vector<std::unique_ptr<Module>> list;  // index + 1 is the handle value
    HINSTANCE resource = nullptr;
    qsizetype decodedBytes = 0;
    std::vector<HINSTANCE> extensions;  // joined the search, oldest first
};

Modules& AllModules()
{
    static Modules m;
    return m;
}

HINSTANCE ModuleHandleOf(std::size_t index) { return reinterpret_cast<HINSTANCE>((index + 1) << 4); }

Module* FindModule(HINSTANCE h)
{
    const auto v = reinterpret_cast<std::uintptr_t>(h) >> 4;
    auto& list = AllModules().list;
    if (v >= 1 && v <= list.size()) return list[v - 1].get();
    // A loaded library's own handle finds the bitmaps registered under its file name, as a
    // module's instance handle names its resources on Windows.
    if (!h) return nullptr;
    for (const auto& m : list)
        if (!m->fileName.empty() && m->folder.isEmpty() && ::GetModuleHandleW(m->fileName.c_str()) == h)
            return m.get();
    return nullptr;
}

QString KeyOf(LPCWSTR name)
{
    if (!name) return {};
    const QFileInfo info(QString::fromWCharArray(name));
    return info.completeBaseName().toLower();
}

std::size_t FindOrAdd(const QString& key)
{
    auto& list = AllModules().list;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]->name == key && list[i]->folder.isEmpty()) return i;
    auto m = std::make_unique<Module>();
    m->name = key;
    list.push_back(std::move(m));
    return list.size() - 1;
}

// The built-in bitmap decoded to 32-bit pixels, kept from its second load while the budget
// allows; called with the modules' lock held.
QImage DecodedBuiltIn(Module& m, const ResourceBitmap& bitmap)
{
    if (auto it = m.decoded.find(bitmap.id); it != m.decoded.end()) return it->second;
    QImage img = QImage::fromData(bitmap.data, static_cast<int>(bitmap.size));
    if (img.isNull()) return img;
    img = img.convertToFormat(QImage::Format_RGB32);
    if (m.loadedOnce.insert(bitmap.id).second) return img;
    qsizetype& used = AllModules().decodedBytes;
    if (used + img.sizeInBytes() <= kDecodedBudget) {
        used += img.sizeInBytes();
        m.decoded.emplace(bitmap.id, img);
    }
    return img;
}

HBITMAP BitmapFromImage(const QImage& source, bool section = false)
{
    if (source.isNull()) return nullptr;
    const QImage img = source.convertToFormat(QImage::Format_RGB32);
    std::unique_ptr<BitmapObj> b = MakeBitmap(img.width(), img.height(), 32, section, section);
    if (!b) return nullptr;
    QImage view = b->View();
    for (int y = 0; y < img.height(); ++y)
        std::copy_n(img.constScanLine(y), img.width() * 4, view.scanLine(section ? img.height() - 1 - y : y));
    return static_cast<HBITMAP>(AddGdi(std::move(b)));
}

}  // namespace

HINSTANCE AfxRegisterResourceModule(LPCWSTR name, const ResourceBitmap* bitmaps, std::size_t count)
{
    std::lock_guard lock(AllModules().mutex);
    const std::size_t index = FindOrAdd(KeyOf(name));
    Module& m = *AllModules().list[index];
    if (m.fileName.empty() && name) m.fileName = QFileInfo(QString::fromWCharArray(name)).fileName().toStdWString();
    for (std::size_t i = 0; i < count; ++i) {
        m.bitmaps[bitmaps[i].id] = bitmaps[i];
        m.loadedOnce.erase(bitmaps[i].id);
        if (auto it = m.decoded.find(bitmaps[i].id); it != m.decoded.end()) {
            AllModules().decodedBytes -= it->second.sizeInBytes();
            m.decoded.erase(it);
        }
    }
    return ModuleHandleOf(index);
}

HINSTANCE AfxGetInstanceHandle()
{
    std::lock_guard lock(AllModules().mutex);
    return ModuleHandleOf(FindOrAdd(QString()));
}

HINSTANCE AfxLoadResourceModule(LPCWSTR fileName)
{
    if (!fileName || !*fileName) return nullptr;
    const QString path = QString::fromWCharArray(fileName);
    const QString key = KeyOf(fileName);
    std::lock_guard lock(AllModules().mutex);
    auto& list = AllModules().list;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]->name == key && list[i]->folder.isEmpty() && !list[i]->bitmaps.empty()) {
            ++list[i]->loads;
            return ModuleHandleOf(i);
        }
    QFileInfo info(path);
    // A module of data only is a folder named without the library extension ("Res/Name").
    if (!info.isDir() && info.suffix().compare(QLatin1String("dll"), Qt::CaseInsensitive) == 0)
        info = QFileInfo(info.path() + QLatin1Char('/') + info.completeBaseName());
    if (!info.isDir()) return nullptr;
    const QString folder = info.canonicalFilePath();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]->folder == folder) {
            ++list[i]->loads;
            return ModuleHandleOf(i);
        }
    auto m = std::make_unique<Module>();
    m->name = key;
    m->folder = folder;
    m->loads = 1;
    list.push_back(std::move(m));
    return ModuleHandleOf(list.size() - 1);
}

BOOL AfxFreeResourceModule(HINSTANCE module)
{
    std::lock_guard lock(AllModules().mutex);
    Module* m = FindModule(module);
    if (!m) return FALSE;
    if (m->loads > 0) --m->loads;
    return TRUE;
}

HINSTANCE AfxGetResourceHandle()
{
    HINSTANCE h;
    {
        std::lock_guard lock(AllModules().mutex);
        h = AllModules().resource;
    }
    return h ? h : AfxGetInstanceHandle();
}

void AfxSetResourceHandle(HINSTANCE module)
{
    std::lock_guard lock(AllModules().mutex);
    AllModules().resource = module;
}

HINSTANCE AfxFindResourceHandle(LPCWSTR name, LPCWSTR)
{
    HINSTANCE current = AfxGetResourceHandle();
    if (!IS_INTRESOURCE(name)) return current;
    std::lock_guard lock(AllModules().mutex);
    Module* m = FindModule(current);
    const UINT id = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name));
    if (m && (m->bitmaps.count(id) || !m->folder.isEmpty())) return current;
    for (HINSTANCE extension : AllModules().extensions) {
        const Module* e = FindModule(extension);
        if (e && e->bitmaps.count(id)) return extension;
    }
    return ModuleHandleOf(FindOrAdd(QString()));
}

HBITMAP LoadBitmapW(HINSTANCE module, LPCWSTR name)
{
    if (!IS_INTRESOURCE(name)) return nullptr;
    const UINT id = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name)) & 0xFFFF;
    QImage img;
    {
        std::lock_guard lock(AllModules().mutex);
        Module* m = FindModule(module);
        if (!m) return nullptr;
        if (auto it = m->bitmaps.find(id); it != m->bitmaps.end()) {
            img = DecodedBuiltIn(*m, it->second);
        } else if (!m->folder.isEmpty()) {
            const QDir dir(m->folder);
            for (const char* ext : {".png", ".bmp"}) {
                const QString file = dir.filePath(QString::number(id) + QLatin1String(ext));
                if (QFileInfo::exists(file) && img.load(file)) break;
            }
        }
    }
    return BitmapFromImage(img);
}

HANDLE LoadImageW(HINSTANCE module, LPCWSTR name, UINT type, int cx, int cy, UINT flags)
{
    if (type != IMAGE_BITMAP || !name || cx < 0 || cy < 0) return nullptr;
    if (!(flags & LR_LOADFROMFILE)) return cx == 0 && cy == 0 ? LoadBitmapW(module, name) : nullptr;
    QImage img;
    if (IS_INTRESOURCE(name) || !img.load(QString::fromWCharArray(name))) return nullptr;
    if (cx != 0 || cy != 0)
        img = img.scaled(cx != 0 ? cx : img.width(), cy != 0 ? cy : img.height(), Qt::IgnoreAspectRatio,
                         Qt::SmoothTransformation);
    return BitmapFromImage(img, (flags & LR_CREATEDIBSECTION) != 0);
}

namespace ui::detail {

QString ResourceModuleFolder(HINSTANCE module)
{
    std::lock_guard lock(AllModules().mutex);
    const Module* m = FindModule(module);
    return m ? m->folder : QString();
}

void JoinResourceSearch(HINSTANCE module)
{
    if (!module) return;
    std::lock_guard lock(AllModules().mutex);
    AllModules().extensions.push_back(module);
}

void LeaveResourceSearch(HINSTANCE module)
{
    std::lock_guard lock(AllModules().mutex);
    auto& list = AllModules().extensions;
    // The latest record of the module leaves: each record is one join.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (*it == module) {
            list.erase(std::next(it).base());
            return;
        }
}

}  // namespace ui::detail
