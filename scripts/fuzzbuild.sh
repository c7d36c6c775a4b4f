# The fuzz build that scripts/fuzz and scripts/test share: every library and
# the harnesses of fuzz/ compiled with clang, libFuzzer and the sanitizers in
# build/fuzz. Source this file from the repository's root; ZARN_JOBS limits
# the parallel compile jobs (default: every CPU).

# Configures the fuzz build in the folder $1 with any further cmake options.
fuzz_configure() {
  cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARN_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${@:2}" > /dev/null
}

# Builds the harnesses' libFuzzer programs.
fuzz_build() {
  fuzz_configure build/fuzz
  cmake --build build/fuzz --parallel "${ZARN_JOBS:-$(nproc)}"
}

# Checks every source of the fuzz build with clang's front end, in
# build/fuzz-check: every warning and error clang has for the code shows at
# once, without writing objects, linking or libFuzzer's runtime.
fuzz_compile() {
  fuzz_configure build/fuzz-check -DZARN_SYNTAX_ONLY=ON
  local objects
  mapfile -t objects < <(ninja -C build/fuzz-check -t targets all | sed -n 's/^\(.*\.o\): .*/\1/p')
  ninja -C build/fuzz-check -j "${ZARN_JOBS:-$(nproc)}" "${objects[@]}"
}
