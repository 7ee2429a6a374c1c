# The Windows build: a static tavolin.exe (Qt, the C++ runtime and winpthreads linked in,
# so it imports only Windows' own DLLs), without ICU: Windows sorts with its own
# CompareStringA.
enable_language(RC)
add_link_options(-static -static-libgcc -static-libstdc++)
# GCC 12 at -O3 takes a text joined to a std::string ("a" + text) for an overlapping copy
# (a known false positive of -Wrestrict), which -Werror would refuse.
add_compile_options(-Wno-restrict)
# Windows paths cross the boundary as UTF-16; the wide entry points need Windows 7.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
# The C runtime has no errno for an exceeded quota; Winsock's number (WSAEDQUOT) stands in.
add_compile_definitions(EDQUOT=10069)

tavolin_sources(PLATFORM_SOURCES platform)
add_library(tavolin_platform STATIC ${PLATFORM_SOURCES})
target_include_directories(tavolin_platform PUBLIC ${TAVOLIN_GENERATED_DIR} ${PROJECT_SOURCE_DIR}/src/platform/ini/win)
target_link_libraries(tavolin_platform PUBLIC tavolin_settings Qt6::Core advapi32)

# Qt's German catalogue of the host: the kit holds no translations.
find_file(TAVOLIN_QTBASE_DE_QM qtbase_de.qm PATHS /usr/share/qt6/translations NO_DEFAULT_PATH
    NO_CMAKE_FIND_ROOT_PATH REQUIRED)

# The program's icon and version information, and the static platform plugins it needs.
function(tavolin_windows_program target)
    set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
    configure_file(${PROJECT_SOURCE_DIR}/resources/windows/tavolin.rc.in
        ${CMAKE_CURRENT_BINARY_DIR}/tavolin.rc @ONLY)
    target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/tavolin.rc)
    qt_import_plugins(${target} INCLUDE Qt6::QWindowsIntegrationPlugin Qt6::QOffscreenIntegrationPlugin)
    target_link_options(${target} PRIVATE -s)
endfunction()

# The host's rcc compresses with zstd, which the kit's Qt cannot read back.
set(CMAKE_AUTORCC_OPTIONS --no-zstd)
