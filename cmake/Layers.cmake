# tessaline_layer(NAME): a static library of one layer, with the project's warnings.
function(tessaline_layer name)
    add_library(${name} STATIC)
    target_compile_options(${name} PRIVATE ${TESSALINE_WARNINGS})
endfunction()

# tessaline_expose_headers(TARGET...): links each target's own headers, by their paths from the
# source root, into a folder of its own under the build tree (build/layers/TARGET/platform/
# Group.h, say) and makes that folder the target's one include path, for itself and for what
# links it. A header of a layer the target does not link is then nowhere on its path.
# Call it once every target has all its sources.
function(tessaline_expose_headers)
    foreach(target ${ARGN})
        set(root ${CMAKE_BINARY_DIR}/layers/${target})
        file(REMOVE_RECURSE ${root})
        get_target_property(sources ${target} SOURCES)
        get_target_property(dir ${target} SOURCE_DIR)
        foreach(source ${sources})
            if(source MATCHES "\\.h$")
                get_filename_component(absolute ${source} ABSOLUTE BASE_DIR ${dir})
                file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${absolute})
                get_filename_component(folder ${root}/${relative} DIRECTORY)
                file(MAKE_DIRECTORY ${folder})
                file(CREATE_LINK ${absolute} ${root}/${relative} COPY_ON_ERROR SYMBOLIC)
            endif()
        endforeach()
        target_include_directories(${target} PUBLIC ${root})
    endforeach()
endfunction()
