# Our own code builds warning-free; third-party headers come in as system headers.
add_library(hh_warnings INTERFACE)
target_compile_options(hh_warnings INTERFACE
  -Wall -Wextra -Werror
  # g++ 12 reports a false positive on string assignment at -O2.
  $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>
)

if(HH_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
