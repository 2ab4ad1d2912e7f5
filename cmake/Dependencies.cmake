# Every dependency comes from the Debian packages that scripts/install-deps.sh installs. Each is
# asked for only where a target of this build links it. The browser build takes the same
# libraries compiled with emcc (scripts/build-web.sh) from a prefix of its own.
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(fmt REQUIRED)
find_package(CLI11 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_mixer REQUIRED)
if(HORDE_TESTS)
  find_package(GTest REQUIRED)
endif()
if(HORDE_BENCH)
  find_package(benchmark REQUIRED)
endif()
# SDL2_ttf and libepoxy (text and OpenGL) come with the window front-end, which links them.

# Bullet's CMake config defines no targets; pkg-config does (single precision).
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)

# Recast and Detour ship shared libraries and headers without any CMake or pkg-config file.
foreach(lib Recast Detour DetourCrowd)
  find_library(HORDE_${lib}_LIBRARY ${lib} REQUIRED)
  add_library(Recast::${lib} SHARED IMPORTED)
  set_target_properties(Recast::${lib} PROPERTIES
    IMPORTED_LOCATION "${HORDE_${lib}_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "/usr/include/recastnavigation")
endforeach()
