// The zip handle functions: an archive behind a two-word handle, with the result
// of the last call kept for the caller that wants it later.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kel/ZipArchive.h"
#include "kel/ZipEntry.h"
#include "kel/ZipResult.h"
#include "platform/CString.h"

struct ZipHandle {
    enum : uint32_t { kindZip = 1 };
    uint32_t kind = kindZip;
    ZipArchive* archive = nullptr;
};

// A new handle in `handle` on success; null and the failing code otherwise
// (ZR_Flate when the handle cannot be made).
ZipOpenResult ZipHandleOpen(const CString& fileName, ZipHandle*& handle);
ZipOpenResult ZipHandleOpenMemory(const void* data, size_t size, ZipHandle*& handle);
ZipResult ZipHandleGetEntry(ZipHandle* handle, int index, ZipEntry& entry);
ZipResult ZipHandleExtract(ZipHandle* handle, int index, void* buffer, uint32_t size, int mode = ZM_Memory,
                           ZipExtractInfo* info = nullptr);
// Closes the archive and frees the handle: ZR_Ok; ZR_Args for null, ZR_NotHandle
// for a handle of another kind (which is left alone).
ZipResult ZipHandleClose(ZipHandle* handle);
// The result of the last call above on this thread: after an open, of either family.
ZipOpenResult ZipLastResult();
