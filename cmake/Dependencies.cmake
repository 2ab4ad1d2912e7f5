# Every dependency comes from the Debian packages that scripts/install-deps.sh installs.
find_package(PkgConfig REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(fmt REQUIRED)
find_package(CLI11 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_ttf REQUIRED)
find_package(SDL2_mixer REQUIRED)

# Bullet's CMake config defines no targets; pkg-config does (single precision).
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)

# Recast and Detour ship shared libraries and headers without any CMake or pkg-config file.
foreach(lib Recast Detour DetourCrowd)
  find_library(HORDE_${lib}_LIBRARY ${lib} REQUIRED)
  add_library(Recast::${lib} SHARED IMPORTED)
  set_target_properties(Recast::${lib} PROPERTIES
    IMPORTED_LOCATION "${HORDE_${lib}_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "/usr/include/recastnavigation")
endforeach()
