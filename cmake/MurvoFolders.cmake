# murvo_export_folder(<target> <folder>)
#
# Makes <folder>'s headers reachable as "<folder>/Name.h" for <target> and,
# for a library, for whatever links it, and for nothing else: the target's only
# include root is ${CMAKE_BINARY_DIR}/include/<target>, holding
# <folder> -> ${CMAKE_SOURCE_DIR}/<folder>. A target that includes a folder's
# headers without linking its library therefore fails to compile.
#
# A subfolder that another target exports (platform/gdi inside platform) is left
# out of its parent's root: the parent's folder is then made of one link per
# header and subfolder, so "platform/gdi/..." is reachable only through
# murvo_gdi. The links are made once every folder's owner is known, at the end
# of configuring; the folder's own sources may still include their siblings
# relatively ("Screen.h").
#
# A new folder library declares itself with
#   add_library(murvo_x STATIC A.cpp B.cpp)
#   murvo_export_folder(murvo_x x)
#   target_link_libraries(murvo_x PUBLIC <what its headers include> PRIVATE <what only its sources use>)
function(murvo_export_folder target folder)
  if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${folder})
    message(FATAL_ERROR "murvo_export_folder(${target} ${folder}): no folder ${CMAKE_SOURCE_DIR}/${folder}")
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set(scope PRIVATE)
  else()
    set(scope PUBLIC)
  endif()
  target_include_directories(${target} ${scope} ${CMAKE_BINARY_DIR}/include/${target})

  set_property(GLOBAL APPEND PROPERTY MURVO_EXPORTED_FOLDERS "${target}=${folder}")
  get_property(scheduled GLOBAL PROPERTY MURVO_EXPORTS_SCHEDULED)
  if(NOT scheduled)
    set_property(GLOBAL PROPERTY MURVO_EXPORTS_SCHEDULED TRUE)
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _murvo_link_exported_folders)
  endif()
endfunction()

# Links <source> at <link>; where <source> holds a subfolder of <claimed>, the
# folder is rebuilt entry by entry and that subfolder is left out.
function(_murvo_link_folder source link claimed)
  set(inner "")
  foreach(folder IN LISTS claimed)
    string(FIND "${folder}" "${source}/" at)
    if(at EQUAL 0)
      list(APPEND inner ${folder})
    endif()
  endforeach()
  if(NOT inner)
    file(CREATE_LINK ${source} ${link} SYMBOLIC)
    return()
  endif()
  file(MAKE_DIRECTORY ${link})
  # Re-listed on every build, so that a header added later becomes reachable.
  file(GLOB entries CONFIGURE_DEPENDS LIST_DIRECTORIES true ${source}/*)
  foreach(entry IN LISTS entries)
    get_filename_component(name ${entry} NAME)
    if(entry IN_LIST inner OR name STREQUAL "CMakeLists.txt" OR name MATCHES "\\.cpp$")
      continue()
    endif()
    _murvo_link_folder(${entry} ${link}/${name} "${inner}")
  endforeach()
endfunction()

function(_murvo_link_exported_folders)
  get_property(exports GLOBAL PROPERTY MURVO_EXPORTED_FOLDERS)
  set(claimed "")
  foreach(export IN LISTS exports)
    string(REPLACE "=" ";" pair ${export})
    list(GET pair 1 folder)
    list(APPEND claimed ${CMAKE_SOURCE_DIR}/${folder})
  endforeach()
  foreach(export IN LISTS exports)
    string(REPLACE "=" ";" pair ${export})
    list(GET pair 0 target)
    list(GET pair 1 folder)
    set(root ${CMAKE_BINARY_DIR}/include/${target})
    # Only links live here (removing them leaves the sources alone); starting
    # afresh drops the links of files that were renamed or removed.
    file(REMOVE_RECURSE ${root})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    _murvo_link_folder(${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} "${claimed}")
  endforeach()
endfunction()
