// InterviewClasses: the run-time class records of the classes the interview
// layer stores, so that each one is linked and registered before a stream is
// read.
#pragma once

#include <span>

struct CRuntimeClass;

// The interview's own stored classes. The response object of scripts has no
// class record of its own: it is stored as the model's response option, which
// the model's list holds.
std::span<const CRuntimeClass* const> InterviewClassRecords();
// Registers the model's classes and these, once; cheap after the first call.
void RegisterInterviewClasses();
