# The layers, in one table: for each library folder under src/, the folders it may use.
#
# Dependencies point one way: App -> Views -> managers and engines -> Platform. App is the
# composition root and no library may use it; Platform knows nothing of the app; only the
# folders marked WIDGETS may link Qt Widgets. tessaroy_library() checks its DEPS and its
# sources' includes against this table when the build is configured, and the `layers` test
# checks the includes of the whole tree again (cmake/CheckLayers.cmake), so an include added
# since the last configure is caught as well.
#
#   tessaroy_layer(<folder> [WIDGETS] [USES <folders>...])
#
# A folder may always use itself. A library folder that is not in the table fails the check:
# add it here, with what it may use, in the same commit.

function(tessaroy_layer folder)
  cmake_parse_arguments(ARG "WIDGETS" "" "USES" ${ARGN})
  string(REPLACE "/" "_" key "${folder}")
  string(TOLOWER "tessaroy_${key}" target)
  set_property(GLOBAL APPEND PROPERTY TESSAROY_LAYER_FOLDERS ${folder})
  set_property(GLOBAL PROPERTY TESSAROY_LAYER_USES_${key} ${ARG_USES})
  set_property(GLOBAL PROPERTY TESSAROY_LAYER_WIDGETS_${key} ${ARG_WIDGETS})
  set_property(GLOBAL PROPERTY TESSAROY_LAYER_TARGET_${key} ${target})
  set_property(GLOBAL PROPERTY TESSAROY_LAYER_FOLDER_OF_${target} ${folder})
endfunction()

block() # the shorthand lists below stay local to the table

# Platform: the stand-ins for the operating system's services, each above the ones it uses.
set(platform_core
  Platform/Time Platform/Log Platform/Runtime Platform/Observe Platform/Json Platform/Settings)
tessaroy_layer(Platform/Time)
tessaroy_layer(Platform/Log USES Platform/Time)
tessaroy_layer(Platform/Runtime USES Platform/Time Platform/Log)
tessaroy_layer(Platform/Observe USES Platform/Time Platform/Log Platform/Runtime)
tessaroy_layer(Platform/Json USES Platform/Time Platform/Log Platform/Runtime)
tessaroy_layer(Platform/Settings USES Platform/Time Platform/Log Platform/Observe Platform/Json)
tessaroy_layer(Platform/Files USES ${platform_core})
tessaroy_layer(Platform/Secrets USES ${platform_core})
tessaroy_layer(Platform/Net USES ${platform_core})
tessaroy_layer(Platform/Launch USES ${platform_core})
tessaroy_layer(Platform/Midi USES ${platform_core})
tessaroy_layer(Platform/Gfx USES ${platform_core})
tessaroy_layer(Platform/Media USES ${platform_core} Platform/Files Platform/Net Platform/Gfx)
tessaroy_layer(Platform/Capture USES ${platform_core} Platform/Files Platform/Gfx Platform/Media)
tessaroy_layer(Platform/Vision USES
  ${platform_core} Platform/Files Platform/Gfx Platform/Media Platform/Capture)
tessaroy_layer(Platform/Ui WIDGETS USES ${platform_core} Platform/Files Platform/Gfx)
tessaroy_layer(Platform/Scene WIDGETS USES
  ${platform_core} Platform/Files Platform/Gfx Platform/Media Platform/Ui)
set(platform
  ${platform_core} Platform/Files Platform/Secrets Platform/Net Platform/Launch Platform/Midi Platform/Gfx
  Platform/Media Platform/Capture Platform/Vision Platform/Ui Platform/Scene)

# Managers and engines: Platform and the engines below them. Never Qt Widgets.
tessaroy_layer(Account USES ${platform})
tessaroy_layer(Project USES ${platform})
tessaroy_layer(Devices USES ${platform})
tessaroy_layer(Effects USES ${platform})
tessaroy_layer(Video USES ${platform} Devices Effects)
tessaroy_layer(Audio USES ${platform} Devices Effects)
tessaroy_layer(Media USES ${platform} Project Devices Effects Video Audio)
# The director's plain records (camera poses, subjects, decisions) sit below PTZ, which steers by
# them, and below the director engine, which drives PTZ.
tessaroy_layer(Director/Model USES ${platform})
tessaroy_layer(PTZ USES ${platform} Project Devices Director/Model)
set(sources ${platform} Project Devices Effects Video Audio Media Director/Model PTZ)
tessaroy_layer(Studio USES ${sources})
# The editing tools' model: the transform of the studio objects the operator selected.
tessaroy_layer(Studio/Transform USES ${sources} Studio)
tessaroy_layer(Director USES ${sources})
tessaroy_layer(Production USES ${sources} Studio Director)
set(production ${sources} Studio Director Production)
# The program picture's consumers read what Production makes.
tessaroy_layer(Output USES ${production})
tessaroy_layer(Recording USES ${production})
tessaroy_layer(Streaming USES ${production})
tessaroy_layer(Control USES ${production} Output Recording Streaming)
set(engines ${production} Studio/Transform Output Recording Streaming Control Account)

# Views show the managers' published state and call their operations.
tessaroy_layer(Views WIDGETS USES ${engines})
# The studio's editing views and the camera diagnostic windows, which the virtual production screen hosts
# (the Help menu opens the diagnostic windows too).
tessaroy_layer(Views/StudioEditing WIDGETS USES ${engines} Views)
tessaroy_layer(Views/Diagnostics WIDGETS USES ${engines} Views)
tessaroy_layer(Views/VirtualProduction WIDGETS USES ${engines} Views Views/StudioEditing Views/Diagnostics)
# The director's panel and its overlays over the program monitor.
tessaroy_layer(Views/Director WIDGETS USES ${engines} Views)

# The composition root.
tessaroy_layer(App WIDGETS USES ${engines} Views Views/StudioEditing Views/Diagnostics Views/VirtualProduction Views/Director)

endblock()

# Targets that are not source folders and that any library may use.
set(TESSAROY_LAYER_SHARED_TARGETS tessaroy_build_settings)

# The table's folder that holds `path` (relative to src/), the deepest one that matches; empty when
# none does.
function(tessaroy_layer_owner path out)
  get_property(folders GLOBAL PROPERTY TESSAROY_LAYER_FOLDERS)
  set(owner "")
  foreach(folder IN LISTS folders)
    string(LENGTH "${folder}" length)
    string(LENGTH "${owner}" best)
    if(length GREATER best AND (path STREQUAL folder OR path MATCHES "^${folder}/"))
      set(owner ${folder})
    endif()
  endforeach()
  set(${out} "${owner}" PARENT_SCOPE)
endfunction()

function(_tessaroy_layer_allowed folder out)
  string(REPLACE "/" "_" key "${folder}")
  get_property(uses GLOBAL PROPERTY TESSAROY_LAYER_USES_${key})
  set(${out} ${folder} ${uses} PARENT_SCOPE)
endfunction()

function(_tessaroy_layer_known folder)
  get_property(folders GLOBAL PROPERTY TESSAROY_LAYER_FOLDERS)
  if(NOT folder IN_LIST folders)
    message(FATAL_ERROR "src/${folder} is not in the layer table: add it to cmake/Layers.cmake.")
  endif()
endfunction()

# Fails unless the library `target` of src/`folder` links only what the table allows.
function(tessaroy_check_layer_links folder target)
  _tessaroy_layer_known(${folder})
  string(REPLACE "/" "_" key "${folder}")
  get_property(expected GLOBAL PROPERTY TESSAROY_LAYER_TARGET_${key})
  if(NOT target STREQUAL expected)
    message(FATAL_ERROR "The library of src/${folder} must be named ${expected}, not ${target}.")
  endif()
  _tessaroy_layer_allowed(${folder} allowed)
  get_property(widgets GLOBAL PROPERTY TESSAROY_LAYER_WIDGETS_${key})
  foreach(dep IN LISTS ARGN)
    if(dep MATCHES "^Qt6::(Widgets|OpenGLWidgets)$" AND NOT widgets)
      message(FATAL_ERROR "src/${folder} links ${dep}, but only views and widget platform folders may "
        "(cmake/Layers.cmake).")
    endif()
    if(NOT dep MATCHES "^tessaroy_" OR dep IN_LIST TESSAROY_LAYER_SHARED_TARGETS)
      continue()
    endif()
    get_property(used GLOBAL PROPERTY TESSAROY_LAYER_FOLDER_OF_${dep})
    if(NOT used)
      message(FATAL_ERROR "src/${folder} links ${dep}, which is no library folder of the layer table.")
    endif()
    if(NOT used IN_LIST allowed)
      message(FATAL_ERROR "src/${folder} links ${dep} (src/${used}), a layer it may not use: see "
        "cmake/Layers.cmake.")
    endif()
  endforeach()
endfunction()

# The quoted includes of `files` (sources of src/`folder`) that name a folder the table does not
# allow it, as "<file>: <include>" in `out`. Includes that name no folder of the table (local
# headers, generated ones) are not checked.
function(tessaroy_layer_wrong_includes folder out)
  _tessaroy_layer_known(${folder})
  _tessaroy_layer_allowed(${folder} allowed)
  set(wrong "")
  foreach(file IN LISTS ARGN)
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" included "${line}")
      tessaroy_layer_owner("${included}" used)
      if(used AND NOT used IN_LIST allowed)
        list(APPEND wrong "${file}: ${included}")
      endif()
    endforeach()
  endforeach()
  set(${out} ${wrong} PARENT_SCOPE)
endfunction()

# Fails with the list of wrong includes, if there are any.
function(tessaroy_fail_on_wrong_includes wrong)
  if(wrong)
    list(JOIN wrong "\n  " text)
    message(FATAL_ERROR "Includes of layers their folder may not use (cmake/Layers.cmake):\n  ${text}")
  endif()
endfunction()

# Fails unless every include of the sources of src/`folder` is one the table allows.
function(tessaroy_check_layer_includes folder)
  tessaroy_layer_wrong_includes(${folder} wrong ${ARGN})
  tessaroy_fail_on_wrong_includes("${wrong}")
endfunction()
