// Readers of the model and motion formats, from memory (fuzzing, tests) or
// from files. Malformed input fails with a reason; nothing is trusted: every
// count is checked against the bytes left before anything is reserved.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/model/model_data.h"

namespace pf {

bool readMqo(const uint8_t* data, size_t size, ModelData& out, std::string& error);
bool readPmd(const uint8_t* data, size_t size, ModelData& out, std::string& error);
bool readVmd(const uint8_t* data, size_t size, MotionData& out, std::string& error);

// By extension (.mqo / .pmd, any case); sets `path` and the bounds.
bool readModelFile(const std::string& path, ModelData& out, std::string& error);
bool readMotionFile(const std::string& path, MotionData& out, std::string& error);

// Whole file into memory; false with a reason when it cannot be read. A
// relative path is read from the data folder (core/base/data_folder.h).
bool readWholeFile(const std::string& path, std::string& bytes, std::string& error);

// Recomputes ModelData::boundsMin/Max over the vertices of every triangle.
void computeBounds(ModelData& model);

bool hasExtension(const std::string& path, const char* dotExt);  // case-insensitive

}  // namespace pf
