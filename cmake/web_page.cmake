# The page: the game as knockabout.js/.wasm, its assets and a font cut down to
# the glyphs the game draws as knockabout.data, and the shell page, all in
# build-web/site/ (what a studio hosts).
set(KA_WEB_OPT "-O2" CACHE STRING "Optimisation of the web build's own code")
set(site ${CMAKE_BINARY_DIR}/site)
file(MAKE_DIRECTORY ${site})

# The assets are read where the game looks for its source tree's assets.
set_source_files_properties(${CMAKE_SOURCE_DIR}/runtime/assets_directory.cpp PROPERTIES
  COMPILE_DEFINITIONS KA_SOURCE_DIR="/knockabout")

# The CJK font is nearly all of the download: only the characters the game's
# texts hold (and printable ASCII) are kept. Debian's python3 has fontTools (python3-fonttools).
set(font_src /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
set(font_out ${CMAKE_BINARY_DIR}/page/ui-font.ttf)
file(GLOB_RECURSE text_sources CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/gameplay/*.cpp ${CMAKE_SOURCE_DIR}/level/*.cpp
  ${CMAKE_SOURCE_DIR}/player/*.cpp ${CMAKE_SOURCE_DIR}/progress/*.cpp
  ${CMAKE_SOURCE_DIR}/ads/*.cpp
  ${CMAKE_SOURCE_DIR}/analytics/*.cpp ${CMAKE_SOURCE_DIR}/scenes/*.cpp
  ${CMAKE_SOURCE_DIR}/services/*.cpp ${CMAKE_SOURCE_DIR}/runtime/*.cpp
  ${CMAKE_SOURCE_DIR}/assets/*.json ${CMAKE_SOURCE_DIR}/platform/*.h ${CMAKE_SOURCE_DIR}/scenes/*.h
  ${CMAKE_SOURCE_DIR}/player/*.h ${CMAKE_SOURCE_DIR}/progress/*.h
  ${CMAKE_SOURCE_DIR}/gameplay/*.h ${CMAKE_SOURCE_DIR}/ads/*.h
  ${CMAKE_SOURCE_DIR}/services/*.h ${CMAKE_SOURCE_DIR}/runtime/*.h)
add_custom_command(OUTPUT ${font_out}
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/web/subset_font.py ${font_src} ${font_out} ${text_sources}
  DEPENDS ${CMAKE_SOURCE_DIR}/web/subset_font.py ${text_sources}
  COMMENT "Cutting the UI font down to the game's characters")
add_custom_target(ka_web_font DEPENDS ${font_out})
add_dependencies(knockabout ka_web_font)

set_target_properties(knockabout PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${site})
if(NOT KA_WEB_QUICK)
  target_compile_options(knockabout PRIVATE ${KA_WEB_OPT})
endif()
target_link_options(knockabout PRIVATE
  ${KA_WEB_OPT}
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=0
  -sFETCH=1 -lidbfs.js
  -sINITIAL_MEMORY=268435456
  -sPTHREAD_POOL_SIZE=24 -sPTHREAD_POOL_SIZE_STRICT=0
  -sENVIRONMENT=web,worker -sEXIT_RUNTIME=0
  "-sEXPORTED_RUNTIME_METHODS=[\"FS\",\"IDBFS\",\"callMain\"]"
  "-sEXPORTED_FUNCTIONS=[\"_main\",\"_malloc\",\"_free\",\"_ka_web_page_hidden\",\"_ka_web_page_shown\",\"_ka_web_take_tap\"]"
  # SDL's audio resumes the browser's audio context on the first touch.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library_funcs.json
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/knockabout/assets"
  "SHELL:--preload-file ${font_out}@/knockabout/ui-font.ttf")
# The shell page and its script beside the game, copied again when edited.
add_custom_command(OUTPUT ${site}/index.html ${site}/page.js
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/index.html ${site}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/page.js ${site}/page.js
  DEPENDS ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_SOURCE_DIR}/web/page.js)
add_custom_target(ka_web_shell DEPENDS ${site}/index.html ${site}/page.js)
add_dependencies(knockabout ka_web_shell)
