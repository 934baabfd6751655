# `cmake --install` puts the viewer where desktops find it: the executable and
# its manual page, a desktop entry and AppStream metadata named by the application id, and the
# icon in the hicolor theme. Only the viewer installs anything; the tests,
# benchmarks and tools have no install rules.
include(GNUInstallDirs)
# Debian keeps manual pages and changelogs compressed with gzip -9n (no name
# or time stamp inside, so the file depends on its text alone).
function(viewer_gzip input output)
    configure_file(${input} ${output}.in COPYONLY)
    execute_process(COMMAND gzip -9n -c ${PROJECT_BINARY_DIR}/${output}.in
        OUTPUT_FILE ${PROJECT_BINARY_DIR}/${output} COMMAND_ERROR_IS_FATAL ANY)
endfunction()
install(TARGETS stencil-outlining RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
viewer_gzip(${PROJECT_SOURCE_DIR}/data/stencil-outlining.1 data/stencil-outlining.1.gz)
install(FILES ${PROJECT_BINARY_DIR}/data/stencil-outlining.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
configure_file(data/stencil-outlining.desktop.in data/${VIEWER_APP_ID}.desktop @ONLY)
configure_file(data/stencil-outlining.metainfo.xml.in data/${VIEWER_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/data/${VIEWER_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_BINARY_DIR}/data/${VIEWER_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
set(viewer_icon_dir ${PROJECT_SOURCE_DIR}/assets/Assets/Icons)
foreach(size 16 32 48 64 128 256)
    install(FILES ${viewer_icon_dir}/Icon${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME ${VIEWER_APP_ID}.png)
endforeach()
install(FILES ${viewer_icon_dir}/Icon.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${VIEWER_APP_ID}.svg)

# `cpack --preset package` (or the `package` target) makes the Debian package
# of this build. Its Depends line comes from the executable's shared libraries,
# plus what the viewer loads at run time, which dpkg-shlibdeps cannot see: the
# Mesa drivers behind libGL and, for Qt 6, the xcb platform plugin (Qt 5 keeps
# it in libqt5gui5, which the libraries already name).
set(VIEWER_PACKAGE_MAINTAINER "Stencil Outlining developers <maintainers@stenciloutlining.org>"
    CACHE STRING "Maintainer field of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME stencil-outlining)
set(CPACK_PACKAGE_VENDOR "Stencil Outlining developers")
set(CPACK_PACKAGE_CONTACT "${VIEWER_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "outlines the object you click in a small 3D scene")
set(CPACK_PACKAGE_DESCRIPTION "A small interactive 3D viewer on Qt and OpenGL 3.3. One window
shows a textured ground, a house and a spruce tree under one point light.
Clicking the house or the tree selects it: the selected object gets a flat
orange outline, drawn with the stencil buffer, and three lines of greeting
text in Latin, Cyrillic and Chinese script hang above it, drawn from
signed-distance-field fonts.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VIEWER_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(VIEWER_QT_MAJOR EQUAL 6)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1-mesa-dri, qt6-qpa-plugins")
else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1-mesa-dri")
endif()
# Labels of any script are drawn from the system's fonts: a sans-serif face
# for Latin, Greek, Cyrillic, Hebrew and Arabic, and one for Chinese and
# Japanese, where the user has not installed others.
# Qt's own translations speak for its parser and file dialog in the
# interface's other languages.
if(VIEWER_QT_MAJOR EQUAL 6)
    set(viewer_qt_translations qt6-translations-l10n)
else()
    set(viewer_qt_translations qttranslations5-l10n)
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "fonts-dejavu-core, fonts-droid-fallback | fonts-noto-cjk, ${viewer_qt_translations}")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Debian asks every package for a copyright file and a changelog in its
# documentation folder. They belong to the package, not to a plain install:
# their component is left out of `cmake --install` and packed beside the rest.
string(TIMESTAMP viewer_changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(data/changelog.in deb/changelog @ONLY)
viewer_gzip(${PROJECT_BINARY_DIR}/deb/changelog deb/changelog.gz)
# The licences of the faces that the atlases are rendered from. Open Sans's
# appends the whole Apache licence, which Debian keeps in common-licenses:
# the copyright file stops at the pointer to it.
file(READ ${PROJECT_SOURCE_DIR}/data/copyright.in copyright_text)
string(CONFIGURE "${copyright_text}" copyright_text @ONLY)
foreach(licence OpenSans DejaVuSansMono AR-PL-UMing)
    file(READ ${PROJECT_SOURCE_DIR}/assets/Assets/Fonts/${licence}-LICENSE.txt licence_text)
    set(pointer "common-licenses/Apache-2.0'.\n")
    string(FIND "${licence_text}" "${pointer}" pointer_at)
    if(pointer_at GREATER -1)
        string(LENGTH "${pointer}" pointer_length)
        math(EXPR pointer_end "${pointer_at} + ${pointer_length}")
        string(SUBSTRING "${licence_text}" 0 ${pointer_end} licence_text)
    endif()
    string(APPEND copyright_text "\n\n${licence_text}")
endforeach()
file(WRITE ${PROJECT_BINARY_DIR}/deb/copyright "${copyright_text}")
install(FILES ${PROJECT_BINARY_DIR}/deb/copyright ${PROJECT_BINARY_DIR}/deb/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME}
    COMPONENT debian EXCLUDE_FROM_ALL)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL Unspecified debian)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
include(CPack)
