// ModelClasses: the run-time class records of every class the model stores,
// so that each one is linked and registered before a stream is read.
#pragma once

#include <span>

struct CRuntimeClass;

// Every stored class of the model; a class added to the model is added to the
// list in ModelClasses.cpp.
std::span<const CRuntimeClass* const> ModelClassRecords();
// Registers them all, once; cheap after the first call.
void RegisterModelClasses();
