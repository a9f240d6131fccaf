# tbn_subsystem(NAME BELOW): a library from every source in the folder NAME (static, or
# shared with TBN_SHARED_LIBS),
# linked to the library BELOW. Until a folder has sources it is an interface library,
# so the chain of dependencies stays whole while subsystems arrive one by one.
function(tbn_subsystem name below)
  file(GLOB _src CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.ui
       ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.qrc)
  list(FILTER _src EXCLUDE REGEX "/main\\.cpp$")
  set(_cpp ${_src})
  list(FILTER _cpp INCLUDE REGEX "\\.cpp$")
  set(_qt Qt5::Core Qt5::Gui Qt5::Widgets Qt5::Network Qt5::Svg Qt5::PrintSupport)
  if(_cpp)
    if(TBN_SHARED_LIBS)
      add_library(${name} SHARED ${_src})
    else()
      add_library(${name} STATIC ${_src})
    endif()
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/${name})
    target_link_libraries(${name} PUBLIC ${below} ${_qt})
    if(TBN_UNITY_BUILD)
      set_target_properties(${name} PROPERTIES UNITY_BUILD ON)
    endif()
  else()
    add_library(${name} INTERFACE)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${name})
      target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/${name})
    endif()
    target_link_libraries(${name} INTERFACE ${below} ${_qt})
  endif()
endfunction()
