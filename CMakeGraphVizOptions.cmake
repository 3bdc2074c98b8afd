# What `cmake --graphviz=layers.dot build` draws: the app's layers and the executable, without
# Qt, the tests, the benchmarks or the art generator.
set(GRAPHVIZ_EXTERNAL_LIBS FALSE)
set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)
set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)
set(GRAPHVIZ_CUSTOM_TARGETS FALSE)
set(GRAPHVIZ_INTERFACE_LIBS FALSE)
set(GRAPHVIZ_IGNORE_TARGETS "_tests$" "^tessaline_test" "^tessaline_bench" "assetgen"
    "_fuzz$" "^tessaline_fuzz")
