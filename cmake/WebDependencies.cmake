# The web build's libraries: static archives of the web sysroot (VZ_WEB_SYSROOT, made by
# tools/web/build-sysroot.sh from Debian's source packages), given the target names the desktop build
# uses, so that each module's CMakeLists.txt stays the same. Header-only libraries come from the
# host's Debian packages through a folder that holds them alone.
if(NOT VZ_WEB_SYSROOT OR NOT EXISTS ${VZ_WEB_SYSROOT}/.complete)
  message(FATAL_ERROR "VZ_WEB_SYSROOT must name a folder built by tools/web/build-sysroot.sh")
endif()
set(VZ_WEB ON)

set(vz_header_only ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${vz_header_only})
foreach(h nlohmann CLI)
  if(NOT EXISTS ${vz_header_only}/${h})
    file(CREATE_LINK /usr/include/${h} ${vz_header_only}/${h} SYMBOLIC)
  endif()
endforeach()

# vz_web_library(TARGET archive... [INCLUDES dir...] [DEFINES def...]) → an imported interface target.
function(vz_web_library name)
  cmake_parse_arguments(L "" "" "LIBS;INCLUDES;DEFINES;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(l ${L_LIBS})
    list(APPEND libs ${VZ_WEB_SYSROOT}/lib/${l})
  endforeach()
  set(incs ${VZ_WEB_SYSROOT}/include)
  foreach(i ${L_INCLUDES})
    list(APPEND incs ${VZ_WEB_SYSROOT}/include/${i})
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}"
                        INTERFACE_INCLUDE_DIRECTORIES "${incs}" INTERFACE_COMPILE_DEFINITIONS "${L_DEFINES}"
                        INTERFACE_LINK_OPTIONS "${L_OPTIONS}")
endfunction()

vz_web_library(Threads::Threads)
vz_web_library(SQLite::SQLite3 LIBS libsqlite3.a)
vz_web_library(pugixml::pugixml LIBS libpugixml.a)
vz_web_library(fmt::fmt LIBS libfmt.a)
vz_web_library(spdlog::spdlog LIBS libspdlog.a libfmt.a DEFINES SPDLOG_COMPILED_LIB SPDLOG_FMT_EXTERNAL
               SPDLOG_NO_THREAD_ID SPDLOG_NO_TLS)
vz_web_library(ICU::uc LIBS libicuuc.a libicudata.a)
vz_web_library(PkgConfig::SDL2 LIBS libSDL2.a INCLUDES SDL2)
vz_web_library(PkgConfig::SDL2_IMAGE LIBS libSDL2_image.a libpng16.a libz.a INCLUDES SDL2)
vz_web_library(PkgConfig::SDL2_TTF LIBS libSDL2_ttf.a libharfbuzz.a libfreetype.a libz.a INCLUDES SDL2 freetype2)
vz_web_library(PkgConfig::SDL2_MIXER LIBS libSDL2_mixer.a libvorbisfile.a libvorbis.a libogg.a INCLUDES SDL2)
vz_web_library(PkgConfig::VORBISFILE LIBS libvorbisfile.a libvorbis.a libogg.a)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${vz_header_only})
add_library(CLI11::CLI11 INTERFACE IMPORTED GLOBAL)
set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${vz_header_only})

# The standard library of emscripten 3.1.6 (libc++ 14) keeps coroutines in <experimental/coroutine>.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web/include)
add_compile_options(-Wno-deprecated-experimental-coroutine)
# A task's await hands over to the next coroutine by a tail call (every current browser has them); the
# game's errors travel as C++ exceptions (emscripten's JavaScript-based ones, built into its libc++).
add_compile_options(-mtail-call -fexceptions)
add_link_options(-mtail-call -fexceptions)
set(VZ_PCH OFF CACHE BOOL "" FORCE)
set(VZ_BENCH OFF CACHE BOOL "" FORCE)
