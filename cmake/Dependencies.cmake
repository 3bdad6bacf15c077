# Every outside library the project uses, found once, with the target names the folders link.

find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets PrintSupport Svg Test)
# Found after Qt: its target names Qt6::Widgets and Qt6::PrintSupport without finding them.
# No version argument: the package ships no version file.
find_package(QCustomPlotQt6 REQUIRED CONFIG)

find_package(pugixml 1.13 REQUIRED CONFIG)     # pugixml::pugixml
find_package(Eigen3 3.4 REQUIRED NO_MODULE)    # Eigen3::Eigen
find_package(ZLIB REQUIRED)                    # ZLIB::ZLIB
find_package(PNG REQUIRED)                     # PNG::PNG
find_package(JPEG REQUIRED)                    # JPEG::JPEG
find_package(Threads REQUIRED)                 # Threads::Threads
# OpenSSL::Crypto (test certificates); OpenSSL::SSL: the service calls ask the TLS layer for
# bytes it already holds before they wait on the socket.
find_package(OpenSSL REQUIRED COMPONENTS Crypto SSL)
find_package(GTest 1.12 REQUIRED CONFIG)       # GTest::gtest GTest::gmock
find_package(benchmark REQUIRED CONFIG)        # benchmark::benchmark

find_package(PkgConfig REQUIRED)
# The SSL flavour only (https with checked certificates); two flavours in one program would clash.
pkg_check_modules(GSOAPSSL   REQUIRED IMPORTED_TARGET gsoapssl++)   # PkgConfig::GSOAPSSL
pkg_check_modules(FFTW       REQUIRED IMPORTED_TARGET fftw3 fftw3f) # PkgConfig::FFTW
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)   # PkgConfig::XLSXWRITER
pkg_check_modules(SIMPLEINI  REQUIRED IMPORTED_TARGET simpleini)    # PkgConfig::SIMPLEINI
pkg_check_modules(XCB        REQUIRED IMPORTED_TARGET xcb)          # PkgConfig::XCB (X tests)

find_program(SOAPCPP2 soapcpp2 REQUIRED)
find_path(GSOAP_IMPORT_DIR stlvector.h PATHS /usr/share/gsoap/import REQUIRED NO_DEFAULT_PATH)
find_program(SCF_INFO scf_info)                # io_lib's SCF reader, for cross-checks in tests

# Debian's SimpleIni ships its template bodies instantiated in the library, built with ICU.
add_library(allotrace_simpleini INTERFACE)
target_link_libraries(allotrace_simpleini INTERFACE PkgConfig::SIMPLEINI)
target_compile_definitions(allotrace_simpleini INTERFACE SI_CONVERT_ICU)

# gSOAP's library calls back into the generated bindings; a program that links the upload code
# without using it pulls no bindings, so the library is linked only where it is needed.
add_library(allotrace_gsoap INTERFACE)
target_link_libraries(allotrace_gsoap INTERFACE "-Wl,--push-state,--as-needed" PkgConfig::GSOAPSSL
  "-Wl,--pop-state")

add_library(allotrace_warnings INTERFACE)
target_compile_options(allotrace_warnings INTERFACE -Wall -Wextra -Wpedantic $<$<BOOL:${ALLOTRACE_WERROR}>:-Werror>)
