// Path helpers and the confinement of package-relative names to their folder.
#include "platform/PathUtils.h"

#include "platform/NativePath.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;
using NativeName = fs::path::string_type; // one component as the file system spells it

bool PathIsDirectory(const CString& path) {
    std::error_code ec;
    return !path.IsEmpty() && fs::is_directory(NativePath(path), ec);
}

// A '/' goes in only when both sides have something to join: "a" and "/b" give "a/b", "a" and "/"
// stay "a", and an empty path with "/b" gives "b". The result is true in every case.
bool PathAppend(CString& path, const CString& more) {
    int skip = 0;
    while (skip < more.GetLength() && IsPathSeparator(more[skip])) ++skip;
    if (!path.IsEmpty() && !IsPathSeparator(path[path.GetLength() - 1]) && skip < more.GetLength()) path += u'/';
    path += more.view().substr(static_cast<size_t>(skip));
    return true;
}

// One pass remembers the last dot and forgets it at a separator or a space, so "dir.d/name" has no
// extension and "x.tar.gz" gives ".gz".
CString PathFindExtension(const CString& path) {
    int dot = -1;
    for (int i = 0; i < path.GetLength(); ++i) {
        const char16_t c = path[i];
        if (c == u'.') dot = i;
        else if (IsPathSeparator(c) || c == u' ') dot = -1;
    }
    return dot < 0 ? CString() : path.Mid(dot);
}

CString PathFindFileName(const CString& path) {
    int start = 0;
    // The loop stops before the last character, so a trailing separator cannot start an empty
    // component. A colon counts as a boundary too: "C:name" gives "name".
    for (int i = 0; i + 1 < path.GetLength(); ++i)
        if (IsPathSeparator(path[i]) || path[i] == u':') start = i + 1;
    return path.Mid(start);
}

namespace {

// The components of a package-relative name after "." and ".." are applied;
// false when the name is refused.
bool SplitRelative(const CString& relative, std::vector<NativeName>& parts) {
    parts.clear();
    if (relative.IsEmpty() || IsPathSeparator(relative[0])) return false; // a root or a share
    const std::u16string_view text = relative.view();
    size_t start = 0;
    while (start <= text.size()) {
        size_t stop = start;
        while (stop < text.size() && !IsPathSeparator(text[stop])) ++stop;
        const std::u16string_view part = text.substr(start, stop - start);
        start = stop + 1;
        if (part.empty() || part == u".") continue;
        // A drive ("C:"), a stream name or a NUL has no place in a package name.
        if (part.find(u':') != part.npos || part.find(u'\0') != part.npos) return false;
        if (part == u"..") {
            if (parts.empty()) return false;
            parts.pop_back();
            continue;
        }
        parts.push_back(NativePath(CString(part)).native());
    }
    return !parts.empty();
}

bool SameNoCase(const NativeName& a, const NativeName& b) {
    using Unit = NativeName::value_type;
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        Unit x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = Unit(x + 32);
        if (y >= 'A' && y <= 'Z') y = Unit(y + 32);
        if (x != y) return false;
    }
    return true;
}

// The entry of `dir` spelt `name`: the exact spelling when it exists, else the
// first in byte order that matches without regard to ASCII case.
bool FindEntry(const fs::path& dir, const NativeName& name, fs::path& found) {
    std::error_code ec;
    fs::path exact = dir / name;
    if (fs::exists(fs::symlink_status(exact, ec))) {
        found = std::move(exact);
        return true;
    }
    NativeName best;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const NativeName entry = it->path().filename().native();
        if (SameNoCase(entry, name) && (best.empty() || entry < best)) best = entry;
    }
    if (best.empty()) return false;
    found = dir / best;
    return true;
}

// Compares whole components, not characters, so "/data/package" is not inside "/data/pack". Both
// paths must already be canonical, or links and ".." would defeat the comparison.
bool Inside(const fs::path& canonicalRoot, const fs::path& canonicalPath) {
    auto r = canonicalRoot.begin(), p = canonicalPath.begin();
    for (; r != canonicalRoot.end(); ++r, ++p) {
        if (r->empty()) continue; // the empty last element of a root that ends in '/'
        if (p == canonicalPath.end() || *r != *p) return false;
    }
    return true;
}

enum class ResolveFor { reading, file, folder };

PathResolve Resolve(const CString& root, const CString& relative, CString& resolved, ResolveFor purpose) {
    const bool forWrite = purpose != ResolveFor::reading;
    const bool lastIsFolder = purpose == ResolveFor::folder;
    resolved.Empty();
    std::vector<NativeName> parts;
    if (!SplitRelative(relative, parts)) return PathResolve::refused;
    std::error_code ec;
    const fs::path base = root.IsEmpty() ? fs::path(".") : NativePath(root);
    const fs::path canonicalRoot = fs::canonical(base, ec);
    if (ec || !fs::is_directory(canonicalRoot, ec)) return PathResolve::missing;

    if (!forWrite) {
        // Reading needs only where the name ends up: the spelling as given first.
        fs::path path = base;
        for (const NativeName& part : parts) path /= part;
        if (!fs::exists(path, ec)) {
            path = base;
            for (size_t i = 0; i < parts.size(); ++i) {
                fs::path next;
                if (!FindEntry(path, parts[i], next)) return PathResolve::missing;
                path = std::move(next);
                if (i + 1 < parts.size() && !fs::is_directory(path, ec)) return PathResolve::missing;
            }
        }
        const fs::path real = fs::canonical(path, ec);
        if (ec) return PathResolve::missing; // a dangling link
        if (!Inside(canonicalRoot, real)) return PathResolve::refused;
        resolved = FromNativePath(path);
        return PathResolve::found;
    }

    fs::path path = base;
    for (size_t i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        fs::path next;
        if (!FindEntry(path, parts[i], next)) {
            next = path / parts[i];
            if ((!last || lastIsFolder) && !fs::create_directory(next, ec) && ec) return PathResolve::missing;
        }
        path = std::move(next);
        // Checked at every step, so nothing is created through a link that leads out.
        const bool mustBeFolder = !last || lastIsFolder;
        const fs::path real = mustBeFolder ? fs::canonical(path, ec) : fs::weakly_canonical(path, ec);
        if (ec) return PathResolve::missing;
        if (!Inside(canonicalRoot, real)) return PathResolve::refused;
        if (mustBeFolder && !fs::is_directory(real, ec)) return PathResolve::missing;
        if (last && !lastIsFolder && fs::is_directory(real, ec)) return PathResolve::missing;
    }
    resolved = FromNativePath(path);
    return PathResolve::found;
}

} // namespace

PathResolve PathResolveInRoot(const CString& root, const CString& relative, CString& resolved) {
    return Resolve(root, relative, resolved, ResolveFor::reading);
}

PathResolve PathResolveForWrite(const CString& root, const CString& relative, CString& resolved, bool asFolder) {
    return Resolve(root, relative, resolved, asFolder ? ResolveFor::folder : ResolveFor::file);
}

CString PathCurrentDirectory() {
    std::error_code ec;
    const fs::path current = fs::current_path(ec);
    return ec ? CString() : FromNativePath(current);
}
