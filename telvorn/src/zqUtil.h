// File sizes, environment lookups and the blank removal of header names.
#pragma once

#include <cstdint>
#include <string>

namespace telvorn {

// Size in bytes of the file; -1 when it is not found.
int64_t FileSize64(const std::string& Path);
// Size in whole KB (rounded down); 0 for an empty file, -1 when not found.
int32_t FileSizeKB(const std::string& Path);
// The environment variable's value; Default when it is empty or unset.
std::string GetEnvDef(const std::string& Name, const std::string& Default);
// Removes every blank from S.
void RemoveBlanks(std::string& S);

}  // namespace telvorn
