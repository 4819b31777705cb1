# The web build (em++ through emcmake): the libraries the desktop finds on
# the system come from the folder scripts/web-deps built (KA_WEB_DEPS), as
# the same imported targets, so the targets below need no branch of their own.
if(NOT KA_WEB_DEPS OR NOT EXISTS "${KA_WEB_DEPS}/.built")
  message(FATAL_ERROR "KA_WEB_DEPS must name the folder scripts/web-deps prints")
endif()
set(inc "${KA_WEB_DEPS}/include")
set(lib "${KA_WEB_DEPS}/lib")

# Every object shares memory with the simulated SDKs' worker threads.
add_compile_options(-pthread -fexceptions)
# libc++ 13 has coroutines only in std::experimental (platform/coroutine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-pthread -fexceptions)

function(ka_web_target name)
  cmake_parse_arguments(T "" "" "INCLUDES;LIBS;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(T_INCLUDES)
    set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${T_INCLUDES}")
  endif()
  if(T_LIBS)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${T_LIBS}")
  endif()
  if(T_DEFINES)
    set_target_properties(${name} PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${T_DEFINES}")
  endif()
endfunction()

ka_web_target(Threads::Threads)
ka_web_target(nlohmann_json::nlohmann_json INCLUDES "${inc}")
ka_web_target(fmt::fmt INCLUDES "${inc}" DEFINES FMT_HEADER_ONLY)
ka_web_target(spdlog::spdlog INCLUDES "${inc}" DEFINES "SPDLOG_FMT_EXTERNAL;SPDLOG_HEADER_ONLY"
  LIBS fmt::fmt)
ka_web_target(CLI11::CLI11 INCLUDES "${inc}")
# stb's implementations are compiled once, in the web's own source.
ka_web_target(PkgConfig::STB INCLUDES "${inc}/stb")
ka_web_target(SDL2::SDL2 INCLUDES "${inc}/SDL2" LIBS "${lib}/libSDL2.a")
ka_web_target(SQLite::SQLite3 INCLUDES "${inc}" LIBS "${lib}/libsqlite3.a")
# WebGL 2 comes with the browser; glcorearb.h gives the loader's typedefs.
ka_web_target(OpenGL::OpenGL INCLUDES "${inc}")
ka_web_target(OpenGL::EGL)
# No HTTP library in a page: the outside calls go through the browser's fetch,
# and the studio's server, the one user of its server half, is left out.
ka_web_target(PkgConfig::HTTPLIB)
set(BULLET_INCLUDE_DIRS "${inc}/bullet")
set(BULLET_LIBRARIES "${lib}/libbullet.a")
