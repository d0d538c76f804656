# Warnings and sanitizers for every target of the tree.
#
#   MURVO_WERROR    every warning fails the build (CI and the presets turn it on)
#   MURVO_SANITIZE  a list of sanitizers, e.g. "address;undefined" (the asan preset)

option(MURVO_WERROR "Treat compiler warnings as errors" OFF)
set(MURVO_SANITIZE "" CACHE STRING "Sanitizers to build with, e.g. address;undefined")

# Designated initializers leave the other fields at their defaults on purpose.
add_compile_options(-Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(MURVO_WERROR)
  add_compile_options(-Werror)
endif()

if(MURVO_SANITIZE)
  list(JOIN MURVO_SANITIZE "," sanitizers)
  # A sanitizer report ends the run, so that a test cannot pass over one.
  add_compile_options(-fsanitize=${sanitizers} -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=${sanitizers})
endif()
