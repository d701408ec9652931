# The browser build, configured by scripts/web with emscripten's toolchain. It finds SDL2 and
# its libraries (built static into FV_WEB_PREFIX) and gives them the target names the desktop
# build links, so that every library of the game links them unchanged.
#
# FV_WEB_PREFIX     the libraries' install prefix
# FV_WEB_STAGE      a folder holding sounds/ (the rendered clips) and fonts/ (the subset faces)
# FV_WEB_THREADS    ON: the game keeps its worker threads (pictures, adverts). OFF (the
#                   default) runs them on the main thread, between frames: in the browser a
#                   worker's file and console calls wait for the main thread, and the page then
#                   needs no cross-origin isolation.

set(FV_WEB_PREFIX "" CACHE PATH "Install prefix of the browser build's libraries")
set(FV_WEB_STAGE "" CACHE PATH "Folder with the sounds and subset fonts to package")
option(FV_WEB_THREADS "Build the browser game with worker threads" OFF)
if(NOT FV_WEB_PREFIX OR NOT FV_WEB_STAGE)
  message(FATAL_ERROR "the browser build needs FV_WEB_PREFIX and FV_WEB_STAGE (run scripts/web)")
endif()
list(PREPEND CMAKE_PREFIX_PATH "${FV_WEB_PREFIX}")
list(PREPEND CMAKE_FIND_ROOT_PATH "${FV_WEB_PREFIX}")

# Handlers never throw, but the readers of content and saves catch what the JSON parser throws.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The routines use the coroutine support where libc++ 14 keeps it (std::experimental).
add_compile_options(-Wno-deprecated-experimental-coroutine)
# EM_ASM blocks name their arguments $0, $1, ...
add_compile_options(-Wno-dollar-in-identifier-extension)
if(FV_WEB_THREADS)
  add_compile_options(-pthread)
  add_link_options(-pthread)
endif()

find_package(SDL2 CONFIG REQUIRED)
# SDL2_image reads JPEG and PNG with its own built-in decoders here, yet its package still asks
# for the system libraries: empty targets answer for them.
foreach(dep JPEG::JPEG PNG::PNG)
  add_library(${dep} INTERFACE IMPORTED GLOBAL)
endforeach()
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)

function(fv_web_alias alias)
  add_library(${alias} INTERFACE IMPORTED GLOBAL)
  target_link_libraries(${alias} INTERFACE ${ARGN})
endfunction()
fv_web_alias(PkgConfig::SDL2 SDL2::SDL2-static)
fv_web_alias(PkgConfig::SDL2_IMAGE SDL2_image::SDL2_image-static)
fv_web_alias(PkgConfig::SDL2_TTF SDL2_ttf::SDL2_ttf-static)
fv_web_alias(PkgConfig::SDL2_MIXER SDL2_mixer::SDL2_mixer-static)
fv_web_alias(Threads::Threads)
# libunibreak when the prefix has it; otherwise the text layout uses its own line breaker.
find_library(FV_UNIBREAK unibreak PATHS ${FV_WEB_PREFIX}/lib NO_DEFAULT_PATH)
if(FV_UNIBREAK)
  add_library(PkgConfig::UNIBREAK STATIC IMPORTED GLOBAL)
  set_target_properties(PkgConfig::UNIBREAK PROPERTIES IMPORTED_LOCATION ${FV_UNIBREAK}
                        INTERFACE_INCLUDE_DIRECTORIES ${FV_WEB_PREFIX}/include
                        INTERFACE_COMPILE_DEFINITIONS FV_HAVE_UNIBREAK)
else()
  fv_web_alias(PkgConfig::UNIBREAK)
endif()

# nlohmann-json is header-only: its folder alone, never the rest of the host's /usr/include.
find_path(FV_JSON_HEADER nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
          REQUIRED)
set(json_dir ${CMAKE_BINARY_DIR}/json_include)
file(MAKE_DIRECTORY ${json_dir})
file(CREATE_LINK ${FV_JSON_HEADER}/nlohmann ${json_dir}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${json_dir})

# The game as the page loads it: frostvale.js, frostvale.wasm (and its thread worker), and
# frostvale.data with the content, the sounds and the fonts at /content, /sounds and /fonts.
function(fv_web_game)
  file(GLOB fonts ${FV_WEB_STAGE}/fonts/*)
  if(NOT fonts)
    message(FATAL_ERROR "no font in ${FV_WEB_STAGE}/fonts")
  endif()
  list(GET fonts 0 font)
  get_filename_component(font_name ${font} NAME)
  set(defs FV_CONTENT_DIR="/content" FV_SOUNDS_DIR="/sounds" FV_FONT_PATH="/fonts/${font_name}")
  set_target_properties(fv_app PROPERTIES COMPILE_DEFINITIONS "${defs}"
                                          INTERFACE_COMPILE_DEFINITIONS "${defs}")
  target_sources(fv_app PRIVATE ${CMAKE_SOURCE_DIR}/src/platform/web/web_host.cpp)
  set_target_properties(frostvale PROPERTIES SUFFIX ".js")
  # SDL built outside emscripten's own ports calls these JavaScript helpers; the list goes in a
  # file because its names start with a dollar sign.
  file(WRITE ${CMAKE_BINARY_DIR}/library_funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]")
  set(link
      -sALLOW_MEMORY_GROWTH=1
      -sINITIAL_MEMORY=67108864
      -sINVOKE_RUN=0
      -sEXIT_RUNTIME=0
      -sFORCE_FILESYSTEM=1
      -sENVIRONMENT=web,worker
      -sEXPORTED_RUNTIME_METHODS=[callMain,FS,addRunDependency,removeRunDependency,UTF8ToString,stringToUTF8,lengthBytesUTF8]
      -sEXPORTED_FUNCTIONS=[_main,_malloc,_free]
      -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library_funcs.json
      -lidbfs.js
      "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
      "SHELL:--preload-file ${FV_WEB_STAGE}/sounds@/sounds"
      "SHELL:--preload-file ${FV_WEB_STAGE}/fonts@/fonts")
  if(FV_WEB_THREADS)
    list(APPEND link -sPTHREAD_POOL_SIZE=4)
  endif()
  target_link_options(frostvale PRIVATE ${link})
endfunction()
