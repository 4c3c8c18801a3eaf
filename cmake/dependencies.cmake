# The libraries beyond the standard library, found in one place:
#   durvo::archive     libarchive, which reads packed logs, with zlib,
#                      which unpacks gzip and compares its checksums
#   durvo::xlsxwriter  libxlsxwriter, which writes --xlsx workbooks
#   durvo::sqlite      SQLite, which writes --sqlite databases
# Each is an interface target that carries its compile definition
# (DURVO_HAVE_LIBARCHIVE, DURVO_HAVE_XLSXWRITER, DURVO_HAVE_SQLITE); a
# build without one of
# them says so where the feature is asked for. On Linux they are Debian's
# -dev packages. The Windows build takes them from DURVO_WINDOWS_DEPS, the
# prefix tools/build_windows_deps.sh fills from Debian's source packages.

add_library(durvo_archive INTERFACE)
add_library(durvo::archive ALIAS durvo_archive)
add_library(durvo_xlsxwriter INTERFACE)
add_library(durvo::xlsxwriter ALIAS durvo_xlsxwriter)
add_library(durvo_sqlite INTERFACE)
add_library(durvo::sqlite ALIAS durvo_sqlite)

if(WIN32)
  set(DURVO_WINDOWS_DEPS "" CACHE PATH
      "Prefix of the static Windows libraries (tools/build_windows_deps.sh)")
  set(_durvo_archive_from "DURVO_WINDOWS_DEPS, tools/build_windows_deps.sh")
  set(_durvo_xlsx_from "${_durvo_archive_from}")
  # Not among the Windows build's libraries yet: its --sqlite is refused.
  set(_durvo_sqlite_from "not in the Windows build")
  if(DURVO_WINDOWS_DEPS)
    # durvo_windows_library(NAME HEADER DEFINITIONS NEEDS): lib<NAME>.a of
    # the prefix, with the definitions its header needs for a static link
    # and the libraries it needs itself, which CMake then puts after it on
    # the link line. A prefix given is one that must hold them all.
    function(durvo_windows_library name header definitions needs)
      unset(_library)
      unset(_include)
      find_library(_library NAMES lib${name}.a
                   PATHS ${DURVO_WINDOWS_DEPS}/lib NO_DEFAULT_PATH NO_CACHE)
      find_path(_include ${header}
                PATHS ${DURVO_WINDOWS_DEPS}/include NO_DEFAULT_PATH NO_CACHE)
      if(NOT _library OR NOT _include)
        message(FATAL_ERROR "durvo2: ${DURVO_WINDOWS_DEPS} holds no "
                "lib${name}.a and ${header} (tools/build_windows_deps.sh "
                "builds them there)")
      endif()
      add_library(durvo_windows_${name} STATIC IMPORTED)
      set_target_properties(durvo_windows_${name} PROPERTIES
        IMPORTED_LOCATION ${_library}
        INTERFACE_INCLUDE_DIRECTORIES ${_include}
        INTERFACE_COMPILE_DEFINITIONS "${definitions}"
        INTERFACE_LINK_LIBRARIES "${needs}")
    endfunction()
    durvo_windows_library(z zlib.h "" "")
    durvo_windows_library(bz2 bzlib.h "" "")
    durvo_windows_library(lzma lzma.h LZMA_API_STATIC "")
    # advapi32: the CryptoAPI, through which libarchive hashes.
    durvo_windows_library(archive archive.h LIBARCHIVE_STATIC
      "durvo_windows_bz2;durvo_windows_lzma;durvo_windows_z;advapi32")
    durvo_windows_library(xlsxwriter xlsxwriter.h "" durvo_windows_z)
    target_compile_definitions(durvo_archive INTERFACE DURVO_HAVE_LIBARCHIVE)
    target_link_libraries(durvo_archive INTERFACE durvo_windows_archive
                                                  durvo_windows_z)
    # zlib checks what libxlsxwriter packed, as on Linux.
    target_compile_definitions(durvo_xlsxwriter INTERFACE DURVO_HAVE_XLSXWRITER)
    target_link_libraries(durvo_xlsxwriter INTERFACE durvo_windows_xlsxwriter
                                                     durvo_windows_z)
  endif()
else()
  set(_durvo_archive_from "Debian: libarchive-dev, zlib1g-dev")
  set(_durvo_xlsx_from "Debian: libxlsxwriter-dev")
  set(_durvo_sqlite_from "Debian: libsqlite3-dev")
  # zlib unpacks gzip files itself (src/platform/packed_file.cc), since
  # libarchive's gzip reader does not compare their checksums, and checks
  # what libxlsxwriter packed (src/platform/zip_check.cc).
  find_package(ZLIB QUIET)
  find_package(LibArchive QUIET)
  if(LibArchive_FOUND AND ZLIB_FOUND)
    target_compile_definitions(durvo_archive INTERFACE DURVO_HAVE_LIBARCHIVE)
    target_link_libraries(durvo_archive INTERFACE LibArchive::LibArchive
                                                  ZLIB::ZLIB)
  endif()
  find_package(PkgConfig QUIET)
  if(PkgConfig_FOUND)
    pkg_check_modules(XLSXWRITER QUIET IMPORTED_TARGET xlsxwriter)
  endif()
  if(XLSXWRITER_FOUND AND ZLIB_FOUND)
    target_compile_definitions(durvo_xlsxwriter INTERFACE DURVO_HAVE_XLSXWRITER)
    target_link_libraries(durvo_xlsxwriter INTERFACE PkgConfig::XLSXWRITER
                                                     ZLIB::ZLIB)
  endif()
  find_package(SQLite3 QUIET)
  if(SQLite3_FOUND)
    target_compile_definitions(durvo_sqlite INTERFACE DURVO_HAVE_SQLITE)
    target_link_libraries(durvo_sqlite INTERFACE SQLite::SQLite3)
  endif()
endif()

get_target_property(_durvo_archive_defs durvo_archive
                    INTERFACE_COMPILE_DEFINITIONS)
if(NOT _durvo_archive_defs)
  message(STATUS "durvo2: libarchive or zlib not found "
                 "(${_durvo_archive_from}); packed logs are refused")
endif()
get_target_property(_durvo_xlsx_defs durvo_xlsxwriter
                    INTERFACE_COMPILE_DEFINITIONS)
if(NOT _durvo_xlsx_defs)
  message(STATUS "durvo2: libxlsxwriter not found (${_durvo_xlsx_from}); "
                 "--xlsx is refused")
endif()
get_target_property(_durvo_sqlite_defs durvo_sqlite
                    INTERFACE_COMPILE_DEFINITIONS)
if(NOT _durvo_sqlite_defs)
  message(STATUS "durvo2: SQLite not found (${_durvo_sqlite_from}); "
                 "--sqlite is refused")
endif()
