/*
 * Turns the exception in flight into a COM error: RaiseCurrentException rethrows it to sort it by
 * type, and Raise fills the caller's EXCEPINFO with the matching code and texts.
 */
#include "control/com/DispatchExceptions.h"

#include <exception>
#include <new>
#include <string_view>

#include "control/com/ComGuids.h"
#include "platform/CInvalidArgException.h"

namespace {

// The descriptions are ASCII: each byte is one unit. Under memory pressure the
// texts may stay null; the code still tells the cause.
HRESULT Raise(EXCEPINFO* exception, HRESULT code, std::string_view description) noexcept {
    if (exception) {
        *exception = EXCEPINFO{};
        exception->scode = code;
        exception->bstrSource = SysAllocString(reinterpret_cast<const OLECHAR*>(kControlProgId));
        // A null source reserves the length plus a terminator, which the loop below fills by
        // widening each byte.
        exception->bstrDescription = SysAllocStringLen(nullptr, static_cast<UINT>(description.size()));
        if (exception->bstrDescription)
            for (size_t i = 0; i < description.size(); ++i)
                exception->bstrDescription[i] = static_cast<OLECHAR>(static_cast<unsigned char>(description[i]));
    }
    return DISP_E_EXCEPTION;
}

} // namespace

HRESULT RaiseCurrentException(EXCEPINFO* exception) noexcept {
    try {
        // With no exception in flight, a bare throw ends in std::terminate. Handlers go from
        // specific to general: bad_alloc is a std::exception and would otherwise be reported as
        // E_FAIL.
        throw;
    } catch (const CInvalidArgException& e) {
        return Raise(exception, E_INVALIDARG, e.what());
    } catch (const std::bad_alloc&) {
        return Raise(exception, E_OUTOFMEMORY, "out of memory");
    } catch (const std::exception& e) {
        return Raise(exception, E_FAIL, e.what());
    } catch (...) {
        return Raise(exception, E_UNEXPECTED, "unexpected failure");
    }
}
