// ProgramRecord: what the recording program (tests/helpers/record_arguments)
// wrote: the working folder it ran in and the arguments after the record's own
// path. The program is not waited for, so a test polls for its file.
#pragma once

#include <string>
#include <vector>

struct ProgramRecord {
    std::string folder;
    std::vector<std::string> arguments;
};

// Waits (at most the seconds) for the record file to appear and reads it;
// false when it did not appear in time.
bool WaitForProgramRecord(const std::string& path, ProgramRecord* record, double seconds = 20);
