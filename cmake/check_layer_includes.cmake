# Run as a script: fails when a file of one layer includes a header of a layer it may not use.
#   -DSOURCE_DIR=<root the include names are relative to>
#   -DLAYER=<folder of the layer, e.g. ui or support/net>
#   -DALLOWED=<the layer folders it may include, separated by ;>
#   -DKNOWN=<every layer folder, separated by ;>
#   -DSTAMP=<file to touch when all is well>
# A layer's files are those directly in its folder; a sub-folder that is a layer of its own
# (support/net) is checked on its own.
cmake_minimum_required(VERSION 3.25)

file(GLOB files LIST_DIRECTORIES false ${SOURCE_DIR}/${LAYER}/*.h ${SOURCE_DIR}/${LAYER}/*.cpp)
set(wrong "")
foreach(file IN LISTS files)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+/[^\"]+\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" header "${line}")
    # The layer a header belongs to: the longest known folder its name starts with.
    set(owner "")
    foreach(candidate IN LISTS KNOWN)
      string(LENGTH "${candidate}/" length)
      string(SUBSTRING "${header}" 0 ${length} start)
      string(LENGTH "${owner}" ownerLength)
      if(start STREQUAL "${candidate}/" AND length GREATER ownerLength)
        set(owner ${candidate})
      endif()
    endforeach()
    if(owner STREQUAL "" OR owner STREQUAL LAYER OR owner IN_LIST ALLOWED)
      continue()
    endif()
    file(RELATIVE_PATH name ${SOURCE_DIR} ${file})
    string(APPEND wrong "  ${name} includes ${header}: ${LAYER}/ may not use ${owner}/\n")
  endforeach()
endforeach()

if(NOT wrong STREQUAL "")
  message(FATAL_ERROR "Includes against the direction of the layers:\n${wrong}"
                      "${LAYER}/ may use: ${ALLOWED}")
endif()
if(STAMP)
  get_filename_component(stampDir ${STAMP} DIRECTORY)
  file(MAKE_DIRECTORY ${stampDir})
  file(TOUCH ${STAMP})
endif()
