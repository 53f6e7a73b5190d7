# Sourced by the build scripts: cmake_flags DIR prints the configure flags that make DIR build
# faster where the tools are there, one a line. Ninja for a new build folder (an existing one
# keeps the generator it was made with); ccache when installed, never required.
cmake_flags() {
  local dir=$1
  if [ ! -f "$dir/CMakeCache.txt" ] && command -v ninja >/dev/null; then
    printf '%s\n' -G Ninja
  fi
  if command -v ccache >/dev/null; then
    printf '%s\n' -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
  fi
}
