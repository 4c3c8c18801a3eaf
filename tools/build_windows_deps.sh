#!/usr/bin/env bash
# Builds the static libraries the Windows build links into PREFIX
# (include/, lib/, VERSIONS): libarchive with zlib, bzip2 and liblzma, which
# reads packed logs, and libxlsxwriter, which writes workbooks. Each comes
# from Debian's source package and is cross-compiled with mingw-w64.
#
# Why it is built so:
# - Debian's source packages (apt-get source, Debian's patches applied):
#   Debian ships none of these for mingw-w64 but zlib, and its sources carry
#   its security fixes, the same as the Linux build's libraries.
# - The deb-src entries go into a file of their own, for exactly the suites
#   that have none yet: the package lists stay as they are, and apt warns
#   on an entry given twice. The security suite counts: its sources hold
#   libarchive's latest fixes.
# - zlib from its source too, not libz-mingw-w64-dev: that package puts an
#   import library beside the static one, and here every library is built
#   against the one zlib the prefix holds.
# - Static only, -O2 as Debian builds them, without the stack protector
#   and fortify of Debian's flags: durvo2.exe is linked statically to run
#   without DLLs, and those two need mingw-w64's libssp linked in as well.
# - CMake searches the prefix alone (its toolchain's root path): a library
#   lying in the mingw-w64 root would be taken in unseen, and the static
#   link would then need it too.
# - libarchive with zlib, bzip2 and liblzma only: gzip, bzip2, xz, zip,
#   LHA, tar and 7z need no more. No crypto (the tool gives no passphrase,
#   so an encrypted member is refused either way), no OpenSSL, libxml2,
#   expat, zstd, lz4, iconv, ACL, extended attributes or regex; no bsdtar,
#   bsdcpio, bsdcat or tests: nothing linked or built that is never called.
#   Only its static library is built: its CMake makes the DLL as well.
#   LZMA_API_STATIC is given by hand, since libarchive's own check compiles
#   the same test with and without it and cannot tell; its ZLIB_WINAPI
#   check must run a program, which a cross-build cannot (and CMake 3.25
#   crashes on it), so it is answered: zlib here uses the C convention.
# - liblzma without threads: libarchive decodes xz with the single-thread
#   decoder, and threads would bring in winpthreads for nothing.
# - libxlsxwriter as Debian configures it, but static, with its bundled
#   minizip (Debian links the system minizip, which has no mingw-w64 build)
#   and its bundled MD5 (Debian's comes from OpenSSL); no tests, no
#   examples.
# - Built in PREFIX.work and moved into place at the end, with a stamp of
#   this script and the compiler: a failed build leaves no prefix that
#   passes as whole, and a second run with both unchanged builds nothing.
# - Quiet: the build's output goes to PREFIX.work/build.log, kept with its
#   tail shown when a step fails. Nothing reads standard input.
#
# usage: tools/build_windows_deps.sh PREFIX
set -euo pipefail

if [ $# -ne 1 ] || [ -z "$1" ]; then
  echo "usage: tools/build_windows_deps.sh PREFIX" >&2
  exit 2
fi
exec </dev/null
script=$(realpath "${BASH_SOURCE[0]}")
tools=$(dirname "$script")
prefix=$(realpath -m "$1")
work=$prefix.work
log=$work/build.log
stage=$work/prefix
host=x86_64-w64-mingw32
cc=$host-gcc-posix
jobs=$(nproc 2>/dev/null || echo 2)
packages=(zlib bzip2 xz-utils libarchive libxlsxwriter)
debian_sources=/etc/apt/sources.list.d/debian.sources
own_sources=/etc/apt/sources.list.d/durvo2-deb-src.sources

# Messages go to the standard error the script was given, also from inside
# run, whose output goes to the log.
exec 3>&2
say() { echo "durvo2: $*" >&3; }

if ! command -v "$cc" >/dev/null 2>&1; then
  say "$cc not found (Debian: g++-mingw-w64-x86-64); the Windows libraries are not built"
  exit 1
fi
stamp=$({ sha256sum <"$script"; "$cc" --version | head -n 1; } | sha256sum |
  cut -d ' ' -f 1)
if [ "$(cat "$prefix/.stamp" 2>/dev/null)" = "$stamp" ]; then
  exit 0
fi
# A prefix and its scratch directory are replaced only where this script
# made them (its stamp, its log).
for dir in "$prefix:.stamp" "$work:build.log"; do
  mark=${dir##*:}
  dir=${dir%:*}
  if [ -e "$dir" ] && [ ! -e "$dir/$mark" ] &&
     [ -n "$(ls -A "$dir" 2>/dev/null || echo x)" ]; then
    say "$dir exists and was not made by tools/build_windows_deps.sh; it is left as it is"
    exit 1
  fi
done

step="preparing $work"
finish() {
  local status=$?
  [ "$status" -eq 0 ] && return
  say "building the Windows libraries failed at: $step"
  if [ -s "$log" ]; then
    say "the end of $log:"
    tail -n 40 "$log" >&2
  fi
  # Only the log is kept: the sources and objects are rebuilt next time.
  find "$work" -mindepth 1 -maxdepth 1 ! -name build.log \
    -exec rm -rf {} + 2>/dev/null || true
}
trap finish EXIT

rm -rf "$work"
mkdir -p "$work/src" "$stage"
: >"$log"
say "building libarchive and libxlsxwriter for Windows from Debian's sources into $prefix (log: $log)"

# run STEP COMMAND...: the command's output to the log; run_in DIR STEP
# COMMAND... runs it in DIR.
run() {
  step=$1
  shift
  echo "=== $step: $*" >>"$log"
  "$@" >>"$log" 2>&1
}
run_in() {
  local dir=$1
  step=$2
  shift 2
  echo "=== $step (in $dir): $*" >>"$log"
  (cd "$dir" && "$@") >>"$log" 2>&1
}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    sudo -n "$@"
  else
    return 1
  fi
}

# The deb-src stanzas that the deb entries of debian.sources lack: one for
# each URI and set of components missing, with the entry's other fields
# (Signed-By among them) as they are. "covered" lists "URI SUITE COMPONENT"
# of the deb-src entries apt has already, read or not: without
# --no-release-info apt names only those whose lists it has read.
missing_deb_src() {
  local covered
  # shellcheck disable=SC2016 # apt's fields, not the shell's
  covered=$(apt-get indextargets --no-release-info \
    --format '$(TARGET_OF) $(REPO_URI) $(RELEASE) $(COMPONENT)' |
    awk '$1 == "deb-src" { sub(/\/+$/, "", $2); print $2, $3, $4 }')
  awk -v covered="$covered" '
    BEGIN {
      n = split(covered, lines, "\n")
      for (i = 1; i <= n; i++) have[lines[i]] = 1
    }
    function flush(  i, j, k, g, nu, ns, nc, ng, uri, key, missing) {
      if (types ~ /(^|[ \t])deb([ \t]|$)/ && tolower(enabled) != "no") {
        nu = split(uris, u); ns = split(suites, s); nc = split(components, c)
        for (i = 1; i <= nu; i++) {
          uri = u[i]
          sub(/\/+$/, "", uri)
          ng = 0
          split("", group); split("", order)
          for (j = 1; j <= ns; j++) {
            missing = ""
            for (k = 1; k <= nc; k++) {
              key = uri " " s[j] " " c[k]
              if (!(key in have)) { missing = missing " " c[k]; have[key] = 1 }
            }
            if (missing == "") continue
            if (!(missing in group)) order[++ng] = missing
            group[missing] = group[missing] " " s[j]
          }
          for (g = 1; g <= ng; g++) {
            printf "%sTypes: deb-src\nURIs: %s\nSuites:%s\nComponents:%s\n%s",
                   (written++ ? "\n" : ""), u[i], group[order[g]], order[g], rest
          }
        }
      }
      types = uris = suites = components = enabled = rest = ""
      keep = 0
    }
    /^#/ { next }
    /^[ \t]*$/ { flush(); next }
    /^[ \t]/ { if (keep) rest = rest $0 "\n"; next }
    {
      colon = index($0, ":")
      field = tolower(substr($0, 1, colon - 1))
      value = substr($0, colon + 1)
      sub(/^[ \t]+/, "", value); sub(/[ \t]+$/, "", value)
      keep = 0
      if (field == "types") types = value
      else if (field == "uris") uris = value
      else if (field == "suites") suites = value
      else if (field == "components") components = value
      else if (field == "enabled") enabled = value
      else if (field != "architectures") { rest = rest $0 "\n"; keep = 1 }
    }
    END { flush() }
  ' "$debian_sources"
}

# Adds the missing deb-src entries; says whether the package lists must be
# read again.
lists_changed=0
add_deb_src() {
  [ -r "$debian_sources" ] || return 0
  local missing
  missing=$(missing_deb_src)
  [ -n "$missing" ] || return 0
  echo "=== adding to $own_sources:" >>"$log"
  echo "$missing" >>"$log"
  if {
    if [ -s "$own_sources" ]; then
      echo
    else
      echo "# Debian's source packages, for durvo2's tools/build_windows_deps.sh."
    fi
    echo "$missing"
  } | as_root tee -a "$own_sources" >/dev/null 2>>"$log"; then
    lists_changed=1
  else
    say "no deb-src entry could be added to $own_sources (it takes root)"
  fi
}

# The versions of a source package that apt knows, newest first.
versions_of() {
  local version sorted=() i
  while read -r version; do
    i=${#sorted[@]}
    while [ "$i" -gt 0 ] &&
          dpkg --compare-versions "$version" gt "${sorted[i - 1]}"; do
      sorted[i]=${sorted[i - 1]}
      i=$((i - 1))
    done
    sorted[i]=$version
  done < <(apt-cache showsrc --only-source "$1" 2>/dev/null |
             sed -n 's/^Version: //p' | sort -u)
  [ ${#sorted[@]} -eq 0 ] || printf '%s\n' "${sorted[@]}"
}

# The newest version of each package that can be fetched: a mirror may lag
# behind its index for a while. An older one taken is said.
fetch_sources() {
  local package version newest
  for package in "${packages[@]}"; do
    newest=
    for version in $(versions_of "$package"); do
      [ -n "$newest" ] || newest=$version
      rm -rf "${work:?}/src/$package"
      mkdir "$work/src/$package"
      if (cd "$work/src/$package" &&
          apt-get source -q --only-source "$package=$version"); then
        [ "$version" = "$newest" ] ||
          say "$package $newest cannot be fetched; $version is built instead"
        continue 2
      fi
    done
    echo "no source of $package could be fetched" >&2
    return 1
  done
}

# The unpacked tree of a source package, and its Debian version.
tree_of() {
  find "$work/src/$1" -mindepth 1 -maxdepth 1 -type d | head -n 1
}
version_of() {
  sed -n 's/^Version: //p' "$work/src/$1"/*.dsc | head -n 1
}

step="installing dpkg-dev"
"$tools/install_packages.sh" dpkg-dev >>"$log" 2>&1
command -v dpkg-source >/dev/null 2>&1 || {
  echo "dpkg-source not found (Debian: dpkg-dev)" >>"$log"
  exit 1
}
for tool in cmake make; do
  step="looking for $tool"
  command -v "$tool" >/dev/null 2>&1 || {
    echo "$tool not found" >>"$log"
    exit 1
  }
done

step="adding deb-src entries"
add_deb_src
if [ "$lists_changed" -eq 1 ]; then
  run "reading the package lists" as_root apt-get update -q ||
    echo "(the update failed in part; the sources are tried all the same)" >>"$log"
fi
if ! run "fetching the source packages" fetch_sources; then
  # Lists cleaned away (as in many images) are read again once.
  run "reading the package lists" as_root apt-get update -q
  run "fetching the source packages" fetch_sources
fi

# CMake's search is kept to the prefix being built; nothing is run.
cat >"$work/toolchain.cmake" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $host-gcc-posix)
set(CMAKE_CXX_COMPILER $host-g++-posix)
set(CMAKE_RC_COMPILER $host-windres)
set(CMAKE_FIND_ROOT_PATH "$stage")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF
cmake_generator=()
if command -v ninja >/dev/null 2>&1; then cmake_generator=(-G Ninja); fi
cmake_configure() {  # cmake_configure SOURCE BUILD ARGS...
  local source=$1 build=$2
  shift 2
  cmake "${cmake_generator[@]}" -S "$source" -B "$build" \
    -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_INSTALL_PREFIX="$stage" -DBUILD_SHARED_LIBS=OFF "$@"
}

tree=$(tree_of zlib)
run_in "$tree" "configuring zlib" env CHOST=$host CC="$cc" CFLAGS=-O2 \
  ./configure --static --prefix="$stage"
run_in "$tree" "building zlib" make -j "$jobs" install

tree=$(tree_of bzip2)
run_in "$tree" "building bzip2" make -j "$jobs" libbz2.a CC="$cc" \
  AR=$host-ar RANLIB=$host-ranlib CFLAGS="-O2 -D_FILE_OFFSET_BITS=64"
cp "$tree/bzlib.h" "$stage/include/"
cp "$tree/libbz2.a" "$stage/lib/"

tree=$(tree_of xz-utils)
run_in "$tree" "configuring xz-utils" ./configure --host=$host CC="$cc" \
  CFLAGS=-O2 --prefix="$stage" --enable-static --disable-shared \
  --disable-threads --disable-xz --disable-xzdec --disable-lzmadec \
  --disable-lzmainfo --disable-lzma-links --disable-scripts --disable-doc \
  --disable-nls
run_in "$tree" "building xz-utils" make -j "$jobs"
run_in "$tree" "installing xz-utils" make install

tree=$(tree_of libarchive)
run "configuring libarchive" cmake_configure "$tree" "$work/build-libarchive" \
  -DCMAKE_C_FLAGS=-DLZMA_API_STATIC \
  -DZLIB_WINAPI_EXITCODE=1 -DZLIB_WINAPI_EXITCODE__TRYRUN_OUTPUT= \
  -DENABLE_ZLIB=ON -DENABLE_BZip2=ON -DENABLE_LZMA=ON \
  -DENABLE_CNG=OFF -DENABLE_OPENSSL=OFF -DENABLE_MBEDTLS=OFF \
  -DENABLE_NETTLE=OFF -DENABLE_LIBB2=OFF -DENABLE_LZ4=OFF -DENABLE_LZO=OFF \
  -DENABLE_ZSTD=OFF -DENABLE_LIBXML2=OFF -DENABLE_EXPAT=OFF \
  -DENABLE_PCREPOSIX=OFF -DPOSIX_REGEX_LIB=NONE -DENABLE_LIBGCC=OFF \
  -DENABLE_ICONV=OFF -DENABLE_ACL=OFF -DENABLE_XATTR=OFF \
  -DENABLE_TAR=OFF -DENABLE_CPIO=OFF -DENABLE_CAT=OFF -DENABLE_TEST=OFF \
  -DENABLE_INSTALL=OFF
run "building libarchive" cmake --build "$work/build-libarchive" \
  -j "$jobs" --target archive_static
cp "$tree/libarchive/archive.h" "$tree/libarchive/archive_entry.h" \
  "$stage/include/"
cp "$work/build-libarchive/libarchive/libarchive_static.a" \
  "$stage/lib/libarchive.a"

tree=$(tree_of libxlsxwriter)
run "configuring libxlsxwriter" cmake_configure "$tree" \
  "$work/build-libxlsxwriter" -DUSE_SYSTEM_MINIZIP=OFF \
  -DUSE_OPENSSL_MD5=OFF -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF
run "building libxlsxwriter" cmake --build "$work/build-libxlsxwriter" \
  -j "$jobs"
run "installing libxlsxwriter" cmake --install "$work/build-libxlsxwriter"

step="finishing $prefix"
# What names the scratch prefix (pkg-config and libtool files) or is no
# part of a build (manual pages) goes.
rm -rf "${stage:?}/share" "${stage:?}/bin" "${stage:?}/lib/pkgconfig"
rm -f "$stage"/lib/*.la
for file in lib/libz.a lib/libbz2.a lib/liblzma.a lib/libarchive.a \
            lib/libxlsxwriter.a include/zlib.h include/bzlib.h include/lzma.h \
            include/archive.h include/archive_entry.h include/xlsxwriter.h; do
  [ -f "$stage/$file" ] || {
    echo "$file is missing" >>"$log"
    exit 1
  }
done
for package in "${packages[@]}"; do
  echo "$package $(version_of "$package")"
done >"$stage/VERSIONS"
echo "$stamp" >"$stage/.stamp"
rm -rf "$prefix"
mv "$stage" "$prefix"
rm -rf "$work"
