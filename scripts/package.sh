#!/bin/sh
# package.sh: builds the Debian package zyp_<version>_<arch>.deb in the top folder (Release,
# stripped, its dependencies found by dpkg-shlibdeps), in its own build folder, build-package,
# and checks it with lintian: an error fails.
set -e
cd "$(dirname "$0")/.."
scripts/deps.sh dpkg-dev fakeroot file lintian
# The hardening Debian builds with; the C++ run time stays linked in, as in every build.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
flags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DCMAKE_MODULE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DZYP_TESTS=OFF -DZYP_BENCH=OFF -DZYP_SANITIZE=OFF -DZYP_FUZZ=OFF -DZYP_SCALAR=OFF >/dev/null
cmake --build build-package -j"$(nproc)"
rm -rf build-package/package
(cd build-package && fakeroot cpack -G DEB >/dev/null)
deb="$(ls build-package/package/zyp_*.deb)"
rm -f zyp_*.deb
cp "$deb" .
deb="$(basename "$deb")"
echo "Built $deb"
lintian --fail-on error --tag-display-limit 0 --display-info "$deb"
