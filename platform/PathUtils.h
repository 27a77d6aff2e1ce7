// Path helpers in place of the shell's path functions, and the confinement of
// package-relative file names to their folder with file names found without regard to case.
#pragma once

#include "platform/CString.h"

// Both '/' and '\' separate components in the texts these take.
inline bool IsPathSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

// True when the path names an existing folder (symbolic links followed).
bool PathIsDirectory(const CString& path);
// Joins with one '/' between the parts; leading separators of `more` are dropped.
// Nothing is canonicalised: confinement is PathResolveInRoot's job.
bool PathAppend(CString& path, const CString& more);
// The extension of the last component with its dot ("" when none); a space or a
// separator after the last dot means there is none.
CString PathFindExtension(const CString& path);
// The last component; a trailing separator is kept with it ("a/b/" gives "b/").
CString PathFindFileName(const CString& path);

// How a package-relative name resolves inside its root folder.
enum class PathResolve {
    found,      // every component exists; `resolved` is the path on disk
    missing,    // a component does not exist (or a middle one is not a folder)
    refused,    // absolute, a drive or root, ".." above the root, or leaves the root through a link
};

// Resolves `relative` inside `root`: the name as spelt when it exists, else each
// component matched exactly first, then without regard to ASCII case; '\' separates
// as '/' does. "." and empty components are skipped; ".." is allowed only while it
// stays inside. Where the name ends up once every symbolic link is followed must lie
// inside the root.
PathResolve PathResolveInRoot(const CString& root, const CString& relative, CString& resolved);
// The same for a file about to be written: missing folders on the way are created,
// a missing last component keeps its own spelling, and a folder there is `missing`.
// `found` means the path is ready to be created or replaced.
// With `asFolder` the last component is a folder, created when missing.
PathResolve PathResolveForWrite(const CString& root, const CString& relative, CString& resolved,
                                bool asFolder = false);

// The process's current folder ("" when it cannot be read).
CString PathCurrentDirectory();
