#pragma once
#include <string>

// A new, empty folder of its own under the tests' scratch folder, named after `name` with a
// unique ending, so that test cases running side by side never share one.
std::string freshFolder(const std::string& name);
