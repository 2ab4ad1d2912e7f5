# The browser build's libraries: static archives and headers that scripts/build-web.sh compiled
# with emcc into HORDE_WEB_PREFIX. Each gets the target name the desktop build's packages give
# it, so the libraries' own CMake files need no second branch.
set(HORDE_WEB_PREFIX "$ENV{HORDE_WEB_PREFIX}" CACHE PATH "Prefix of the libraries built for the web")
if(NOT EXISTS "${HORDE_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "HORDE_WEB_PREFIX (${HORDE_WEB_PREFIX}) holds no web libraries: run scripts/build-web.sh")
endif()
set(_inc "${HORDE_WEB_PREFIX}/include")

# web_library(TARGET INCLUDE_DIR ARCHIVE...): an interface target over the archives, linked in the
# order given (a library before what it uses).
function(web_library target include)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(files)
  foreach(a ${ARGN})
    set(f "${HORDE_WEB_PREFIX}/lib/lib${a}.a")
    if(NOT EXISTS "${f}")
      message(FATAL_ERROR "${f} is missing: run scripts/build-web.sh")
    endif()
    list(APPEND files "${f}")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${include}"
                                             INTERFACE_LINK_LIBRARIES "${files}")
endfunction()

web_library(glm::glm "${_inc}")
web_library(nlohmann_json::nlohmann_json "${_inc}")
web_library(CLI11::CLI11 "${_inc}")
web_library(PkgConfig::STB "${_inc}/stb")
web_library(fmt::fmt "${_inc}" fmt)
web_library(SQLite::SQLite3 "${_inc}" sqlite3)
web_library(SDL2::SDL2 "${_inc}/SDL2" SDL2)
# Emscripten puts its own, older SDL's headers on the system path: ours must come first.
set_target_properties(SDL2::SDL2 PROPERTIES INTERFACE_COMPILE_OPTIONS "-I${_inc}/SDL2")
web_library(SDL2_mixer::SDL2_mixer "${_inc}/SDL2" SDL2_mixer)
web_library(SDL2_ttf::SDL2_ttf "${_inc}/SDL2" SDL2_ttf freetype)
web_library(PkgConfig::BULLET "${_inc}/bullet" BulletDynamics BulletCollision LinearMath)
web_library(Recast::Recast "${_inc}/recastnavigation" Recast)
web_library(Recast::Detour "${_inc}/recastnavigation" Detour)
web_library(Recast::DetourCrowd "${_inc}/recastnavigation" DetourCrowd Detour)
# The page has no threads; std::thread is never started there (no process is spawned).
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

add_compile_options("SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/WebLibraryGaps.h")
