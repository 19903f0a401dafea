# Sourced by the build scripts: compile through ccache when it is installed,
# keyed on paths relative to the checkout, so that another clone of the same
# tree (CI's, a fresh test clone) reuses what this one compiled.
if command -v ccache > /dev/null 2>&1 && [ -z "${CMAKE_CXX_COMPILER_LAUNCHER:-}" ]; then
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"
  export CCACHE_NOHASHDIR=1
fi
