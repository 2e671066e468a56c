# The web page: the program as .js + .wasm, its assets as data packages, the page around them, all in
# ${CMAKE_BINARY_DIR}/site. The assets come from a desktop build (VZ_WEB_ASSETS): their generators are
# host programs.
set(VZ_WEB_ASSETS "" CACHE PATH "The asset folder of a desktop build")
if(NOT EXISTS "${VZ_WEB_ASSETS}/OriginVirizavo.db")
  message(FATAL_ERROR "VZ_WEB_ASSETS must name a desktop build's asset folder (make game)")
endif()
set(VZ_SITE ${CMAKE_BINARY_DIR}/site)
set(VZ_WEB_TOOLS ${CMAKE_SOURCE_DIR}/tools/web)

set_target_properties(virizavo PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${VZ_SITE})
target_link_options(virizavo PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=1048576 -sENVIRONMENT=web
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXIT_RUNTIME=0
  "-sEXPORTED_FUNCTIONS=['_main','_vz_page_dump_state','_free']"
  # SDL's audio asks for these from its inline JavaScript (a file: their names start with '$').
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${VZ_WEB_TOOLS}/site/library-functions.json
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','ccall','UTF8ToString','addRunDependency','removeRunDependency']"
  --pre-js ${VZ_WEB_TOOLS}/site/storage.js)
set_property(TARGET virizavo APPEND PROPERTY LINK_DEPENDS ${VZ_WEB_TOOLS}/site/storage.js)

# The page's own fonts, cut to the characters the game shows, and ICU's line-break rules.
set(vz_web_extra ${CMAKE_BINARY_DIR}/web-extra)
file(GLOB_RECURSE vz_text_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/scenario/*.jsonl
     ${CMAKE_SOURCE_DIR}/assets/*.json)
add_custom_command(
  OUTPUT ${vz_web_extra}/fonts/NotoSansCJK-JP.otf
  COMMAND /usr/bin/python3 ${VZ_WEB_TOOLS}/subset-fonts.py ${vz_web_extra}/fonts ${CMAKE_SOURCE_DIR}/scenario
          ${CMAKE_SOURCE_DIR}/assets ${CMAKE_SOURCE_DIR}/src
  DEPENDS ${VZ_WEB_TOOLS}/subset-fonts.py ${vz_text_sources}
  COMMENT "Cutting the fonts down to the game's characters")
file(GLOB vz_icu_dat ${VZ_WEB_SYSROOT}/share/icu/*.dat)

# Before the first frame: everything but the music and sounds; those follow once the game runs.
add_custom_command(
  OUTPUT ${VZ_SITE}/boot.data ${VZ_SITE}/sound.data ${VZ_SITE}/index.html
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VZ_SITE}
  COMMAND bash ${VZ_WEB_TOOLS}/package-assets.sh ${VZ_WEB_ASSETS} ${vz_web_extra}/fonts "${vz_icu_dat}" ${VZ_SITE}
  COMMAND ${CMAKE_COMMAND} -E copy ${VZ_WEB_TOOLS}/site/index.html ${VZ_WEB_TOOLS}/site/page.js ${VZ_SITE}/
  DEPENDS ${vz_web_extra}/fonts/NotoSansCJK-JP.otf ${VZ_WEB_TOOLS}/package-assets.sh
          ${VZ_WEB_TOOLS}/site/index.html ${VZ_WEB_TOOLS}/site/page.js ${VZ_WEB_ASSETS}/OriginVirizavo.db
  COMMENT "Packing the assets for the page")
add_custom_target(site ALL DEPENDS ${VZ_SITE}/boot.data ${VZ_SITE}/index.html)
