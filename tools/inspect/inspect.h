// One printer per kind of file; each returns false (with a reason printed to
// stderr) when the file does not load.
#pragma once

#include <string>

namespace inspect {

bool printModel(const std::string& path);
bool printMotion(const std::string& path);
bool printSound(const std::string& path);
bool printImage(const std::string& path);

}  // namespace inspect
