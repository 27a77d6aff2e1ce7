// CKelControl: loading a package from a zip archive or a folder.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "kel/CKelControl.h"
#include "kel/TextBudget.h"
#include "kel/TextFile.h"
#include "kel/ZipArchive.h"
#include "platform/PathUtils.h"

namespace {

// Generation inserts these texts into the page: they are read at load time.
bool IsInsertedText(const CKelControlContent& content) {
    switch (content.m_type) {
    case kelContentCss:
    case kelContentJavascript:
    case kelContentText: return content.m_mode == kelModeDynamic;
    case kelContentHtml: return true;
    default: return false;
    }
}

// "Resources/<Mode>/<file>" inside the folder, every component found without
// regard to case; a name that would leave the package is missing.
bool ReadFolderText(const CString& folderPath, int mode, const CString& fileName, CString& text) {
    const CString folder = KelResourceModeFolder(mode);
    if (folder.IsEmpty() || !IsPackageFileName(fileName)) return false;
    CString path;
    const CString relative = u"Resources/" + folder + u'/' + fileName;
    return PathResolveInRoot(folderPath, relative, path) == PathResolve::found && ReadTextFile(path, text);
}

// One text generation inserts: the map it goes to (null for a mode without one)
// and, once read, its text.
struct InsertedText {
    const CKelControlContent* content;
    CKelControl::TextMap* texts;
    CString text;
    bool read = false;
};

} // namespace

template <class Reader>
bool CKelControl::ReadInsertedTexts(Reader read) {
    std::vector<InsertedText> list;
    for (const CKelControlOutput* output : m_outputs)
        for (const CKelControlContent* content : output->m_contents)
            if (IsInsertedText(*content)) list.push_back({content, TextsOfMode(content->m_mode), CString()});
    read(list);
    // Kept in content order up to the first that could not be read.
    for (InsertedText& item : list) {
        if (!item.read) return false;
        (*item.texts)[item.content->m_fileName] = std::move(item.text);
    }
    return true;
}

KelLoadResult CKelControl::LoadFromZip(const CString& archivePath, CString& message) {
    ZipArchive zip; // closed on every way out
    if (zip.Open(archivePath) != ZR_Ok) return kelArchiveNotOpened;
    m_kind = 1;

    // Entry names as stored ('\' read as '/'), compared without regard to case.
    std::map<CString, int, CStringNoCaseLess> entries;
    int descriptor = -1, movie = -1;
    ZipEntry entry;
    for (int i = 0; zip.GetEntry(i, entry) == ZR_Ok; ++i) {
        const CString extension = PathFindExtension(entry.m_name);
        if (extension.CompareNoCase(u".xml") == 0) {
            const bool config = entry.m_name.CompareNoCase(u"Config.xml") == 0;
            if (config) m_kind = 2;
            if (config || m_kind == 1) descriptor = i;
        } else if (extension.CompareNoCase(u".swf") == 0) {
            movie = i;
        }
        entries.insert_or_assign(std::move(entry.m_name), i); // the last of a name wins
    }
    if (descriptor < 0) return kelNoDescriptor;

    std::string bytes;
    // Whole and matching its CRC-32, or not at all.
    if (zip.ExtractWhole(descriptor, bytes, kMaxDescriptorBytes) != ZR_Ok) return kelNoDescriptor;
    const CString text = DecodeArchiveDescriptor(bytes);

    if (m_kind == 1) {
        if (movie < 0 || text.IsEmpty()) return kelFileMissing;
        m_zipFileName = PathFindFileName(archivePath);
        return ReadConfig(text) ? kelLoaded : kelDescriptorRejected;
    }
    if (!ReadConfig(text)) return kelDescriptorRejected;

    const auto entryName = [](int mode, const CString& fileName) {
        CString name = u"resources/" + KelResourceModeName(mode) + u'/' + fileName;
        name.Replace(u'\\', u'/');
        return name;
    };
    for (const CKelControlOutput* output : m_outputs) {
        for (const CKelControlContent* content : output->m_contents) {
            const CString name = entryName(content->m_mode, content->m_fileName);
            if (!IsPackageFileName(content->m_fileName) || !entries.count(name)) {
                message.Format(u"'%s' is missing", name.GetString());
                return kelFileMissing;
            }
        }
    }
    // The texts a folder package reads, read the same way here, in archive order so
    // that the directory walk only goes forward, and each entry once.
    const bool read = ReadInsertedTexts([&](std::vector<InsertedText>& list) {
        std::vector<std::pair<int, size_t>> order; // entry index, place in the list
        for (size_t k = 0; k < list.size(); ++k)
            if (list[k].texts)
                order.emplace_back(entries.find(entryName(list[k].content->m_mode, list[k].content->m_fileName))->second, k);
        std::sort(order.begin(), order.end());
        TextBudget budget;
        size_t failed = list.size(); // the first place that failed: nothing after it is kept
        for (size_t k = 0; k < order.size(); ++k) {
            if (order[k].second > failed) continue;
            InsertedText& item = list[order[k].second];
            if (k > 0 && order[k].first == order[k - 1].first) {
                const InsertedText& same = list[order[k - 1].second];
                item.read = same.read;
                if (item.read) item.text = same.text;
            } else {
                item.read = zip.ExtractWhole(order[k].first, bytes, kMaxResourceTextBytes) == ZR_Ok &&
                            DecodeTextFile(bytes, item.text);
            }
            if (item.read && !budget.Take(item.text)) {
                item.read = false;
                return;
            }
            if (!item.read) failed = std::min(failed, order[k].second);
        }
    });
    return read ? kelLoaded : kelResourceUnreadable;
}

KelLoadResult CKelControl::LoadFromFolder(const CString& folderPath) {
    CString path;
    CString text;
    if (PathResolveInRoot(folderPath, u"Config.xml", path) != PathResolve::found || !ReadTextFile(path, text))
        return kelFileMissing;
    if (!ReadConfig(text)) return kelDescriptorRejected;
    return LoadResourceTexts(folderPath) ? kelLoaded : kelResourceUnreadable;
}

bool CKelControl::LoadResourceTexts(const CString& folderPath) {
    return ReadInsertedTexts([&](std::vector<InsertedText>& list) {
        TextBudget budget;
        for (InsertedText& item : list) {
            item.read = item.texts && ReadFolderText(folderPath, item.content->m_mode, item.content->m_fileName, item.text) &&
                        budget.Take(item.text);
            if (!item.read) return; // nothing after it is kept
        }
    });
}

bool CKelControl::LoadResourceText(const CString& folderPath, int mode, const CString& fileName) {
    TextMap* texts = TextsOfMode(mode);
    CString text;
    if (!texts || !ReadFolderText(folderPath, mode, fileName, text)) return false;
    (*texts)[fileName] = std::move(text);
    return true;
}
