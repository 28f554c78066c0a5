# The libraries the tool links, as one interface target: quorvane_library_stack.
#
# By default they are Debian's shared libraries. With QUORVANE_STATIC=ON every one of them is
# linked in from its Debian static archive (libxml2 with what its archive needs: ICU, zlib,
# liblzma), and libstdc++ and libgcc with -static-libstdc++ -static-libgcc; spdlog and fmt,
# which Debian ships without archives, are compiled in from their headers. Only the C library
# (libc, libm, the dynamic loader) stays shared, so the executable runs on the Debian release
# it was built on and on every newer one, copied on its own.
#
# Needs the packages found before this file is included: CLI11, spdlog, LibXml2, ZLIB, RE2
# (pkg-config) and CSV_LIBRARY.

option(QUORVANE_STATIC "Link the whole library stack statically; only the C library stays shared" OFF)

add_library(quorvane_library_stack INTERFACE)

if(NOT QUORVANE_STATIC)
  target_link_libraries(quorvane_library_stack INTERFACE
    CLI11::CLI11 spdlog::spdlog LibXml2::LibXml2 ZLIB::ZLIB PkgConfig::RE2 ${CSV_LIBRARY})
  return()
endif()

if(QUORVANE_SANITIZE)
  message(FATAL_ERROR "QUORVANE_STATIC and QUORVANE_SANITIZE cannot be combined: the sanitizers need their shared runtime")
endif()

# The archive of each library named by pkg-config's static link line, in its order; the
# parts of the C library stay shared.
function(quorvane_static_archives result)
  set(archives)
  foreach(name IN LISTS ARGN)
    if(name MATCHES "^(c|m|dl|pthread|rt)$")
      list(APPEND archives ${name})
    else()
      find_library(QUORVANE_ARCHIVE_${name} NAMES lib${name}.a REQUIRED)
      list(APPEND archives ${QUORVANE_ARCHIVE_${name}})
    endif()
  endforeach()
  set(${result} ${archives} PARENT_SCOPE)
endfunction()

find_package(Threads REQUIRED)
pkg_check_modules(QUORVANE_XML2 REQUIRED libxml-2.0)
quorvane_static_archives(QUORVANE_XML2_ARCHIVES ${QUORVANE_XML2_STATIC_LIBRARIES})
quorvane_static_archives(QUORVANE_RE2_ARCHIVES ${RE2_STATIC_LIBRARIES})
quorvane_static_archives(QUORVANE_OTHER_ARCHIVES z csv)

get_target_property(QUORVANE_SPDLOG_INCLUDES spdlog::spdlog INTERFACE_INCLUDE_DIRECTORIES)
target_include_directories(quorvane_library_stack SYSTEM INTERFACE
  ${QUORVANE_SPDLOG_INCLUDES} ${QUORVANE_XML2_INCLUDE_DIRS} ${RE2_INCLUDE_DIRS} ${ZLIB_INCLUDE_DIRS})
# spdlog in its header-only form, over fmt in its header-only form.
target_compile_definitions(quorvane_library_stack INTERFACE SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY=1)
target_link_libraries(quorvane_library_stack INTERFACE
  CLI11::CLI11 ${QUORVANE_XML2_ARCHIVES} ${QUORVANE_RE2_ARCHIVES} ${QUORVANE_OTHER_ARCHIVES} Threads::Threads)
target_link_options(quorvane_library_stack INTERFACE -static-libstdc++ -static-libgcc)
