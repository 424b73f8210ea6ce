#pragma once
#include <string>

// Where a fresh folder is made: under the tests' scratch folder in the build, or under the
// system's scratch folder (/tmp), for a short path (a socket's has room for 108 bytes) or a
// folder another user must reach (the build may lie in root's closed home).
enum class ScratchPlace { Build, System };

// A new, empty folder of its own, named after `name` with a unique ending, so that test cases
// running side by side, or one after another in one program, never share one. "" when it
// cannot be made.
std::string freshFolder(const std::string& name, ScratchPlace place = ScratchPlace::Build);
