// HostProcess: what the tests ask of the system they run on, in one place, with
// the answer each system has (a fifo and the peak memory are POSIX's only).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The peak resident memory of this process in megabytes; none where the system
// does not tell it through the C library.
std::optional<int64_t> PeakMegabytes();
// How many files this process holds open; none where the C library cannot tell
// (under Wine the count would be the Unix process's own).
std::optional<int> OpenDescriptorCount();
// Sets or removes an environment variable of this process.
void SetEnvironment(const char* name, const char* value);
void UnsetEnvironment(const char* name);
// Makes a fifo at the path; false where the system has none, or on failure.
bool MakeFifo(const std::string& path);
// Whether this system has fifos at all.
bool HasFifos();
// Makes a symbolic link; false where the system or the user cannot (Windows
// without the privilege, Wine), or on failure.
bool MakeSymlink(const std::string& target, const std::string& link);
