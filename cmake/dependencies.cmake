# The two libraries beyond the standard library, found in one place:
#   durvo::archive     libarchive, which reads packed logs
#   durvo::xlsxwriter  libxlsxwriter, which writes --xlsx workbooks
# Each is an interface target that carries its compile definition
# (DURVO_HAVE_LIBARCHIVE, DURVO_HAVE_XLSXWRITER); a build without one of
# them says so where the feature is asked for. On Linux they are Debian's
# -dev packages. The Windows build takes them from DURVO_WINDOWS_DEPS, the
# prefix tools/build_windows_deps.sh fills from Debian's source packages.

add_library(durvo_archive INTERFACE)
add_library(durvo::archive ALIAS durvo_archive)
add_library(durvo_xlsxwriter INTERFACE)
add_library(durvo::xlsxwriter ALIAS durvo_xlsxwriter)

if(WIN32)
  # Filled in by the Windows dependency build (static libraries and the
  # libraries they need themselves).
  set(DURVO_WINDOWS_DEPS "" CACHE PATH
      "Prefix of the static Windows libraries (tools/build_windows_deps.sh)")
else()
  find_package(LibArchive QUIET)
  if(LibArchive_FOUND)
    target_compile_definitions(durvo_archive INTERFACE DURVO_HAVE_LIBARCHIVE)
    target_link_libraries(durvo_archive INTERFACE LibArchive::LibArchive)
  endif()
  find_package(PkgConfig QUIET)
  if(PkgConfig_FOUND)
    pkg_check_modules(XLSXWRITER QUIET IMPORTED_TARGET xlsxwriter)
  endif()
  # zlib checks what libxlsxwriter packed (src/platform/zip_check.cc).
  find_package(ZLIB QUIET)
  if(XLSXWRITER_FOUND AND ZLIB_FOUND)
    target_compile_definitions(durvo_xlsxwriter INTERFACE DURVO_HAVE_XLSXWRITER)
    target_link_libraries(durvo_xlsxwriter INTERFACE PkgConfig::XLSXWRITER
                                                     ZLIB::ZLIB)
  endif()
endif()

get_target_property(_durvo_archive_defs durvo_archive
                    INTERFACE_COMPILE_DEFINITIONS)
if(NOT _durvo_archive_defs)
  message(STATUS "durvo2: libarchive not found (Debian: libarchive-dev); "
                 "packed logs are refused")
endif()
get_target_property(_durvo_xlsx_defs durvo_xlsxwriter
                    INTERFACE_COMPILE_DEFINITIONS)
if(NOT _durvo_xlsx_defs)
  message(STATUS "durvo2: libxlsxwriter not found (Debian: "
                 "libxlsxwriter-dev); --xlsx is refused")
endif()
