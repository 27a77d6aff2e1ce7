// CException: the base of the framework's exception kinds; thrown by value,
// caught by reference.
#pragma once

#include <exception>

class CException : public std::exception {
public:
    const char* what() const noexcept override;
};
