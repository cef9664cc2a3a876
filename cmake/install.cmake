# What `cmake --install` puts beside the programs (each program's folder
# installs its own executable): the manual pages, compressed; the bash
# completions; the README and its Japanese version, the documents of doc/,
# the copyright file, the changelog and lintian's overrides for the package.
include(GNUInstallDirs)

set(MIVO_MAINTAINER "Seed 4ebefd82 maintainers <maintainers@users.noreply.c-seed-4ebefd82.example>")
set(MIVO_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${PROJECT_NAME})
set(MIVO_PACKAGING_DIR ${PROJECT_BINARY_DIR}/packaging)

# gzip -9n: no name and no time stamp, so the same page gives the same bytes.
function(mivo_gzip source target)
  add_custom_command(OUTPUT ${target}
    COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" gzip ${source} ${target}
    DEPENDS ${source} VERBATIM)
endfunction()

# Every page under man/, the companions' included.
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/man)
file(GLOB MIVO_MAN_PAGES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/man/*.1)
set(MIVO_COMPRESSED_DOCS)
foreach(page ${MIVO_MAN_PAGES})
  get_filename_component(page_name ${page} NAME)
  mivo_gzip(${page} ${PROJECT_BINARY_DIR}/man/${page_name}.gz)
  install(FILES ${PROJECT_BINARY_DIR}/man/${page_name}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  list(APPEND MIVO_COMPRESSED_DOCS ${PROJECT_BINARY_DIR}/man/${page_name}.gz)
endforeach()

# The changelog's newest entry carries the project version; its date is
# SOURCE_DATE_EPOCH when set (scripts/package sets it to the last commit's).
string(TIMESTAMP MIVO_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${MIVO_PACKAGING_DIR}/changelog @ONLY)
mivo_gzip(${MIVO_PACKAGING_DIR}/changelog ${MIVO_PACKAGING_DIR}/changelog.gz)
list(APPEND MIVO_COMPRESSED_DOCS ${MIVO_PACKAGING_DIR}/changelog.gz)
# Documents over 4 kB go compressed, as Debian's /usr/share/doc has them.
foreach(readme README.md README.ja.md)
  mivo_gzip(${PROJECT_SOURCE_DIR}/${readme} ${MIVO_PACKAGING_DIR}/${readme}.gz)
  list(APPEND MIVO_COMPRESSED_DOCS ${MIVO_PACKAGING_DIR}/${readme}.gz)
endforeach()
# The documents of doc/ that the README links to, beside it.
file(MAKE_DIRECTORY ${MIVO_PACKAGING_DIR}/doc)
file(GLOB MIVO_DOCUMENTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/doc/*.md)
foreach(document ${MIVO_DOCUMENTS})
  get_filename_component(document_name ${document} NAME)
  mivo_gzip(${document} ${MIVO_PACKAGING_DIR}/doc/${document_name}.gz)
  install(FILES ${MIVO_PACKAGING_DIR}/doc/${document_name}.gz DESTINATION ${MIVO_DOC_DIR})
  list(APPEND MIVO_COMPRESSED_DOCS ${MIVO_PACKAGING_DIR}/doc/${document_name}.gz)
endforeach()
add_custom_target(mivo_compressed_docs ALL DEPENDS ${MIVO_COMPRESSED_DOCS})
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${MIVO_PACKAGING_DIR}/copyright @ONLY)

install(FILES ${PROJECT_SOURCE_DIR}/completions/mivo ${PROJECT_SOURCE_DIR}/completions/mivo-prep
  ${PROJECT_SOURCE_DIR}/completions/mivo-sheet ${PROJECT_SOURCE_DIR}/completions/mivo-btron
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${MIVO_PACKAGING_DIR}/README.md.gz ${MIVO_PACKAGING_DIR}/README.ja.md.gz
  ${MIVO_PACKAGING_DIR}/copyright ${MIVO_PACKAGING_DIR}/changelog.gz
  DESTINATION ${MIVO_DOC_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ${PROJECT_NAME})
