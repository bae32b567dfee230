# Puts the default ob.ini into the program directory unless one is there already (an author's
# settings written there by the program are kept).
if(NOT EXISTS "${TARGET}")
  configure_file("${SOURCE}" "${TARGET}" COPYONLY)
endif()
