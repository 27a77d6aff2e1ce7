// The zip handle functions.
#include "kel/ZipHandle.h"

#include <new>

namespace {

// Per thread, so that packages loaded on two threads do not mix their results.
thread_local int t_lastResult = ZR_Ok;

// Records the code and hands it back, so a function can store and return its result in one
// expression.
int Keep(int result) { return t_lastResult = result; }

// Sets result in every case; a null return means it holds the code to report.
ZipArchive* ArchiveOf(ZipHandle* handle, int& result) {
    result = !handle ? ZR_Args : (handle->kind != ZipHandle::kindZip || !handle->archive) ? ZR_NotHandle : ZR_Ok;
    return result == ZR_Ok ? handle->archive : nullptr;
}

// Shares allocation and cleanup between both ways of opening. The caller's handle is set only
// after open succeeds, so a failure leaves it null.
template <class OpenCall>
int OpenHandle(ZipHandle*& handle, OpenCall open) {
    handle = nullptr;
    ZipHandle* made = new (std::nothrow) ZipHandle;
    if (made) made->archive = new (std::nothrow) ZipArchive;
    if (!made || !made->archive) {
        delete made;
        return Keep(ZR_Flate);
    }
    const int result = open(*made->archive);
    if (result != ZR_Ok) {
        // ZipHandle holds a plain pointer and does not free its archive, so both objects are
        // deleted here.
        delete made->archive;
        delete made;
        return Keep(result);
    }
    handle = made;
    return Keep(ZR_Ok);
}

} // namespace

int ZipHandleOpen(const CString& fileName, ZipHandle*& handle) {
    return OpenHandle(handle, [&](ZipArchive& archive) { return archive.Open(fileName); });
}

int ZipHandleOpenMemory(const void* data, size_t size, ZipHandle*& handle) {
    return OpenHandle(handle, [&](ZipArchive& archive) { return archive.OpenMemory(data, size); });
}

int ZipHandleGetEntry(ZipHandle* handle, int index, ZipEntry& entry) {
    int result;
    ZipArchive* archive = ArchiveOf(handle, result);
    return Keep(archive ? archive->GetEntry(index, entry) : result);
}

int ZipHandleExtract(ZipHandle* handle, int index, void* buffer, uint32_t size, int mode, ZipExtractInfo* info) {
    // Reset before the handle is checked, so that a refused call does not leave an earlier call's
    // figures in the report.
    if (info) *info = ZipExtractInfo();
    int result;
    ZipArchive* archive = ArchiveOf(handle, result);
    return Keep(archive ? archive->Extract(index, buffer, size, mode, info) : result);
}

int ZipHandleClose(ZipHandle* handle) {
    int result;
    ZipArchive* archive = ArchiveOf(handle, result);
    if (!archive) return Keep(result);
    archive->Close();
    // The archive goes first, while the handle that led to it still exists; afterwards the
    // caller's pointer is dangling and must not be used again.
    delete archive;
    delete handle;
    return Keep(ZR_Ok);
}

int ZipLastResult() { return t_lastResult; }
