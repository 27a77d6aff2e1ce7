// What the package tests share: the example packages and archives made from folders.
#pragma once

#include <string>

#include "tests/support/ZipTestWriter.h"

// A path under the repository's examples/kel* folders.
std::string ExamplePath(const std::string& relative);
// Every regular file under `folder`, in name order, as a deflated entry named
// by its path relative to the folder with '/'.
ZipTestWriter ZipOfFolder(const std::string& folder);
