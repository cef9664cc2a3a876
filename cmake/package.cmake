# The Debian package, built by `cpack -G DEB` (scripts/package). Its
# version is the project's; its dependencies come from dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${MIVO_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert TrueType fonts into BTRON font files")
set(CPACK_PACKAGE_DESCRIPTION "mivo reads the cmap and name tables of a TrueType or OpenType font and
writes BTRON font files: for every character of JIS X 0208 and JIS X 0201,
of GB2312 or of KS C 5601, the index of the font's glyph that draws it.
It also lists a font's offset table and its name and cmap tables.

mivo-btron takes fonts and collections to the files for BTRON in one
step, one folder per face. mivo-prep writes a copy of a font, or of a
member of a font collection, that mivo converts, with the same glyphs.
mivo-sheet draws a BTRON font file as a picture of its character set,
rendered from its font.")
include(CPack)
