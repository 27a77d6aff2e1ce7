// The zip handle functions.
#include "kel/ZipHandle.h"

#include <new>

namespace {

// Per thread, so that packages loaded on two threads do not mix their results.
thread_local ZipOpenResult t_lastResult = ZR_Ok;

// Stores the code in this thread's last result and returns it in its own type, so a ZipResult
// still reaches the caller as one while the stored copy widens to ZipOpenResult.
template <class Result>
Result Keep(Result result) {
    t_lastResult = result;
    return result;
}

ZipArchive* ArchiveOf(ZipHandle* handle, ZipResult& result) {
    // Null is tested before the kind is read: a null handle gives ZR_Args, one of kind 2 gives
    // ZR_NotHandle.
    result = !handle ? ZR_Args : (handle->kind != ZipHandle::kindZip || !handle->archive) ? ZR_NotHandle : ZR_Ok;
    return result == ZR_Ok ? handle->archive : nullptr;
}

template <class OpenCall>
ZipOpenResult OpenHandle(ZipHandle*& handle, OpenCall open) {
    handle = nullptr;
    ZipHandle* made = new (std::nothrow) ZipHandle;
    if (made) made->archive = new (std::nothrow) ZipArchive;
    if (!made || !made->archive) {
        // Here the archive pointer is null whenever the handle exists, so only the handle needs
        // freeing; deleting null does nothing.
        delete made;
        return Keep(ZR_Flate);
    }
    const ZipOpenResult result = open(*made->archive);
    if (result != ZR_Ok) {
        // ZipHandle has no destructor, so its archive must be deleted separately.
        delete made->archive;
        delete made;
        return Keep(result);
    }
    handle = made;
    return Keep(ZR_Ok);
}

} // namespace

ZipOpenResult ZipHandleOpen(const CString& fileName, ZipHandle*& handle) {
    return OpenHandle(handle, [&](ZipArchive& archive) { return archive.Open(fileName); });
}

ZipOpenResult ZipHandleOpenMemory(const void* data, size_t size, ZipHandle*& handle) {
    return OpenHandle(handle, [&](ZipArchive& archive) { return archive.OpenMemory(data, size); });
}

ZipResult ZipHandleGetEntry(ZipHandle* handle, int index, ZipEntry& entry) {
    ZipResult result;
    ZipArchive* archive = ArchiveOf(handle, result);
    return Keep(archive ? archive->GetEntry(index, entry) : result);
}

ZipResult ZipHandleExtract(ZipHandle* handle, int index, void* buffer, uint32_t size, int mode, ZipExtractInfo* info) {
    // Reset before the handle check, so a refused call reports zeros and not an earlier call's
    // figures.
    if (info) *info = ZipExtractInfo();
    ZipResult result;
    ZipArchive* archive = ArchiveOf(handle, result);
    return Keep(archive ? archive->Extract(index, buffer, size, mode, info) : result);
}

ZipResult ZipHandleClose(ZipHandle* handle) {
    ZipResult result;
    ZipArchive* archive = ArchiveOf(handle, result);
    if (!archive) return Keep(result);
    archive->Close();
    delete archive;
    // The pointer came by value, so the caller's copy now dangles and must not be used again.
    delete handle;
    return Keep(ZR_Ok);
}

ZipOpenResult ZipLastResult() { return t_lastResult; }
