# The fuzz build that scripts/fuzz and scripts/test share: every library and
# the harnesses of fuzz/ compiled with clang, libFuzzer and the sanitizers in
# build/fuzz. Source this file from the repository's root; ZARN_JOBS limits
# the parallel compile jobs (default: every CPU).

fuzz_configure() {
  cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARN_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ > /dev/null
}

# Builds the harnesses' libFuzzer programs.
fuzz_build() {
  fuzz_configure
  cmake --build build/fuzz --parallel "${ZARN_JOBS:-$(nproc)}"
}

# Compiles every source of the fuzz build without linking anything: what
# clang refuses shows at once, without libFuzzer's runtime.
fuzz_compile() {
  fuzz_configure
  local objects
  mapfile -t objects < <(ninja -C build/fuzz -t targets all | sed -n 's/^\(.*\.o\): .*/\1/p')
  ninja -C build/fuzz -j "${ZARN_JOBS:-$(nproc)}" "${objects[@]}"
}
