# cmake -DSRC=file -DDST=file -P CopyIfAbsent.cmake: copies only when DST does not exist yet, so
# that the user's settings and client file survive every rebuild and reinstall.
if(NOT EXISTS "${DST}")
  get_filename_component(dir "${DST}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  file(COPY_FILE "${SRC}" "${DST}")
endif()
