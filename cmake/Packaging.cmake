# A Debian package from the same install: cpack -G DEB in a build configured without the
# tests (see scripts/package.sh, which also hands Debian's hardening flags to the compiler).
set(CPACK_PACKAGE_NAME dorvane)
set(CPACK_PACKAGE_VENDOR "The Dorvane developers")
set(CPACK_PACKAGE_CONTACT "The Dorvane developers <developers@dorvane.io>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "privacy cleaner: browser traces, recent files, file shredding")
set(CPACK_PACKAGE_HOMEPAGE_URL "")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "chromium | firefox-esr, libglib2.0-bin, qt6-wayland")
# The synopsis is the summary above; CPack indents every line of this text itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Dorvane cleans the traces that using a computer leaves behind: the browsers'
cache, cookies (with a list of sites whose cookies are kept), typed and
visited addresses and saved form entries, the desktop's lists of recent
files, the trash, the clipboard, and every file that matches saved name
patterns.

It shreds chosen files, searches the drives for files by name, blocks
pop-up windows in the browser it starts, guards the browser's home page and
can be locked with a password. dorvane-cli runs the same clean, its preview,
the shredder and the search without a window.")
include(CPack)
