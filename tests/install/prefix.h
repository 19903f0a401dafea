// The scratch prefix the install_into_prefix test installs into.
#pragma once

#include <string>

namespace installtest {

inline std::string installed(const std::string& relative) { return std::string(INSTALL_PREFIX) + "/" + relative; }
inline std::string program() { return installed("bin/dorvane"); }
inline const std::string APP_ID = DORVANE_APP_ID;

}  // namespace installtest
